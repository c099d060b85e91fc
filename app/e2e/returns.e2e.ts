import { expect, test, type Page } from '@playwright/test';
import { open, openSubTab, saved } from './fixtures';

// Purchases and returns in Chromium: the suppliers' list of purchases with its filters, a purchase
// opened and deleted; a customer return priced from the line the customer bought, refused when its
// rows together pass what he bought, shown in his statement and deleted with its credit.

const START = {
  next: 100,
  bk: { last: new Date().toISOString() },
  customers: [{ id: 1, name: 'معرض الأمل', code: 7 }],
  suppliers: [
    { id: 2, name: 'مصنع النور', code: 4 },
    { id: 3, name: 'الأمل للكيماويات' },
  ],
  categories: [{ id: 5, name: 'اسفنج' }],
  types: [{ id: 10, name: 'سوبر', code: 11, price: 3000, buy: 2500, cat: 5 }],
  invoices: [
    {
      id: 20,
      no: 2001,
      custId: 1,
      date: '2026-01-05',
      cash: false,
      // 10 pieces of 100×200×10 (0.2 m³ each) at 3,000 a m³, 10 % off the line, 5 % off the invoice
      lines: [{ dens: 'سوبر', qty: 10, w: 100, l: 200, h: 10, price: 3000, disc: 10 }],
      disc: 5,
      vat: false,
      transport: 0,
      down: 0,
    },
  ],
  purchases: [
    { id: 30, suppId: 2, date: '2026-01-10', no: 'ن-17', amount: 3450, paid: 3450, cash: true, who: 'محمد' },
    { id: 31, suppId: 3, date: '2026-02-01', amount: 1200, note: 'مشتريات' },
    { id: 32, suppId: 2, date: '2026-02-03', no: '18', amount: 5000, paid: 1000 },
  ],
};

const listRows = (page: Page) => page.locator('.fa-purlist .fa-reptb tbody tr');

test('the purchases list filters, sums and opens a purchase, which is deleted in two presses', async ({
  page,
}) => {
  await open(page, START, 'الموردين', 'list');
  await expect(listRows(page)).toHaveCount(3);
  // newest first: 18 (Feb 3), the bare purchase (Feb 1), ن-17 (Jan 10)
  await expect(listRows(page).locator('td:nth-child(2)')).toHaveText(['18', '', 'ن-17']);
  await expect(page.locator('.fa-purlist tfoot')).toContainText('الإجمالي (3 فاتورة)');
  // 3,450 + 1,200 + 5,000 = 9,650; paid 3,450 + 1,000; open 0 + 1,200 + 4,000
  await expect(page.locator('.fa-purlist tfoot td.n')).toHaveText(['9,650', '4,450', '5,200']);

  await page.getByLabel('مورد / كود / رقم فاتورة').fill('4');
  await expect(listRows(page)).toHaveCount(2);
  await page.getByLabel('النوع').selectOption('credit');
  await expect(listRows(page)).toHaveCount(1);
  await expect(page.locator('.fa-purlist tfoot td.n')).toHaveText(['5,000', '1,000', '4,000']);

  await listRows(page).first().click();
  const view = page.locator('.fa-purchase');
  await expect(view.locator('.fa-ih-t')).toHaveText('فاتورة شراء 18');
  await expect(view.locator('.fa-ih-rem')).toHaveText('متبقي 4,000');
  await expect(view.locator('.fa-share')).toHaveAttribute('data-file', 'فاتورة-شراء-18');
  const del = view.getByRole('button', { name: 'حذف' });
  await del.click();
  await view.getByRole('button', { name: 'تأكيد الحذف؟' }).click();
  // back on the list, which keeps its filters and now has nothing to show
  await expect(page.locator('.fa-purlist .fa-none')).toHaveText('لا توجد فواتير.');
  const doc = await saved(page, (d) => d.purchases.length === 2);
  expect(doc.purchases.map((p: { id: number }) => p.id)).toEqual([30, 31]);
});

test('a bare purchase opens as a sheet numbered by its record id', async ({ page }) => {
  await open(page, START, 'الموردين', 'list');
  await listRows(page).nth(1).click();
  const view = page.locator('.fa-purchase');
  await expect(view.locator('.fa-ih-t')).toHaveText('فاتورة شراء');
  await expect(view.locator('.fa-share')).toHaveAttribute('data-file', 'فاتورة-شراء-31');
  await expect(view.locator('.fa-ib-sheet')).toContainText('31');
  await expect(view.locator('.fa-ib-sheet')).toContainText('مشتريات');
  await page.getByRole('button', { name: '↩ رجوع لكشف الفواتير' }).click();
  await expect(listRows(page)).toHaveCount(3);
});

