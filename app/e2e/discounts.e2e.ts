import { expect, test, type Page } from '@playwright/test';
import { openSection, openSubTab, saved, seed } from './fixtures';

// Standing discounts and the overdue customers window in Chromium, on the page's clock: a customer
// set to a monthly discount in December is credited on the first opening in January, the owner is
// told once, and the credit can be undone; the overdue window shows once per page load.

const line = (price: number) => ({ dens: 'مرتبة', qty: 1, w: 0, l: 0, h: 0, price, disc: 0, u: 'قطعة' });

function docWith(extra: object) {
  return {
    suppliers: [],
    types: [],
    receipts: [],
    next: 100,
    bk: { last: new Date().toISOString() },
    entry: { skip: true },
    ...extra,
  };
}

const row = (page: Page, name: string) =>
  page.locator('.fa-prow', { has: page.locator('.fa-pname b', { hasText: name }) });

async function discountPane(page: Page, name: string) {
  const r = row(page, name);
  await r.locator('.fa-phead').click();
  const card = r.locator('.fa-pcard');
  await card.locator('.fa-ptabs button', { hasText: 'الخصم' }).click();
  return card.locator('.fa-pane:visible');
}

test('a monthly discount set in December is credited in January, acknowledged once and undone', async ({
  page,
}) => {
  await page.clock.setFixedTime(new Date('2026-12-15T10:00:00'));
  await seed(
    page,
    docWith({
      customers: [{ id: 1, name: 'حسن', code: 1, phone: '010' }],
      invoices: [
        { id: 2, no: 2001, custId: 1, date: '2026-12-03', lines: [line(4000)], down: 0 },
        // 6,000 of goods and 250 of transport: the transport earns no discount
        { id: 3, no: 2002, custId: 1, date: '2026-12-20', lines: [line(6000)], transport: 250, down: 0 },
      ],
    }),
  );
  await page.goto('/');
  await openSection(page, 'العملاء');
  const pane = await discountPane(page, 'حسن');
  await pane.locator('.fa-seg button', { hasText: 'شهري' }).click();
  await expect(pane.locator('.fa-hint')).toHaveText(
    'ينزل في حسابه تلقائياً يوم 1 من كل شهر على مسحوبات الشهر اللي فات، وبيظهرلك إشعار مرة واحدة. تقدر تتراجع عنه',
  );
  await pane.locator('input').fill('5');
  await pane.locator('button', { hasText: 'حفظ' }).click();
  await expect(pane).toContainText('✓ تم حفظ الخصم');
  let doc = await saved(page, (d) => d.customers?.[0]?.dtype === 'month');
  expect(doc.customers[0]).toMatchObject({ disc: 5, dtype: 'month', dsince: '2026-12' });
  // nothing is credited during December itself
  expect(doc.mdisc ?? []).toEqual([]);

  // the first opening in January: 5% of 4,000 + 6,000 = 500
  await page.clock.setFixedTime(new Date('2027-01-04T09:00:00'));
  await page.reload();
  const notice = page.locator('.fa-ok', { hasText: 'تم تطبيق الخصم الشهري:' });
  await expect(notice.locator('.fa-okl')).toHaveText('حسن · 2026-12 · 5% = 500 ج.م');
  doc = await saved(page, (d) => (d.mdisc ?? []).length === 1);
  expect(doc.mdisc[0]).toMatchObject({
    custId: 1,
    month: '2026-12',
    base: 10000,
    pct: 5,
    amount: 500,
    date: '2027-01-04',
    auto: true,
    seen: false,
  });
  await notice.getByRole('button', { name: 'تم' }).click();
  await expect(notice).toHaveCount(0);
  await saved(page, (d) => d.mdisc?.[0]?.seen === true);

  // the statement carries the credit on the day it was made, and the list of monthly discounts
  await openSection(page, 'العملاء');
  await openSubTab(page, 'stmt');
  await page.locator('.fa-st-party').fill('حسن');
  await page.locator('.fa-sugi').first().click();
  const credit = page.locator('.fa-st-table tbody tr', { hasText: 'خصم شهري 5% عن 2026-12' });
  await expect(credit.locator('td').first()).toHaveText('2027-01-04');
  await expect(credit.locator('td').nth(4)).toHaveText('500');
  // 10,250 of invoices less 500
  await expect(page.locator('.fa-st-close .fa-sx-ba')).toContainText('9,750');
  await expect(page.locator('.fa-mdisc-line')).toContainText('2026-12 · 5% × 10,000 = 500');

  // undone from the customer's pane: the record stays, void, and the credit leaves the statement
  await openSubTab(page, 'add');
  const again = await discountPane(page, 'حسن');
  const undo = again.locator('.fa-mdisc-line button');
  await undo.click();
  await expect(undo).toHaveText('تراجع عن هذا الخصم وإرجاع المبلغ لحسابه؟ (لن يتكرر تلقائياً لنفس الشهر)');
  await undo.click();
  await expect(again.locator('.fa-mdisc-line')).toHaveText('2026-12 · 5% × 10,000 = 500 (ملغي)');
  await expect(row(page, 'حسن').locator('.fa-pbal b')).toHaveText('10,250 ج.م');
  await saved(page, (d) => d.mdisc?.[0]?.void === true);

  // opening again the same month makes no new record for December (the job runs as the screen
  // shows; by the time the pane is open it has had its turn)
  await page.reload();
  await openSection(page, 'العملاء');
  const later = await discountPane(page, 'حسن');
  await expect(later.locator('.fa-mdisc-line')).toHaveCount(1);
  await expect(notice).toHaveCount(0);
});

