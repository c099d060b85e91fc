import { expect, test, type Locator, type Page } from '@playwright/test';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { open as openWith, saved, SAVE_WAIT_MS, UNIT_LINE } from './fixtures';

// Invoices in Chromium: saving from an invoice tab shows the saved banner; the invoice list finds an
// invoice by number, customer name and code; a payment that settles it turns its head to "مدفوعة";
// it is corrected from its card; and every sheet layout renders (pictures kept in SHEETS_OUT).

const OUT = process.env.SHEETS_OUT || join('test-results', 'sheets');

const volumeLine = { dens: 'سوبر 25', qty: 2, w: 160, l: 200, h: 20, price: 2300, disc: 5 };

const base = {
  next: 100,
  bk: { last: new Date().toISOString() },
  brand: { name: 'مصنع الاختبار للإسفنج', sub: 'خامات وشاسيهات واسفنج وفوم' },
  customers: [
    { id: 1, name: 'علي حسن', code: 5, phone: '01001234567' },
    { id: 2, name: 'مصنع 5 نجوم', code: 12 },
    { id: 3, name: 'كريم سامي', code: 7 },
  ],
  types: [{ id: 4, name: 'مخدة فايبر', code: 1, price: 150, unit: 'قطعة' }],
  invoices: [
    {
      id: 10,
      no: 2001,
      custId: 3,
      date: '2026-01-05',
      cash: false,
      lines: [UNIT_LINE],
      disc: 0,
      vat: false,
      transport: 0,
      prev: 0,
      down: 0,
      note: '',
    },
    {
      id: 11,
      no: 2002,
      custId: 2,
      date: '2026-01-06',
      cash: true,
      lines: [UNIT_LINE],
      disc: 0,
      vat: false,
      transport: 0,
      prev: 0,
      down: 600,
      note: 'تسليم',
    },
    {
      id: 12,
      no: 2003,
      custId: 1,
      date: '2026-02-01',
      cash: false,
      lines: [volumeLine, UNIT_LINE],
      disc: 10,
      vat: true,
      transport: 100,
      prev: 500,
      down: 300,
      note: '',
    },
  ],
};

const open = (page: Page, doc: object) => openWith(page, doc, 'العملاء');

async function subTab(page: Page, label: string): Promise<void> {
  await page.locator('.fa-ptabrow').getByText(label, { exact: true }).click();
}

const listRows = (page: Page): Locator => page.locator('table.fa-reptb tbody tr');

async function search(page: Page, text: string): Promise<void> {
  await page.locator('.fa-filters .fa-q').fill(text);
}

