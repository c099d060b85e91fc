import { expect, test, type Page } from '@playwright/test';
import { open, openSection, openSubTab, saved } from './fixtures';

/** A negative figure as the money format shows it: isolated left to right. */
const neg = (text: string) => '\u2066-' + text + '\u2069';

// The cash tab in Chromium: money in from a customer by cheque, money out to a supplier, both seen in
// the movement list, the box and the parties' statements; a supplier row re-booked as transport gives
// the supplier his balance back.

/** A document that opens straight onto the working screen (no splash, no backup due). */
const doc = {
  customers: [{ id: 1, name: 'حسن', code: 1, opening: 1000 }],
  suppliers: [{ id: 2, name: 'الأمل', opening: 2000 }],
  types: [],
  invoices: [],
  receipts: [],
  purchases: [],
  payouts: [],
  cashbook: [],
  whos: ['منى', 'سامي'],
  next: 10,
  bk: { last: new Date().toISOString() },
  entry: { skip: true },
};

async function statementBalance(page: Page, section: 'العملاء' | 'الموردين', name: string): Promise<string> {
  await openSection(page, section);
  await openSubTab(page, 'stmt');
  await page.locator('.fa-st-party').fill(name);
  await page.locator('.fa-st-pick .fa-sugi').first().click();
  return (await page.locator('.fa-st-card .fa-sx-ba').textContent()) ?? '';
}

test('money in and out reach the list, the box and both statements; re-booking returns the supplier', async ({
  page,
}) => {
  await open(page, doc, 'الخزنة');
  const form = page.locator('.fa-cform');

  // money in: 400 from حسن by cheque no. 123, taken by سامي
  await page.getByText('+ قبض من عميل').click();
  await expect(form.locator('h3')).toHaveText('قبض من عميل');
  await expect(form.locator('.fa-who.on')).toHaveText('منى'); // the first handler shown is chosen
  await form.locator('.fa-c-amount').fill('٤٠٠');
  await form.locator('.fa-c-cust').selectOption({ label: '1 · حسن' });
  await form.locator('.fa-pm[data-pm="cheque"]').click();
  await form.getByPlaceholder('رقم الشيك (اختياري)').fill('123');
  await form.locator('.fa-who', { hasText: 'سامي' }).click();
  await form.getByPlaceholder('ملاحظة (اختياري)').fill('دفعة أولى');
  await form.getByText('حفظ', { exact: true }).click();
  await expect(form).toHaveCount(0);

  // money out: 700 to الأمل in cash; the category starts on "مورد", the handler on منى
  await page.getByText('+ صرف من الخزنة').click();
  await form.locator('.fa-c-amount').fill('700');
  await expect(form.getByText('حفظ', { exact: true })).toBeDisabled(); // no supplier yet
  await form.locator('.fa-c-supp').selectOption({ label: 'الأمل' });
  await form.getByText('حفظ', { exact: true }).click();

  // newest first; the running balance: +400, then 400 − 700 = −300
  const rows = page.locator('.fa-cmove');
  await expect(rows.locator('.fa-cmove-text')).toHaveText([
    'صرف: سداد للمورد الأمل',
    'قبض من حسن - دفعة أولى',
  ]);
  await expect(rows.locator('.fa-cmove-amt')).toHaveText(['-700', '+400']);
  await expect(rows.locator('.fa-cmove-bal bdi')).toHaveText([neg('300'), '400']);
  await expect(rows.nth(1)).toHaveAttribute('title', 'شيك · المسؤول: سامي · شيك رقم 123');
  // the box: −300 in all; cash −700, cheque +400; منى −700 in cash, سامي +400 by cheque
  await expect(page.locator('.fa-whot-all td')).toHaveText([neg('300'), neg('700'), '0', '0', '400']);
  await expect(page.locator('.fa-whot tbody tr').nth(1).locator('th, td')).toHaveText([
    'منى',
    neg('700'),
    neg('700'),
    '0',
    '0',
    '0',
  ]);
  await expect(page.locator('.fa-whot tbody tr').nth(2).locator('th, td')).toHaveText([
    'سامي',
    '400',
    '0',
    '0',
    '0',
    '400',
  ]);

  // the statements: 1,000 − 400 and 2,000 − 700
  expect(await statementBalance(page, 'العملاء', 'حسن')).toBe('600 ج.م');
  expect(await statementBalance(page, 'الموردين', 'الأمل')).toBe('1,300 ج.م');

  // the supplier row re-booked as transport: the supplier is owed his 2,000 again
  await openSection(page, 'الخزنة');
  await rows.nth(0).locator('.fa-cmove-edit').click();
  await expect(form.locator('h3')).toHaveText('تعديل صرف من الخزنة');
  await form.locator('.fa-c-cat').selectOption('نقل');
  await form.getByText('حفظ التعديل').click();
  await expect(rows.nth(0).locator('.fa-cmove-text')).toHaveText('صرف: نقل');
  const d = await saved(page, (d) => d.cashbook?.[1]?.cat === 'نقل');
  expect(d.cashbook[1]).not.toHaveProperty('suppId');
  expect(await statementBalance(page, 'الموردين', 'الأمل')).toBe('2,000 ج.م');
});
