import { expect, test, type Locator, type Page } from '@playwright/test';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { open, openSection, openSubTab, saved } from './fixtures';

// Stock in Chromium: a purchase and a sale typed in the editor move the available quantity, a count
// sets it, a customer return adds its pieces' volume; the item report with its movement panel, and
// its print on A4 and A5. The saved document (local storage) is checked.

const START = {
  next: 100,
  bk: { last: new Date().toISOString() },
  entry: { skip: true },
  customers: [{ id: 1, name: 'معرض الأمل', code: 7 }],
  suppliers: [{ id: 3, name: 'مصنع النور' }],
  categories: [
    { id: 5, name: 'بلوكات' },
    { id: 6, name: 'ألواح بالعرض', calc: 2 },
  ],
  types: [
    { id: 10, name: 'فوم 16', code: 11, price: 3000, buy: 2000, cat: 5 },
    { id: 11, name: 'لوح 2 سم', code: 12, price: 85, cat: 6 },
    { id: 12, name: 'مرتبة سوست', code: 13, price: 1850, unit: 'قطعة' },
  ],
};

const row = (page: Page, name: string) => page.locator('.sk-row').filter({ hasText: name });
const line = (ed: Locator, label: string) =>
  ed.locator('.fa-line[data-row="0"]').getByLabel(label, { exact: true });

/** Types one volume line into the open editor and saves it. */
async function writeLine(page: Page, party: string, code: string, measures: string[]) {
  const ed = page.locator('.fa-ied');
  await ed.locator('.fa-codein').fill(party);
  await line(ed, 'الكود').fill(code);
  const labels = ['العدد', 'العرض', 'الطول', 'الارتفاع'];
  for (let i = 0; i < labels.length; i++) await line(ed, labels[i]).fill(measures[i]);
  await ed.getByRole('button', { name: 'حفظ الفاتورة' }).click();
}

test('a purchase raises the stock, a count sets it and a sale after the count lowers it', async ({
  page,
}) => {
  await open(page, START, 'الموردين', 'new');
  // 5 pieces of 100 × 100 × 100 cm = 5 m³ bought
  await writeLine(page, '1', '11', ['5', '100', '100', '100']);
  await saved(page, (d) => (d.purchases ?? []).length === 1);

  await openSection(page, 'المخزن');
  await expect(row(page, 'فوم 16').locator('.sk-avail')).toHaveText('المتوفر 5 م³ · بلوكات');
  // a width type counts pieces; a type with its own unit shows it, and no category
  await expect(row(page, 'لوح 2 سم').locator('.sk-avail')).toHaveText('المتوفر 0 قطعة · ألواح بالعرض');
  await expect(row(page, 'مرتبة سوست').locator('.sk-avail')).toHaveText('المتوفر 0 قطعة · ');
  const saveBtn = page.getByRole('button', { name: /^حفظ الجرد/ });
  await expect(saveBtn).toHaveText('حفظ الجرد (0)');
  await expect(saveBtn).toBeDisabled();

  // the box shows the available quantity until typed; a value equal to it is no change, but is saved
  const box = row(page, 'فوم 16').getByPlaceholder('الجرد');
  await expect(box).toHaveValue('5');
  await row(page, 'لوح 2 سم').getByPlaceholder('الجرد').fill('0');
  await expect(saveBtn).toBeDisabled();
  await box.fill('٤٫٥'); // Arabic digits and point read as 4.5
  await expect(box).toHaveValue('4.5');
  await expect(saveBtn).toHaveText('حفظ الجرد (1)');
  await saveBtn.click();
  await expect(page.locator('.sk-actions')).toContainText('✓ تم حفظ الجرد (2 صنف)');
  let doc = await saved(page, (d) => (d.counts ?? []).length === 1);
  // the purchase took id 100, so the count is taken at 101
  expect(doc.types.map((t: { qty?: number; qid?: number }) => [t.qty, t.qid])).toEqual([
    [4.5, 101],
    [0, 101],
    [undefined, undefined],
  ]);
  expect(doc.counts).toEqual([{ id: 101, date: expect.any(String), cat: -1, n: 2 }]);
  expect(doc.next).toBe(102);
  await expect(page.locator('.sk-lastrow')).toHaveText(/ · كل الأصناف · 2 صنف$/);

  // a sale after the count: 2 pieces of 100 × 200 × 10 cm = 0.4 m³; 4.5 − 0.4 = 4.1
  await openSection(page, 'العملاء');
  await openSubTab(page, 'new');
  await writeLine(page, '7', '11', ['2', '100', '200', '10']);
  doc = await saved(page, (d) => (d.invoices ?? []).length === 1);
  expect(doc.invoices[0].id).toBe(102);
  await openSection(page, 'المخزن');
  await expect(row(page, 'فوم 16').locator('.sk-avail')).toHaveText('المتوفر 4.1 م³ · بلوكات');

  // its movements, newest first
  await row(page, 'فوم 16').locator('.sk-name').click();
  const panel = page.locator('.inv-mv');
  await expect(panel.locator('.inv-mv-title')).toHaveText('حركة الصنف: فوم 16');
  await expect(panel.locator('tbody tr td:nth-child(2)')).toHaveText(['بيع', 'شراء']);
  await expect(panel.locator('tbody tr td:nth-child(3)')).toHaveText(['معرض الأمل', 'مصنع النور']);
  // 0.4 m³ at 3,000 = 1,200; 5 m³ at 2,000 = 10,000
  await expect(panel.locator('tbody .inv-mv-q')).toHaveText(['0.4 م³', '5 م³']);
  await expect(panel.locator('tbody .inv-mv-n')).toHaveText(['1,200', '10,000']);
});