test('an invoice is saved from a tab, found in the list, settled by a payment and corrected from its card', async ({
  page,
}) => {
  await open(page, base);

  // a new invoice in the normal tab
  await subTab(page, 'فاتورة جديدة');
  const ed = page.locator('.fa-ied');
  await ed.locator('.fa-codein').fill('7');
  await expect(ed.getByLabel('المطلوب من السيد (اكتب أول حروف الاسم)')).toHaveValue('كريم سامي');
  const line = ed.locator('.fa-line').first();
  await line.getByLabel('البيان').fill('مخدة فايبر');
  await line.getByLabel('العدد').fill('3');
  await ed.getByRole('button', { name: 'حفظ الفاتورة' }).click();

  const banner = page.locator('.fa-justsaved');
  await expect(banner).toContainText('✓ تم حفظ الفاتورة 2004');
  await expect(banner.getByRole('button', { name: 'فاتورة جديدة' })).toBeVisible();
  await expect(banner.getByRole('button', { name: '🖨 طباعة' })).toBeVisible();
  await expect(page.locator('.fa-inv .fa-sheet')).toContainText('كريم سامي');
  await banner.getByRole('button', { name: 'تم' }).click();
  await expect(banner).toHaveCount(0);

  // the list: newest number first; found by number, by name and by code
  await subTab(page, 'الفواتير السابقة');
  await expect(listRows(page)).toHaveCount(4);
  await expect(listRows(page).first()).toContainText('فاتورة 2004');
  await expect(page.locator('table.fa-reptb tfoot')).toContainText('الإجمالي (4 فاتورة)');
  await search(page, '2004');
  await expect(listRows(page)).toHaveCount(1);
  await search(page, 'كريم');
  await expect(listRows(page)).toHaveCount(2);
  await search(page, '7');
  await expect(listRows(page)).toHaveCount(2);
  // "5": customer code 5, and the customer whose name holds 5
  await search(page, '5');
  await expect(listRows(page)).toHaveCount(2);
  await expect(listRows(page).nth(0)).toContainText('علي حسن');
  await expect(listRows(page).nth(1)).toContainText('مصنع 5 نجوم - تسليم');

  // open the new invoice and pay it in two goes
  await search(page, '2004');
  await expect(listRows(page)).toHaveCount(1);
  await listRows(page).first().click();
  const card = page.locator('.fa-inv');
  await expect(card.locator('.fa-ih-rem')).toHaveText('متبقي 450');
  const box = card.getByPlaceholder('مبلغ الدفعة');
  await box.fill('abc');
  await card.getByRole('button', { name: 'تسجيل دفعة' }).click();
  await expect(card.locator('.fa-ih-rem')).toHaveText('متبقي 450');
  await box.fill('200');
  await card.locator('.fa-pmroot').getByRole('button', { name: 'كاش' }).click();
  await card.getByRole('button', { name: 'تسجيل دفعة' }).click();
  await expect(card.locator('.fa-ih-rem')).toHaveText('متبقي 250');
  await expect(box).toHaveValue('');
  await box.fill('250');
  await card.getByRole('button', { name: 'تسجيل دفعة' }).click();
  await expect(card.locator('.fa-ih-paid')).toHaveText('مدفوعة');
  await expect(card.getByPlaceholder('مبلغ الدفعة')).toHaveCount(0);
  await expect(card.locator('.fa-sheet .fa-gc', { hasText: 'تنزيل دفعة' })).toContainText('450');
  await expect
    .poll(
      async () =>
        (await saved(page)).receipts?.map((r: { invId: number; amount: number; pm?: string }) => [
          r.invId,
          r.amount,
          r.pm ?? '',
        ]),
      { timeout: SAVE_WAIT_MS },
    )
    .toEqual([
      [100, 200, 'voda'],
      [100, 250, ''],
    ]);

  // correct it from the card: a note added shows on the sheet, the number stays
  await card.getByRole('button', { name: '✎ تعديل الفاتورة' }).click();
  const fix = card.locator('.fa-ied');
  await expect(card.getByRole('button', { name: '✎ تعديل الفاتورة' })).toHaveCount(0);
  await fix.getByLabel('ملاحظة').fill('تسليم المخزن');
  await fix.getByRole('button', { name: 'حفظ التعديلات' }).click();
  await expect(fix).toHaveCount(0);
  await expect(card.locator('.fa-sheet .fa-sh-note')).toHaveText('تسليم المخزن');
  await expect(card.locator('.fa-ih-t')).toHaveText('فاتورة 2004');

  // back to the list, which kept its filter
  await page.getByRole('button', { name: '↩ رجوع لكشف الفواتير' }).click();
  await expect(page.locator('.fa-filters .fa-q')).toHaveValue('2004');
  await expect(listRows(page).first()).toContainText('كريم سامي - تسليم المخزن');
});

test('renaming a tab renames its old invoices in the list and on the sheet', async ({ page }) => {
  const doc = {
    ...base,
    stabs: { f: true },
    invoices: [...base.invoices, { ...base.invoices[0], id: 13, no: 3001, ser: 'f' }],
  };
  await open(page, doc);
  await page.locator('.fa-tabrow').getByText('الإعدادات', { exact: true }).click();
  const row = page.locator('.fa-tabset-row[data-tab="f"]');
  await row.locator('.fa-tabset-name').fill('فاتورة مراتب');
  await row.locator('.fa-tabset-name').press('Enter');
  await page.locator('.fa-tabrow').getByText('العملاء', { exact: true }).click();
  await expect(page.locator('.fa-ptabrow')).toContainText('فاتورة مراتب');
  await subTab(page, 'الفواتير السابقة');
  await expect(listRows(page).first()).toContainText('فاتورة مراتب 3001');
  await listRows(page).first().click();
  await expect(page.locator('.fa-sheet .fa-sh-top')).toContainText('فاتورة مراتب');
});

