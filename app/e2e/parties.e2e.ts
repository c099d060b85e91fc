import { expect, test, type Page } from '@playwright/test';
import { open as openWith, saved } from './fixtures';

// Customers and suppliers in Chromium: adding parties, the party card, a receipt with a cheque and a
// handler as it reaches the statement, and archiving a party with movements.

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

/** A document that opens straight onto the working screen (no splash, no backup due). */
function docWith(extra: object = {}) {
  return {
    customers: [],
    suppliers: [],
    types: [],
    invoices: [],
    receipts: [],
    purchases: [],
    payouts: [],
    cashbook: [],
    next: 1,
    bk: { last: new Date().toISOString() },
    entry: { skip: true },
    ...extra,
  };
}

const open = (page: Page, doc: object, section: 'العملاء' | 'الموردين' = 'العملاء') =>
  openWith(page, doc, section);

const row = (page: Page, name: string) =>
  page.locator('.fa-prow', { has: page.locator('.fa-pname b', { hasText: name }) });

test('adds customers and suppliers with codes, tiers and previous balances', async ({ page }) => {
  await open(page, docWith({ customers: [{ id: 1, name: 'قديم', code: 7 }], next: 2 }));
  const add = page.locator('.fa-padd');
  await expect(add.locator('button', { hasText: 'إضافة' })).toBeDisabled();
  await add.getByPlaceholder('اسم العميل').fill('  سعيد حسن ');
  await add.getByPlaceholder('الموبايل').fill('01001234567');
  await add.getByPlaceholder('رصيد سابق').fill('١٥٠٠');
  await add.locator('select').selectOption({ label: 'جملة' });
  await add.locator('button', { hasText: 'إضافة' }).click();
  const r = row(page, 'سعيد حسن');
  await expect(r.locator('.fa-cc')).toHaveText('8');
  await expect(r.locator('.fa-ptier')).toHaveText('جملة');
  await expect(r.locator('.fa-pbal b')).toHaveText('1,500 ج.م');
  // the add row is empty again, the tier back on "نقدي"
  await expect(add.getByPlaceholder('اسم العميل')).toHaveValue('');
  await expect(add.locator('select')).toHaveValue('4');

  await page.locator('.fa-tabs button', { hasText: 'الموردين' }).click();
  await expect(page.locator('.fa-ptabrow button.on')).toHaveText('إضافة مورد');
  await page.getByPlaceholder('اسم المورد').fill('مصنع القماش');
  await page.getByPlaceholder('الموبايل').fill('0122');
  await page.locator('.fa-padd button', { hasText: 'إضافة' }).click();
  const s = row(page, 'مصنع القماش');
  await expect(s.locator('.fa-pphone')).toHaveText('0122');
  await expect(s.locator('.fa-pbal').first().locator('b')).toHaveText('0 ج.م');
  // a new party has no movements: the cross deletes it on the second press
  await s.locator('.fa-pdel').click();
  await expect(s.locator('.fa-pdel')).toHaveText('؟');
  await s.locator('.fa-pdel').click();
  await expect(page.locator('.fa-prow')).toHaveCount(0);

  // the last edit (the supplier gone) is saved: the earlier ones are in the same document
  const doc = await saved(page, (d) => d.next === 4 && d.suppliers?.length === 0);
  expect(doc.customers).toHaveLength(2);
  expect(doc.customers[1]).toMatchObject({
    id: 2,
    name: 'سعيد حسن',
    phone: '01001234567',
    code: 8,
    tier: 1,
    opening: 1500,
  });
});

test('the card changes the opening balance and the credit limit', async ({ page }) => {
  await open(
    page,
    docWith({
      customers: [{ id: 1, name: 'حسن', code: 1, phone: '010' }],
      invoices: [{ id: 2, no: 1, custId: 1, date: '2026-01-05', lines: [line(1, 1000)], down: 0 }],
      next: 3,
    }),
  );
  const r = row(page, 'حسن');
  await expect(r.locator('.fa-pbal b')).toHaveText('1,000 ج.م');
  await r.locator('.fa-phead').click();
  const card = r.locator('.fa-pcard');
  await expect(card.locator('.fa-nodel')).toHaveText('لا حذف');

  await card.locator('.fa-ptabs button', { hasText: 'رصيد افتتاحي' }).click();
  const openingPane = card.locator('.fa-pane:visible');
  await openingPane.locator('input').fill('250.5');
  await openingPane.locator('button', { hasText: 'حفظ' }).click();
  await expect(openingPane).toContainText('✓ تم حفظ الرصيد الافتتاحي');
  await expect(r.locator('.fa-pbal b')).toHaveText('1,250.5 ج.م');

  await card.locator('.fa-ptabs button', { hasText: 'حد ائتماني' }).click();
  const limitPane = card.locator('.fa-pane:visible');
  await limitPane.locator('input').fill('1200');
  await limitPane.locator('button', { hasText: 'حفظ' }).click();
  await expect(limitPane).toContainText('✓ تم حفظ الحد الائتماني');
  await expect(card.locator('.fa-ptabs button', { hasText: 'حد ائتماني' })).toHaveText('حد ائتماني 1,200');
  await expect(r.locator('.fa-plimit')).toHaveText('حد 1,200 (متجاوز)');
  await expect(r.locator('.fa-plimit')).toHaveClass(/fa-red/);

  const doc = await saved(page, (d) => d.customers?.[0]?.limit === 1200);
  expect(doc.customers[0].opening).toBe(250.5);
});

