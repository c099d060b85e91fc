import { expect, test, type Locator, type Page } from '@playwright/test';
import { open, saved } from './fixtures';

// The invoice editor in Chromium: an invoice written with the keyboard, re-pricing on a customer
// change, an unknown item name, and a supplier invoice; the saved document (local storage) is checked.

const START = {
  next: 100,
  bk: { last: new Date().toISOString() },
  whos: ['محمد', 'أحمد', 'أخرى'],
  customers: [
    { id: 1, name: 'معرض الأمل', code: 7, tier: 3, opening: 1000 },
    { id: 2, name: 'محمود حسن', code: 8, tier: 1 },
  ],
  suppliers: [{ id: 3, name: 'مصنع النور', opening: 400 }],
  types: [
    { id: 10, name: 'فوم 16', code: 11, price: 2300, tiers: [2000, null, null, null, null], buy: 1500 },
    { id: 11, name: 'مرتبة سوست', code: 12, price: 1850, unit: 'قطعة' },
  ],
};

/** Opens the editor of a section's sub-tab on the start document. */
async function openEditor(page: Page, section: string, sub: string): Promise<Locator> {
  await open(page, START, section, sub);
  const ed = page.locator('.fa-ied');
  await expect(ed).toBeVisible();
  return ed;
}

const cell = (ed: Locator, row: number, label: string) =>
  ed.locator(`.fa-line[data-row="${row}"]`).getByLabel(label, { exact: true });
const sum = (ed: Locator, cls: string) => ed.locator(`.${cls} b`);

test('an invoice written with the keyboard shows its totals and saves them', async ({ page }) => {
  const ed = await openEditor(page, 'العملاء', 'new');
  await expect(ed.locator('.fa-ied-no')).toHaveText('2001');
  const kb = page.keyboard;

  await ed.locator('.fa-codein').focus();
  await kb.type('7');
  await kb.press('Enter'); // the name is filled and the phone is passed over: the first line's code
  await expect(cell(ed, 0, 'الكود')).toBeFocused();
  await kb.type('11');
  for (const v of ['2', '160', '200', '20']) {
    await kb.press('Enter');
    await kb.type(v);
  }
  await kb.press('Enter'); // name and price are filled, the discount is passed over: a new line
  await expect(cell(ed, 1, 'الكود')).toBeFocused();
  await kb.type('12');
  await kb.press('Enter');
  await expect(cell(ed, 1, 'العدد')).toBeFocused();
  await kb.type('3');

  await cell(ed, 0, 'خصم%').fill('5');
  await ed.getByLabel('خصم %', { exact: true }).fill('10');
  await ed.getByLabel('نقل', { exact: true }).fill('100');
  await ed.getByText('إضافة ضريبة 14%').click();
  await ed.getByLabel('تنزيل دفعة', { exact: true }).fill('3000');
  const pay = ed.locator('.fa-pmroot');
  await pay.getByRole('button', { name: 'شيك' }).click();
  await pay.getByPlaceholder('رقم الشيك (اختياري)').fill('A-55');
  await pay.locator('input[type=date]').fill('2027-01-15');
  await pay.getByRole('button', { name: 'أحمد' }).click();

  // 2 × 0.64 m³ × 2300 less 5 % = 2796.8 → 2797; 3 × 1850 = 5550; 8347 less 10 % = 7512.3,
  // VAT 1051.722, transport 100 → 8664; account 8664 + 1000 − 3000
  await expect(ed.locator('.fa-line[data-row="0"] .fa-ltotal')).toHaveText('2,797');
  await expect(ed.locator('.fa-line[data-row="0"] .fa-lout').first()).toHaveText('1,398');
  await expect(sum(ed, 'fa-sum-vol')).toHaveText('1.28 م³');
  await expect(sum(ed, 'fa-sum-total')).toHaveText('8,664');
  await expect(sum(ed, 'fa-sum-prev')).toHaveText('1,000');
  await expect(sum(ed, 'fa-sum-down')).toHaveText('3,000');
  await expect(sum(ed, 'fa-sum-acc')).toHaveText('6,664 ج.م');

  await ed.getByRole('button', { name: 'حفظ الفاتورة' }).click();
  await expect(page.locator('.fa-justsaved')).toContainText('✓ تم حفظ الفاتورة 2001');
  const doc = await saved(page, (d) => (d.invoices ?? []).length === 1);
  expect(doc.invoices[0]).toMatchObject({
    id: 100,
    no: 2001,
    custId: 1,
    cash: false,
    lines: [
      { dens: 'فوم 16', qty: 2, w: 160, l: 200, h: 20, price: 2300, disc: 5, code: '11' },
      { dens: 'مرتبة سوست', qty: 3, w: 0, l: 0, h: 0, price: 1850, disc: 0, code: '12', u: 'قطعة' },
    ],
    disc: 10,
    vat: true,
    transport: 100,
    prev: 1000,
    down: 3000,
    op: 1000,
    pm: 'cheque',
    chq: 'A-55',
    due: '2027-01-15',
    who: 'أحمد',
  });
  expect(doc.next).toBe(101);
});