test('a tab logo picked in the design settings shows on the sheets of that tab only', async ({ page }) => {
  const doc = {
    ...base,
    stabs: { f: true },
    invoices: [...base.invoices, { ...base.invoices[0], id: 13, no: 3001, ser: 'f' }],
  };
  await open(page, doc);
  await page.locator('.fa-tabrow').getByText('الإعدادات', { exact: true }).click();
  await page.locator('.fa-subnav').getByText('شكل الفاتورة', { exact: true }).click();
  const row = page.locator('.fa-tl-row[data-tab="f"]');
  await row.locator('input[type="file"]').setInputFiles('public/icon-192.png');
  await expect(row.locator('img')).toHaveAttribute('src', /^data:image\/png/);
  await expect(row.locator('.fa-tl-pick')).toContainText('تغيير اللوجو');

  await page.locator('.fa-tabrow').getByText('العملاء', { exact: true }).click();
  const withLogo = await sheetOf(page, '3001', '.fa-sheet');
  await expect(withLogo.locator('.fa-caplogo')).toHaveAttribute('src', /^data:image\/png/);
  await page.getByRole('button', { name: '↩ رجوع لكشف الفواتير' }).click();
  await search(page, '2001');
  await expect(listRows(page)).toHaveCount(1);
  await expect(listRows(page).first()).toContainText('2001');
  await listRows(page).first().click();
  await expect(page.locator('.fa-inv .fa-sheet .fa-caplogo')).toHaveCount(0);
  await expect(page.locator('.fa-inv .fa-sheet .fa-cap')).toHaveText('مصنع الاختبار للإسفنج');

  await page.locator('.fa-tabrow').getByText('الإعدادات', { exact: true }).click();
  await page.locator('.fa-subnav').getByText('شكل الفاتورة', { exact: true }).click();
  await row.getByRole('button', { name: 'إزالة' }).click();
  await expect(row.locator('img')).toHaveCount(0);
  await expect.poll(async () => (await saved(page)).brand, { timeout: SAVE_WAIT_MS }).toEqual(base.brand);
});

test('a long list shows one page of rows at a time', async ({ page }) => {
  const invoices = Array.from({ length: 250 }, (_, i) => ({
    ...base.invoices[0],
    id: 1000 + i,
    no: 5001 + i,
  }));
  await open(page, { ...base, next: 2000, invoices });
  await subTab(page, 'الفواتير السابقة');
  // a page of 100 rows (5250 to 5151), drawn as far as the window reaches
  const drawn = page.locator('table.fa-reptb tbody tr[data-id]');
  await expect(drawn.first()).toContainText('5250');
  await expect(page.locator('.fa-pager')).toContainText('صفحة 1 من 3 · 250 فاتورة');
  await expect(page.locator('table.fa-reptb tfoot')).toContainText('الإجمالي (250 فاتورة)');
  await page.locator('.fa-pager').scrollIntoViewIfNeeded();
  await expect(drawn.last()).toContainText('5151');
  await page.getByRole('button', { name: 'التالي ›' }).click();
  await page.getByRole('button', { name: 'التالي ›' }).click();
  await expect(page.locator('.fa-pager')).toContainText('صفحة 3 من 3');
  await page.locator('.fa-pager').scrollIntoViewIfNeeded();
  await expect(drawn.last()).toContainText('5001');
  // a filter goes back to the first page
  await search(page, '51');
  await expect(page.locator('.fa-pager')).toContainText('صفحة 1 من 2');
});

/** Opens invoice 2003 (or the given number) from the list and returns its sheet. */
async function sheetOf(page: Page, no: string, cls: string): Promise<Locator> {
  await subTab(page, 'الفواتير السابقة');
  await search(page, no);
  await expect(listRows(page)).toHaveCount(1);
  await expect(listRows(page).first()).toContainText(no);
  await listRows(page).first().click();
  const sheet = page.locator('.fa-inv ' + cls);
  await expect(sheet).toBeVisible();
  return sheet;
}