test('a receipt with a cheque and a handler reaches the statement', async ({ page }) => {
  await open(
    page,
    docWith({
      customers: [{ id: 1, name: 'حسن', code: 1, phone: '010' }],
      invoices: [{ id: 2, no: 1, custId: 1, date: '2026-01-05', lines: [line(2, 600)], down: 0 }],
      whos: ['سيد', 'فاطمة'],
      next: 3,
    }),
  );
  await page.locator('.fa-ptabrow button', { hasText: 'الفواتير السابقة' }).click();
  await page.locator('.fa-reptb tbody tr').first().click();
  const pay = page.locator('.fa-paybox');
  if (!(await pay.isVisible())) await page.locator('.fa-ih').first().click();
  await pay.fill('٤٠٠');
  const picker = page.locator('.fa-pmroot');
  await picker.locator('button', { hasText: 'شيك' }).click();
  await picker.getByPlaceholder('رقم الشيك (اختياري)').fill(' 77123 ');
  await picker.locator('input[type="date"]').fill('2026-03-01');
  await picker.locator('button', { hasText: 'فاطمة' }).click();
  await page.locator('.fa-paybtn').click();
  const rec = (await saved(page, (d) => d.receipts?.length === 1)).receipts[0];
  expect(rec).toMatchObject({
    id: 3,
    invId: 2,
    amount: 400,
    pm: 'cheque',
    chq: '77123',
    due: '2026-03-01',
    who: 'فاطمة',
  });

  await page.locator('.fa-ptabrow button', { hasText: 'كشف حساب العميل' }).click();
  await page.getByPlaceholder('كود العميل').fill('١');
  const card = page.locator('.fa-st-card');
  await expect(card.locator('.fa-sx-title')).toHaveText('كشف حساب 1 - حسن');
  const rows = card.locator('tbody tr');
  await expect(rows).toHaveCount(2);
  await expect(rows.nth(0).locator('td')).toHaveText(['2026-01-05', 'فاتورة', '1', '1,200', '', '1,200']);
  await expect(rows.nth(1).locator('td').nth(1)).toHaveText('دفعة على فاتورة 1');
  await expect(rows.nth(1).locator('td').nth(4)).toHaveText('400');
  await expect(rows.nth(1).locator('td').nth(5)).toHaveText('800');
  await expect(card.locator('.fa-sx-ba')).toHaveText('800 ج.م');
});

test('an archived party with movements leaves the pickers and stays in the statement', async ({ page }) => {
  await open(
    page,
    docWith({
      customers: [
        { id: 1, name: 'حسن', code: 1 },
        { id: 2, name: 'علي', code: 2 },
      ],
      suppliers: [{ id: 5, name: 'حسن' }],
      invoices: [{ id: 3, no: 1, custId: 1, date: '2026-01-05', lines: [line(1, 900)], down: 0 }],
      next: 6,
    }),
    'الموردين',
  );
  // the supplier is offered as a link to the customer of the same name until the customer is archived
  await row(page, 'حسن').locator('.fa-phead').click();
  await expect(page.locator('.fa-linkbox select option')).toHaveText(['ربط بـ عميل آخر...', 'حسن', 'علي']);

  await page.locator('.fa-tabs button', { hasText: 'العملاء' }).click();
  const r = row(page, 'حسن');
  await r.locator('.fa-phead').click();
  await expect(r.locator('.fa-pdel')).toHaveCount(0);
  await expect(r.locator('.fa-nodel')).toHaveAttribute('title', 'لا يمكن الحذف لوجود حركات، استخدم الأرشفة');
  await r.locator('.fa-parch').click();
  await expect(row(page, 'حسن')).toHaveCount(0);
  await page.locator('.fa-parch-link', { hasText: 'المؤرشفين (1)' }).click();
  await expect(page.locator('.fa-note-box')).toContainText('المؤرشفون مش بيظهروا في القوائم');
  await expect(row(page, 'حسن').locator('.fa-pbal b')).toHaveText('900 ج.م');

  // statement: still listed and still computed
  await page.locator('.fa-ptabrow button', { hasText: 'كشف حساب العميل' }).click();
  await page.locator('.fa-st-party').fill('ح');
  await expect(page.locator('.fa-st-pick .fa-sugi')).toHaveText(['1 · حسن (مؤرشف)']);
  await page.locator('.fa-st-party').fill('');
  await page.getByPlaceholder('كود العميل').fill('1');
  await expect(page.locator('.fa-st-card .fa-sx-ba')).toHaveText('900 ج.م');

  // pickers: the invoice editor's code box no longer finds him; the supplier's link select drops him
  await page.locator('.fa-ptabrow button', { hasText: 'فاتورة جديدة' }).click();
  await page.locator('.fa-party .fa-codein').fill('1');
  await expect(page.locator('.fa-party .fa-fname input')).toHaveValue('');
  await page.locator('.fa-party .fa-codein').fill('2');
  await expect(page.locator('.fa-party .fa-fname input')).toHaveValue('علي');

  await page.locator('.fa-tabs button', { hasText: 'الموردين' }).click();
  await row(page, 'حسن').locator('.fa-phead').click();
  await expect(page.locator('.fa-linkbox select option')).toHaveText(['ربط بـ عميل آخر...', 'علي']);
  await expect(page.locator('.fa-linkbox')).not.toContainText('اقتراح');
});