test('a change of customer re-prices untouched lines; an unknown name blocks saving until added', async ({
  page,
}) => {
  const ed = await openEditor(page, 'العملاء', 'new');
  await ed.locator('.fa-codein').fill('7');
  await cell(ed, 0, 'الكود').fill('11');
  await expect(cell(ed, 0, 'السعر')).toHaveValue('2300');
  await ed.getByRole('button', { name: '+ إضافة بند' }).click();
  await expect(cell(ed, 1, 'الكود')).toBeFocused();
  await cell(ed, 1, 'البيان').fill('فوم 16');
  await cell(ed, 1, 'السعر').fill('2100');
  await ed.locator('.fa-codein').fill('8'); // tier 1
  await expect(cell(ed, 0, 'السعر')).toHaveValue('2000');
  await expect(cell(ed, 1, 'السعر')).toHaveValue('2100');
  await expect(ed.locator('.fa-line[data-row="1"] .fa-pchg')).toHaveText('السعر (كان 2,000)');

  await ed.getByRole('button', { name: '+ إضافة بند' }).click();
  await cell(ed, 2, 'البيان').fill('لباد');
  for (const [label, v] of [
    ['العدد', '1'],
    ['العرض', '100'],
    ['الطول', '100'],
    ['الارتفاع', '10'],
    ['السعر', '900'],
  ])
    await cell(ed, 2, label).fill(v);
  for (const row of [0, 1]) {
    await cell(ed, row, 'العدد').fill('1');
    await cell(ed, row, 'العرض').fill('100');
    await cell(ed, row, 'الطول').fill('100');
    await cell(ed, row, 'الارتفاع').fill('10');
  }
  const save = ed.getByRole('button', { name: 'حفظ الفاتورة' });
  await expect(ed.locator('.fa-unknown')).toContainText('لباد غير موجود في الأصناف');
  await expect(save).toBeDisabled();
  await ed.locator('.fa-unknown').getByRole('button', { name: 'إضافة للأصناف' }).click();
  await expect(ed.locator('.fa-unknown')).toHaveCount(0);
  await expect(save).toBeEnabled();
  await save.click();
  const doc = await saved(page, (d) => (d.invoices ?? []).length === 1);
  expect(doc.types.at(-1)).toMatchObject({ name: 'لباد', price: 900, code: 13 });
  expect((doc.invoices[0] as { lines: { price: number }[] }).lines.map((l) => l.price)).toEqual([
    2000, 2100, 900,
  ]);
});

test('a supplier invoice saves a purchase at purchase prices', async ({ page }) => {
  const ed = await openEditor(page, 'الموردين', 'new');
  await ed.getByPlaceholder('رقم فاتورة المورد (اختياري)').fill('ن-17');
  await ed.locator('.fa-codein').fill('1');
  await expect(sum(ed, 'fa-sum-prev')).toHaveText('400');
  await cell(ed, 0, 'الكود').fill('11');
  await expect(cell(ed, 0, 'السعر')).toHaveValue('1500');
  for (const [label, v] of [
    ['العدد', '4'],
    ['العرض', '200'],
    ['الطول', '100'],
    ['الارتفاع', '10'],
  ])
    await cell(ed, 0, label).fill(v);
  await ed.getByText('شراء نقدي').click();
  await expect(sum(ed, 'fa-sum-total')).toHaveText('1,200');
  await expect(sum(ed, 'fa-sum-acc')).toHaveText('400 ج.م');
  await ed.getByRole('button', { name: 'حفظ الفاتورة' }).click();
  // the section switches to its list with the new purchase open
  await expect(page.locator('.fa-purchase .fa-ih-t')).toHaveText('فاتورة شراء ن-17');
  const doc = await saved(page, (d) => (d.purchases ?? []).length === 1);
  expect(doc.purchases[0]).toMatchObject({
    id: 100,
    suppId: 3,
    amount: 1200,
    note: 'فوم 16',
    no: 'ن-17',
    items: [{ name: 'فوم 16', unit: 'م³', qty: 0.8, price: 1500 }],
    paid: 1200,
    prev: 400,
    cash: true,
  });
  expect(doc.invoices ?? []).toHaveLength(0);
});