test('a customer return of measured pieces adds their volume; one without measures its count', async ({
  page,
}) => {
  const doc = {
    ...START,
    next: 300,
    types: [{ ...START.types[0], qty: 10, qid: 200 }, START.types[1], START.types[2]],
    rets: [
      // 2 pieces of 100 × 200 × 10 cm: 0.4 m³ back on the shelf
      {
        id: 210,
        kind: 'c',
        pid: 1,
        date: '2026-05-02',
        no: 1,
        amount: 1200,
        note: '',
        items: [{ name: 'فوم 16', qty: 2, price: 600, w: 100, l: 200, h: 10 }],
      },
      // 3 pieces of a width type: pieces
      {
        id: 212,
        kind: 'c',
        pid: 1,
        date: '2026-05-03',
        no: 2,
        amount: 408,
        note: '',
        items: [{ name: 'لوح 2 سم', qty: 3, price: 136, w: 160, m: 2 }],
      },
      // sent back to the supplier before the count (id 150): no effect
      {
        id: 150,
        kind: 's',
        pid: 3,
        date: '2026-04-01',
        no: 1,
        amount: 100,
        note: '',
        items: [{ name: 'فوم 16', qty: 1, price: 100 }],
      },
    ],
    xst: [
      {
        id: 211,
        kind: 'customers',
        pid: 1,
        date: '2026-05-02',
        text: 'مرتجع عميل رقم 1',
        debit: 0,
        credit: 1200,
        ret: 210,
      },
      {
        id: 213,
        kind: 'customers',
        pid: 1,
        date: '2026-05-03',
        text: 'مرتجع عميل رقم 2',
        debit: 0,
        credit: 408,
        ret: 212,
      },
    ],
  };
  await open(page, doc, 'المخزن');
  await expect(row(page, 'فوم 16').locator('.sk-avail')).toHaveText('المتوفر 10.4 م³ · بلوكات');
  await expect(row(page, 'لوح 2 سم').locator('.sk-avail')).toHaveText('المتوفر 3 قطعة · ألواح بالعرض');
  await row(page, 'لوح 2 سم').locator('.sk-name').click();
  const panel = page.locator('.inv-mv');
  await expect(panel.locator('tbody tr td:nth-child(2)')).toHaveText(['مرتجع عميل']);
  await expect(panel.locator('tbody .inv-mv-q')).toHaveText(['3 قطعة']);
  // the category pills: only the width type under its category
  await page.locator('.sk-pill').filter({ hasText: 'ألواح بالعرض' }).click();
  await expect(page.locator('.sk-row .sk-name')).toHaveText(['لوح 2 سم']);
  await page.locator('.sk-pill').filter({ hasText: 'بدون فئة' }).click();
  await expect(page.locator('.sk-row .sk-name')).toHaveText(['مرتبة سوست']);
});