test.describe('sheet layouts', () => {
  test.beforeAll(() => mkdirSync(OUT, { recursive: true }));

  for (const skin of [1, 2, 3, 4, 5]) {
    test(`standard sheet in skin ${skin}`, async ({ page }) => {
      await open(page, { ...base, invtpl: skin });
      const sheet = await sheetOf(page, '2003', '.fa-sheet');
      await expect(page.locator('html')).toHaveAttribute('data-invtpl', String(skin));
      await expect(sheet.locator('.fa-sh-final')).toContainText('إجمالي الحساب');
      if (skin === 1) {
        await expect(sheet.locator('.fa-hd, .fa-words, .fa-sig')).toHaveCount(0);
        await expect(sheet.locator('.fa-sh-top')).toContainText('رقم 2003');
      } else {
        await expect(sheet).toHaveClass(new RegExp('fa-sk' + skin));
        await expect(sheet.locator('.fa-hd .fa-co')).toHaveText('مصنع الاختبار للإسفنج');
        await expect(sheet.locator('.fa-hd-l')).toContainText('رقم الفاتورة');
        // 3397 − 10 % + 14 % VAT + 100 transport = 3585; + 500 previous − 300 paid
        await expect(sheet.locator('.fa-sh-final')).toContainText('3,785');
        await expect(sheet.locator('.fa-words')).toHaveText(
          'المبلغ كتابة: ثلاثة آلاف وسبعمائة وخمسة وثمانون جنيهاً لا غير.',
        );
        await expect(sheet.locator('.fa-sig')).toContainText('توقيع المستلم');
        await expect(sheet.locator('.fa-side')).toBeVisible({ visible: skin === 2 });
      }
      await sheet.screenshot({ path: join(OUT, `skin${skin}.png`) });
    });
  }

  test('switching the skin from 3 to 1 in the design settings removes the letterhead', async ({ page }) => {
    await open(page, { ...base, invtpl: 3 });
    const sheet = await sheetOf(page, '2003', '.fa-sheet');
    await expect(sheet.locator('.fa-hd')).toHaveCount(1);
    await page.locator('.fa-tabrow').getByText('الإعدادات', { exact: true }).click();
    await page.locator('.fa-subnav').getByText('شكل الفاتورة', { exact: true }).click();
    const one = page.locator('.fa-skinbtn', { hasText: '1' });
    await expect(one).toHaveAttribute('title', 'كلاسيك ذهبي');
    await one.click();
    await expect(one).toHaveClass(/\bon\b/);
    await expect(page.locator('html')).toHaveAttribute('data-invtpl', '1');
    await expect(
      page.locator('.fa-preview .fa-hd, .fa-preview .fa-words, .fa-preview .fa-sig, .fa-preview .fa-side'),
    ).toHaveCount(0);
    await expect.poll(() => saved(page), { timeout: SAVE_WAIT_MS }).toMatchObject({ invtpl: 1 });
  });

  test('second template sheet', async ({ page }) => {
    const doc = {
      ...base,
      invoices: [...base.invoices, { ...base.invoices[2], id: 20, no: 2010, tpl: 'dovani', down: 0 }],
    };
    await open(page, doc);
    const sheet = await sheetOf(page, '2010', '.ys-sheet');
    await expect(sheet.locator('.ys-t tbody tr')).toHaveCount(15);
    await expect(sheet).toContainText('02010');
    await expect(sheet).toContainText('1/2/2026');
    await expect(sheet.locator('.ys-t tbody tr').first()).toContainText('فوم سوبر 25');
    await sheet.screenshot({ path: join(OUT, 'dovani.png') });
  });

  test('delivery note', async ({ page }) => {
    const note = {
      id: 21,
      no: 7,
      custId: 1,
      date: '2026-03-05',
      tpl: 'zilaf',
      cash: false,
      disc: 0,
      vat: false,
      transport: 50,
      prev: 900,
      down: 0,
      note: '',
      lines: [
        { dens: 'لباد', qty: 3, w: 160, l: 200, h: 0, price: 85, disc: 0 },
        { dens: 'فضلة', qty: 7, w: 0, l: 0, h: 0, price: 42.5, disc: 0, k: true },
      ],
    };
    await open(page, { ...base, invoices: [...base.invoices, note] });
    await subTab(page, 'الفواتير السابقة');
    await search(page, 'علي');
    await expect(listRows(page)).toHaveCount(2);
    await expect(listRows(page).last()).toContainText('7');
    await listRows(page).last().click();
    const sheet = page.locator('.fa-inv .hd-sheet');
    await expect(page.locator('.fa-inv .fa-ih-t')).toHaveText('إذن تسليم 00007');
    await expect(sheet).toContainText('الخميس');
    await expect(sheet).toContainText('إذن تسليم 00007');
    await expect(sheet.locator('.hd-t tbody tr').nth(1)).toContainText('7 كجم');
    await expect(sheet.locator('.hd-tot')).toContainText('1,656');
    await sheet.screenshot({ path: join(OUT, 'zilaf.png') });
  });
});