test('a saved invoice is corrected from its card: number, series and date stay, the balance moves with the opening', async ({
  page,
}) => {
  const inv = {
    id: 90,
    no: 2105,
    ser: 'f',
    custId: 1,
    date: '2026-01-05',
    cash: false,
    lines: [{ dens: 'مرتبة سوست', qty: 2, w: 0, l: 0, h: 0, price: 1850, disc: 0, u: 'قطعة' }],
    disc: 0,
    vat: false,
    transport: 0,
    prev: 200,
    down: 0,
    op: 0,
    note: '',
  };
  // the customer's opening balance went from 0 to 1000 after the invoice was saved
  await open(page, { ...START, stabs: { f: true }, invoices: [inv] }, 'العملاء', 'list');
  await page.locator('tr[data-id="90"]').click();
  await page.getByRole('button', { name: '✎ تعديل الفاتورة' }).click();
  const ed = page.locator('.fa-ied');
  await expect(ed.locator('.fa-ied-no')).toHaveText('2105');
  await expect(sum(ed, 'fa-sum-prev')).toHaveText('1,200');
  await cell(ed, 0, 'العدد').fill('3');
  await expect(sum(ed, 'fa-sum-total')).toHaveText('5,550');
  await ed.getByRole('button', { name: 'حفظ التعديلات' }).click();
  await expect(ed).toHaveCount(0);
  const doc = await saved(page, (d) => d.invoices?.[0]?.lines[0].qty === 3);
  expect(doc.invoices).toHaveLength(1);
  expect(doc.invoices[0]).toMatchObject({
    id: 90,
    no: 2105,
    ser: 'f',
    date: '2026-01-05',
    prev: 1200,
    op: 1000,
  });
  expect(doc.next).toBe(START.next);
});

test('figures it cannot take are outlined with the reason and block saving; a large down payment asks once', async ({
  page,
}) => {
  const ed = await openEditor(page, 'العملاء', 'new');
  const kb = page.keyboard;
  const save = ed.getByRole('button', { name: 'حفظ الفاتورة' });
  const why = ed.locator('.fa-savewhy');
  await expect(why).toHaveText('اختار العميل الأول');

  await ed.locator('.fa-codein').focus();
  await kb.type('8'); // محمود حسن, tier 1
  await kb.press('Enter');
  await kb.type('12'); // مرتبة سوست, 1850 a piece
  await kb.press('Enter');
  await kb.type('١٬٥٠٠'); // typed as people type it: 1,500 pieces
  await expect(sum(ed, 'fa-sum-total')).toHaveText('2,775,000');
  await expect(save).toBeEnabled();
  await expect(why).toHaveCount(0);

  const qty = cell(ed, 0, 'العدد');
  const line = ed.locator('.fa-line[data-row="0"] .fa-linewhy');
  for (const [text, reason] of [
    ['1000000000', 'العدد: الحد الأقصى 100,000'],
    ['-3', 'العدد: لازم صفر أو أكتر'],
    ['3x', 'العدد: مش رقم'],
  ]) {
    await qty.fill(text);
    await expect(qty).toHaveClass(/fa-bad/);
    await expect(line).toHaveText(reason);
    await expect(save).toBeDisabled();
    await expect(why).toHaveText('صحّح الخانات اللي باللون الأحمر');
  }
  await qty.fill('4'); // 4 × 1850 = 7400
  await expect(line).toHaveCount(0);

  const disc = ed.getByLabel('خصم %', { exact: true });
  await disc.fill('150');
  await expect(ed.locator('.fa-fdisc .fa-boxwhy')).toHaveText('من 0 لـ 100');
  await expect(save).toBeDisabled();
  await disc.fill('');

  await ed.getByLabel('تنزيل دفعة', { exact: true }).fill('999999');
  await save.click(); // asks, saves nothing
  await expect(ed.locator('.fa-downask')).toHaveText(
    'الدفعة 999,999 أكبر من القيمة 7,400. لو ده مظبوط اضغط «حفظ الفاتورة» تاني.',
  );
  await ed.getByLabel('تنزيل دفعة', { exact: true }).fill('7400');
  await expect(ed.locator('.fa-downask')).toHaveCount(0); // 7400 is not above the total
  await save.click();
  await expect(page.locator('.fa-justsaved')).toContainText('✓ تم حفظ الفاتورة 2001');
  const doc = await saved(page, (d) => (d.invoices ?? []).length === 1);
  expect(doc.invoices[0]).toMatchObject({ custId: 2, down: 7400, lines: [{ qty: 4, price: 1850 }] });
});

test('"مسح الكل" wipes a typed invoice only on a second press', async ({ page }) => {
  const ed = await openEditor(page, 'العملاء', 'new');
  await ed.locator('.fa-codein').fill('7');
  await cell(ed, 0, 'الكود').fill('12');
  const clear = ed.getByRole('button', { name: 'مسح الكل' });
  await clear.click();
  await expect(ed.getByRole('button', { name: 'اضغط تاني لمسح الفاتورة' })).toBeVisible();
  await expect(cell(ed, 0, 'البيان')).toHaveValue('مرتبة سوست'); // nothing wiped yet
  await ed.getByRole('button', { name: 'اضغط تاني لمسح الفاتورة' }).click();
  await expect(cell(ed, 0, 'البيان')).toHaveValue('');
  await expect(ed.locator('.fa-codein')).toHaveValue('');
});