test('a customer return of 2 pieces raises the stock by their volume until it is deleted', async ({
  page,
}) => {
  const doc = {
    ...START,
    next: 100,
    types: [{ ...START.types[0], qty: 10, qid: 50 }, START.types[1], START.types[2]],
    invoices: [
      {
        id: 60,
        no: 2001,
        custId: 1,
        date: '2026-05-01',
        cash: false,
        // 5 pieces of 100 × 200 × 10 cm = 1 m³ sold after the count: 10 − 1 = 9
        lines: [{ dens: 'فوم 16', qty: 5, w: 100, l: 200, h: 10, price: 3000 }],
        disc: 0,
        vat: false,
        transport: 0,
        down: 0,
      },
    ],
  };
  await open(page, doc, 'المخزن');
  await expect(row(page, 'فوم 16').locator('.sk-avail')).toHaveText('المتوفر 9 م³ · بلوكات');

  await openSection(page, 'العملاء');
  await openSubTab(page, 'ret');
  const form = page.locator('.fa-retform');
  await form.locator('.fa-ret-party').fill('معرض الأمل');
  await form.locator('.fa-sugi', { hasText: 'معرض الأمل' }).click();
  const ret = form.locator('.fa-ret-row[data-row="0"]');
  await ret.locator('.fa-ret-code').fill('11');
  await ret.locator('.fa-ret-line').selectOption({ index: 1 }); // his line: the pieces' measures
  await ret.locator('.fa-ret-qty').fill('2');
  await form.getByRole('button', { name: 'حفظ المرتجع' }).click();
  await saved(page, (d) => (d.rets ?? []).length === 1);

  // 2 pieces × 0.2 m³ = 0.4 m³ back: 9.4
  await openSection(page, 'المخزن');
  await expect(row(page, 'فوم 16').locator('.sk-avail')).toHaveText('المتوفر 9.4 م³ · بلوكات');
  await row(page, 'فوم 16').locator('.sk-name').click();
  await expect(page.locator('.inv-mv tbody tr td:nth-child(2)')).toHaveText(['مرتجع عميل', 'بيع']);
  await expect(page.locator('.inv-mv tbody .inv-mv-q')).toHaveText(['0.4 م³', '1 م³']);

  await openSection(page, 'العملاء');
  await openSubTab(page, 'ret');
  const list = page.locator('.fa-ret-list');
  await list.getByRole('button', { name: 'حذف' }).click();
  await list.getByRole('button', { name: 'تأكيد الحذف؟' }).click();
  await saved(page, (d) => (d.rets ?? []).length === 0 && (d.xst ?? []).length === 0);
  await openSection(page, 'المخزن');
  await expect(row(page, 'فوم 16').locator('.sk-avail')).toHaveText('المتوفر 9 م³ · بلوكات');
});

/** A year of sales of two items to two customers, and a purchase. */
function reportDoc() {
  const invoices = [];
  let id = 100;
  for (let m = 1; m <= 12; m++)
    for (const custId of [1, 2])
      invoices.push({
        id: id++,
        no: 1000 + id,
        custId,
        date: '2026-' + String(m).padStart(2, '0') + '-10',
        cash: false,
        lines: [
          // 2 × 0.2 m³ at 3,000 = 1,200
          { dens: 'فوم 16', qty: 2, w: 100, l: 200, h: 10, price: 3000 },
          // 1 × 1,850
          { dens: 'مرتبة سوست', qty: 1, w: 0, l: 0, h: 0, u: 'قطعة', price: 1850 },
        ],
        disc: 0,
        vat: false,
        transport: 0,
        down: 0,
        by: 'أحمد',
      });
  return {
    ...START,
    next: id,
    brand: { name: 'مصنع الفارنو للإسفنج' },
    customers: [...START.customers, { id: 2, name: 'محمود حسن', code: 8 }],
    invoices,
  };
}

let OUT = '';
test.beforeAll(() => {
  OUT = process.env.PRINT_OUT || mkdtempSync(join(tmpdir(), 'fa-stock-'));
  mkdirSync(OUT, { recursive: true });
});
test.afterAll(() => {
  if (!process.env.PRINT_OUT) rmSync(OUT, { recursive: true, force: true });
});

