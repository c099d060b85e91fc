import { expect, test, type Page } from '@playwright/test';
import { open, openSubTab as subTab, saved } from './fixtures';

// Sales statements (price quotes) in Chromium: a quote written in the editor's quote mode is saved
// in `quotes` without a previous balance or a down payment, opens with its saved banner, leaves the
// customer's balance as it was, and goes alone when deleted.

const line = (qty: number, price: number) => ({
  dens: 'مرتبة',
  qty,
  w: 0,
  l: 0,
  h: 0,
  price,
  disc: 0,
  u: 'قطعة',
});

const START = {
  customers: [
    { id: 1, name: 'معرض الأمل', code: 7, tier: 3, opening: 1000 },
    { id: 2, name: 'محمود حسن', code: 8, tier: 3 },
  ],
  suppliers: [],
  types: [{ id: 10, name: 'مرتبة', code: 11, price: 1850, unit: 'قطعة' }],
  invoices: [
    {
      id: 20,
      no: 2001,
      custId: 1,
      date: '2026-01-05',
      lines: [line(2, 900)],
      prev: 1000,
      op: 1000,
      down: 300,
    },
  ],
  receipts: [],
  quotes: [
    {
      id: 30,
      no: 4,
      custId: 2,
      date: '2026-02-01',
      cash: false,
      lines: [line(1, 1200)],
      disc: 0,
      vat: false,
      transport: 0,
      prev: 0,
      down: 0,
      op: 0,
      note: '',
    },
  ],
  next: 100,
  bk: { last: new Date().toISOString() },
  entry: { skip: true },
};

const balance = (page: Page) => page.locator('.fa-prow[data-id="1"] .fa-pbal b');

test('a quote is saved on its own, leaves the balance alone and is deleted alone', async ({ page }) => {
  await open(page, START, 'العملاء');
  // 1000 opening + 1800 invoice − 300 down payment
  await expect(balance(page)).toHaveText('2,500 ج.م');

  await subTab(page, 'qt');
  const tab = page.locator('.qt-tab');
  await expect(tab).toContainText('بيان البيع عرض سعر للعميل فقط');
  await tab.getByRole('button', { name: '+ بيان بيع جديد' }).click();
  await expect(tab.locator('.qt-new')).toHaveText('إلغاء');
  const ed = tab.locator('.fa-ied');
  await expect(ed).toContainText('بيان بيع رقم');
  await expect(ed.locator('.fa-ied-no')).toHaveText('5');
  await ed.locator('.fa-codein').fill('7');
  const row = ed.locator('.fa-line[data-row="0"]');
  await row.getByLabel('الكود', { exact: true }).fill('11');
  await row.getByLabel('العدد', { exact: true }).fill('3');
  await expect(ed.locator('.fa-sum-acc b')).toHaveText('5,550 ج.م');
  await ed.getByRole('button', { name: 'حفظ البيان' }).click();

  await expect(ed).toHaveCount(0);
  await expect(tab.locator('.qt-new')).toHaveText('+ بيان بيع جديد');
  await expect(tab.locator('.fa-justsaved')).toContainText('✓ تم حفظ بيان البيع 5');
  await expect(tab.locator('.fa-justsaved').getByRole('button', { name: '🖨 طباعة' })).toBeVisible();
  await expect(tab.locator('.qt-title')).toHaveText(['بيان بيع 5', 'بيان بيع 4']);
  await expect(tab.locator('.qt-total').first()).toHaveText('5,550 ج.م');
  await expect(tab.locator('.qt-card').first().locator('.fa-sheet')).toBeVisible();

  const doc = await saved(page, (d) => (d.quotes ?? []).length === 2);
  expect(doc.quotes[1]).toMatchObject({
    id: 100,
    no: 5,
    custId: 1,
    cash: false,
    prev: 0,
    down: 0,
    lines: [{ dens: 'مرتبة', qty: 3, price: 1850, u: 'قطعة' }],
  });
  expect(doc.invoices).toEqual(START.invoices);
  expect(doc.receipts).toEqual([]);
  expect(doc.next).toBe(101);

  await tab.locator('.fa-justsaved').getByRole('button', { name: 'تم' }).click();
  await expect(tab.locator('.fa-justsaved')).toHaveCount(0);

  await subTab(page, 'add');
  await expect(balance(page)).toHaveText('2,500 ج.م');

  await subTab(page, 'qt');
  const card = tab.locator('.qt-wrap[data-quote="100"]');
  await card.locator('.qt-head').click();
  await card.getByRole('button', { name: 'حذف' }).click();
  await card.getByRole('button', { name: 'تأكيد الحذف؟' }).click();
  await expect(tab.locator('.qt-title')).toHaveText(['بيان بيع 4']);
  const after = await saved(page, (d) => (d.quotes ?? []).length === 1);
  expect(after.quotes).toEqual(START.quotes);
  expect(after.invoices).toEqual(START.invoices);
  expect(after.customers).toEqual(START.customers);
});