// On 30 June 2026: one sale on credit 30 days ago and never paid; a customer who paid 8 days ago and
// still owes 100; one owing 0.80 (not listed).
const overdueDoc = docWith({
  customers: [
    { id: 1, name: 'حسن', code: 1 },
    { id: 2, name: 'سعيد', code: 2 },
    { id: 3, name: 'منى', code: 3, opening: 0.8 },
  ],
  invoices: [
    { id: 10, no: 2001, custId: 2, date: '2026-05-01', lines: [line(600)], down: 0 },
    { id: 11, no: 2002, custId: 1, date: '2026-05-31', lines: [line(700)], down: 0 },
  ],
  receipts: [{ id: 12, invId: 10, date: '2026-06-22', amount: 500 }],
});

test('the overdue window shows once per page load, longest first, and a name opens the statement', async ({
  page,
}) => {
  await page.clock.setFixedTime(new Date('2026-06-30T10:00:00'));
  await seed(page, overdueDoc, { overdue: true });
  await page.goto('/');
  const box = page.getByRole('dialog');
  await expect(box.locator('h3')).toHaveText('عملاء لم يدفعوا منذ أكثر من 7 أيام (2)');
  await expect(box.locator('thead th')).toHaveText(['العميل', 'المتبقي', 'آخر دفعة', 'الأيام']);
  await expect(box.locator('tbody tr').nth(0).locator('td')).toHaveText([
    'حسن',
    '700',
    '2026-05-31 (فاتورة)',
    '30',
  ]);
  await expect(box.locator('tbody tr').nth(1).locator('td')).toHaveText(['سعيد', '100', '2026-06-22', '8']);
  const close = box.getByRole('button', { name: 'إغلاق' });
  await expect(close).toBeFocused();
  await close.click();
  await expect(box).toHaveCount(0);

  // an edit and a change of tab do not bring it back
  await openSection(page, 'الخزنة');
  await openSection(page, 'العملاء');
  await page.getByPlaceholder('اسم العميل').fill('جديد');
  await page.locator('.fa-padd button', { hasText: 'إضافة' }).click();
  await expect(row(page, 'جديد')).toHaveCount(1);
  await expect(box).toHaveCount(0);

  // a new page load shows it again; a click outside the box closes it
  await saved(page, (d) => d.customers?.length === 4);
  await page.reload();
  await expect(box).toBeVisible();
  await page.mouse.click(10, 10);
  await expect(box).toHaveCount(0);

  // a name opens that customer's statement
  await page.reload();
  await box.getByRole('button', { name: 'سعيد' }).click();
  await expect(box).toHaveCount(0);
  await expect(page.locator('.fa-subnav button.on')).toHaveText('كشف حساب العميل');
  await expect(page.locator('.fa-st-party')).toHaveValue('2 · سعيد');
  await expect(page.locator('.fa-st-close .fa-sx-ba')).toContainText('100');
});