test('a customer return takes the measures and price of the line he bought, and leaves with its credit', async ({
  page,
}) => {
  await open(page, START, 'العملاء', 'ret');
  const form = page.locator('.fa-retform');
  const save = form.getByRole('button', { name: 'حفظ المرتجع' });
  await expect(save).toBeDisabled();
  await form.locator('.fa-ret-party').fill('معرض الأمل');
  await form.locator('.fa-sugi', { hasText: 'معرض الأمل' }).click();
  const row = (i: number) => form.locator(`.fa-ret-row[data-row="${i}"]`);
  await row(0).locator('.fa-ret-code').fill('11');
  await expect(row(0).locator('.fa-ret-item')).toHaveValue('سوبر');
  await expect(row(0).locator('.fa-ret-price')).toHaveValue('3000'); // per m³ until measures are known
  // his line: 0.2 m³ × 3,000 = 600 a piece, less 10 % = 540, less 5 % = 513
  await row(0).locator('.fa-ret-line').selectOption({ index: 1 });
  await expect(row(0).locator('.fa-ret-price')).toHaveValue('513');
  await expect(row(0).getByLabel('الارتفاع')).toHaveValue('10');
  await row(0).locator('.fa-ret-qty').fill('6');

  // a second row of the same item: 6 + 6 pieces of the 10 he bought
  await form.getByRole('button', { name: '+ صنف' }).click();
  await row(1).locator('.fa-ret-item').selectOption('سوبر');
  await row(1).locator('.fa-ret-qty').fill('6');
  await row(1).locator('.fa-ret-price').fill('513');
  await save.click();
  await expect(form.locator('.fa-ret-msg')).toHaveText(
    '«سوبر» الكمية أكبر من المتاح، المتاح للارتجاع 10 فقط.',
  );

  await row(1).getByRole('button', { name: '✕' }).click();
  await row(0).locator('.fa-ret-qty').fill('2');
  await form.getByPlaceholder('ملاحظة (اختياري)').fill('مقاس غلط');
  // 2 × 513 = 1,026
  await expect(form.locator('.fa-ret-total b')).toHaveText('1,026 ج.م');
  await save.click();
  await expect(form.locator('.fa-ret-msg')).toHaveText('✓ تم حفظ المرتجع، اتخصم من الحساب ورجع للمخزن');
  await expect(form.locator('.fa-ret-party')).toHaveValue('');

  const list = page.locator('.fa-ret-list');
  await expect(list.locator('.fa-ret-item-card')).toHaveCount(1);
  await expect(list.locator('.fa-ret-ih span').first()).toContainText('مرتجع رقم 1 · معرض الأمل');
  await expect(list.locator('.fa-ret-line-text')).toHaveText(
    'سوبر (\u2066100×200×10\u2069): 2 × 513 = 1,026',
  );
  let doc = await saved(page, (d) => (d.rets ?? []).length === 1);
  expect(doc.rets[0]).toMatchObject({
    id: 100,
    kind: 'c',
    pid: 1,
    no: 1,
    amount: 1026,
    note: 'مقاس غلط',
    items: [{ name: 'سوبر', qty: 2, price: 513, code: '11', w: 100, l: 200, h: 10 }],
  });
  expect(doc.xst).toEqual([
    expect.objectContaining({ id: 101, kind: 'customers', pid: 1, credit: 1026, debit: 0, ret: 100 }),
  ]);

  // the customer's statement: the invoice 6,000 × 0.9 × 0.95 = 5,130, less the return: 4,104
  await openSubTab(page, 'stmt');
  await page.locator('.fa-st-party').fill('معرض');
  await page.locator('.fa-st-pick .fa-sugi').first().click();
  await expect(page.locator('.fa-st-card')).toContainText('مرتجع عميل رقم 1');
  await expect(page.locator('.fa-st-card')).toContainText('4,104');

  await openSubTab(page, 'ret');
  await list.getByRole('button', { name: 'حذف' }).click();
  await list.getByRole('button', { name: 'تأكيد الحذف؟' }).click();
  await expect(list).toContainText('لا توجد مرتجعات.');
  doc = await saved(page, (d) => (d.rets ?? []).length === 0);
  expect(doc.xst).toEqual([]);
});

test('a supplier return of an item never bought from him is refused', async ({ page }) => {
  await open(page, START, 'الموردين', 'ret');
  const form = page.locator('.fa-retform');
  await form.locator('.fa-ret-party').fill('مصنع النور');
  await form.locator('.fa-sugi', { hasText: 'مصنع النور' }).click();
  const row = form.locator('.fa-ret-row').first();
  await row.locator('.fa-ret-item').selectOption('سوبر');
  await expect(row.locator('.fa-ret-price')).toHaveValue('2500');
  await row.locator('.fa-ret-qty').fill('1');
  await form.getByRole('button', { name: 'حفظ المرتجع' }).click();
  await expect(form.locator('.fa-ret-msg')).toHaveText(
    '«سوبر» مش على فواتير مصنع النور، المتاح للارتجاع 0 فقط.',
  );
});