test('the item report of one customer over a year opens an item and prints it alone', async ({ page }) => {
  await page.addInitScript(() => {
    localStorage.setItem('fa-print', '{"paper":"A4","orient":"portrait"}');
    window.print = () => window.dispatchEvent(new Event('beforeprint'));
  });
  await open(page, reportDoc(), 'العملاء', 'items');
  const rep = page.locator('.fa-ir');
  // all customers: 24 invoices; فوم 16 24 × 1,200 = 28,800 and 24 × 0.4 m³ = 9.6; مرتبة 24 × 1,850 = 44,400
  await expect(rep.locator('.ir-row .ir-name')).toHaveText(['مرتبة سوست', 'فوم 16']);
  await expect(rep.locator('.ir-foot td')).toHaveText(['إجمالي كل الأصناف', '48', '72', '9.6', '73,200']);

  // the code fills the name; one customer, the first half of the year
  await rep.getByLabel('كود', { exact: true }).fill('8');
  await expect(rep.getByLabel('عميل / كود (اختياري)')).toHaveValue('محمود حسن');
  await rep.getByLabel('من تاريخ').fill('2026-01-01');
  await rep.getByLabel('إلى تاريخ').fill('2026-06-30');
  // 6 invoices: فوم 16 6 × 1,200 = 7,200, 2.4 m³
  const foam = rep.locator('.ir-row').filter({ hasText: 'فوم 16' });
  await expect(foam.locator('td')).toHaveText(['فوم 16', '6', '12', '2.4', '7,200']);
  await foam.click();
  await expect(rep.locator('.ir-cap')).toHaveText(
    'الكود: 8   |   العميل: محمود حسن   |   الصنف: فوم 16   |   من تاريخ: \u20662026-01-01\u2069   |   إلى تاريخ: \u20662026-06-30\u2069',
  );
  const panel = rep.locator('.inv-mv');
  await expect(panel.locator('tbody tr')).toHaveCount(6);
  await expect(panel.locator('tbody tr').first().locator('td')).toHaveText([
    '2026-06-10',
    'بيع',
    'محمود حسن',
    '1112',
    '0.4 م³',
    '1,200',
    '👤 أحمد',
  ]);
  await expect(panel.locator('.inv-mv-foot td')).toHaveText(['إجمالي مبيعات الصنف', '2.4 م³', '7,200', '']);

  for (const paper of ['A4', 'A5']) {
    await page.evaluate(
      (p) => localStorage.setItem('fa-print', `{"paper":"${p}","orient":"portrait"}`),
      paper,
    );
    await rep.getByRole('button', { name: '🖨 طباعة', exact: true }).click();
    await page.waitForSelector('#fa-printroot');
    await page.waitForFunction(() => document.fonts.status === 'loaded');
    await page.emulateMedia({ media: 'print' });
    const file = join(OUT, 'item-report-' + paper);
    await page.pdf({ path: file + '.pdf', preferCSSPageSize: true, printBackground: true });
    execFileSync('pdftoppm', ['-r', '60', '-png', '-f', '1', '-l', '1', file + '.pdf', file]);
    const size = execFileSync('pdfinfo', [file + '.pdf'])
      .toString()
      .match(/Page size:\s+([\d.]+) x ([\d.]+)/)!;
    expect([size[1], size[2]].map((v) => Math.round((+v / 72) * 25.4))).toEqual(
      paper === 'A4' ? [210, 297] : [148, 210],
    );
    const text = execFileSync('pdftotext', [file + '.pdf', '-'])
      .toString()
      .replace(/[\s\u200e\u200f\u202a-\u202e\u2066-\u2069]/g, ''); // blanks and direction marks
    // the title, the caption and the open panel; not the report's own rows, nor the screen around it
    expect(text).toContain('تقاريرالأصناف');
    expect(text).toContain('حركةالصنف:فوم16');
    expect(text).toContain('إجماليمبيعاتالصنف');
    for (const gone of ['عددالبنود', 'إجماليكلالأصناف', 'مرتبةسوست', 'طباعة'])
      expect(text).not.toContain(gone);
    await page.emulateMedia({ media: 'screen' });
    await page.evaluate(() => window.dispatchEvent(new Event('afterprint')));
    await expect(page.locator('#fa-printroot')).toHaveCount(0);
  }
});
