// The income statement in Chromium: last month of a small factory with every kind of record, in both
// cost bases, then printed on A4 to PDF (and PNG, to look at: PRINT_OUT keeps them); the invoice
// profit panel on an opened invoice.
import { expect, test, type Page } from '@playwright/test';
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { open, outputFolder } from './fixtures';

const outDir = outputFolder('PRINT_OUT', 'fa-income-');

const two = (n: number) => String(n).padStart(2, '0');
const now = new Date();
const last = new Date(now.getFullYear(), now.getMonth(), 0); // the last day of last month
const LM = last.getFullYear() + '-' + two(last.getMonth() + 1);
const END = LM + '-' + two(last.getDate());
const day = (d: number) => LM + '-' + two(d);

const VOL = { dens: 'سوبر', w: 100, l: 200, h: 10 }; // 0.2 m³ a piece

const doc = {
  brand: { name: 'مصنع النور للإسفنج', sub: 'المنطقة الصناعية - العاشر' },
  types: [
    { id: 1, name: 'سوبر', buy: 2000, price: 3000 },
    { id: 2, name: 'عرض', buy: 50, price: 85 },
    { id: 3, name: 'مخدة', buy: 40, price: 60 },
    { id: 4, name: 'بدون', price: 500 },
  ],
  customers: [{ id: 5, name: 'حسن', code: 1 }],
  suppliers: [{ id: 6, name: 'الأمل' }],
  invoices: [
    // 2 × 0.2 × 3000 = 1200 and 10 × 60 = 600: sub 1800, 10 % off 1620, VAT 226.8, transport 100;
    // cost 800 + 400
    {
      id: 10,
      no: 1,
      custId: 5,
      date: day(5),
      disc: 10,
      vat: true,
      transport: 100,
      lines: [
        { ...VOL, qty: 2, price: 3000 },
        { dens: 'مخدة', u: 'قطعة', qty: 10, price: 60 },
      ],
    },
    // on the last day, a delivery note: 3 × 1.6 m × 85 = 408, cost 3 × 1.6 × 50 = 240
    {
      id: 11,
      no: 2,
      custId: 5,
      date: END,
      tpl: 'zilaf',
      lines: [{ dens: 'عرض', w: 160, qty: 3, price: 85 }],
    },
    // no purchase price: 500 of revenue at no cost
    { id: 12, no: 3, custId: 5, date: day(20), lines: [{ dens: 'بدون', u: 'قطعة', qty: 1, price: 500 }] },
  ],
  mdisc: [{ id: 30, custId: 5, date: day(2), amount: 50, seen: true, month: LM }],
  rets: [
    {
      id: 20,
      kind: 'c',
      pid: 5,
      date: day(25),
      no: 1,
      amount: 600,
      items: [{ name: 'سوبر', qty: 1, price: 600, w: 100, l: 200, h: 10 }],
    },
    {
      id: 21,
      kind: 's',
      pid: 6,
      date: day(26),
      no: 1,
      amount: 300,
      items: [{ name: 'مخدة', qty: 10, price: 30 }],
    },
  ],
  purchases: [{ id: 40, suppId: 6, date: day(3), amount: 5000, note: 'مشتريات' }],
  receipts: [],
  payouts: [],
  cashbook: [
    { id: 50, date: day(7), kind: 'out', amount: 150, cat: 'نقل' },
    { id: 51, date: day(7), kind: 'out', amount: 200, cat: 'كهرباء ومياه' },
    { id: 52, date: day(8), kind: 'out', amount: 70 },
    { id: 53, date: day(8), kind: 'out', amount: 500, cat: 'سلف', empId: 60 },
    { id: 55, date: day(9), kind: 'out', amount: 2000, cat: 'مورد', suppId: 6 },
    { id: 56, date: day(10), kind: 'in', amount: 1000, custId: 5 },
    { id: 57, date: day(10), kind: 'in', amount: 250, from: 'إيجار مخزن' },
  ],
  employees: [{ id: 60, name: 'كريم', salary: 3000, hired: '2020-01-01' }],
  // hourly 12.5: 2 hours over 37.5, 1 hour short 18.75
  attendance: [
    { id: 70, empId: 60, date: day(10), pairs: [{ in: '09:00', out: '19:00' }] },
    { id: 71, empId: 60, date: day(11), pairs: [{ in: '09:00', out: '16:00' }] },
  ],
  next: 100,
  bk: { last: new Date().toISOString() },
  entry: { skip: true },
};

async function rows(page: Page): Promise<string[][]> {
  return page
    .locator('.fa-is-tb tbody tr')
    .evaluateAll((trs) => trs.map((tr) => [...tr.children].map((c) => (c.textContent ?? '').trim())));
}

test("last month's income statement in both cost bases, printed on A4", async ({ page }) => {
  await page.addInitScript(() => {
    localStorage.setItem('fa-print', '{"paper":"A4","orient":"portrait"}');
    const w = window as unknown as { __faPrinted: number };
    w.__faPrinted = 0;
    window.print = () => {
      w.__faPrinted++;
      window.dispatchEvent(new Event('beforeprint'));
    };
  });
  await open(page, doc, 'قائمة الدخل');
  await page.getByRole('button', { name: 'الماضي', exact: true }).click();
  await expect(page.locator('.fa-is-from')).toHaveValue(day(1));
  await expect(page.locator('.fa-is-to')).toHaveValue(END);

  // net sales 1620 + 408 + 500 + 100 − 50 − 600 = 1978; cost 1440 − 400 = 1040; gross 938;
  // expenses 150 + 200 + 70 + salaries 3018.75 = 3438.75; net 938 − 3438.75 + 250 = −2250.75 (−113.8 %)
  await expect(page.locator('.fa-is-heads b')).toHaveText([
    '1,978',
    '938',
    '(2,250.75) · \u2066-113.8%\u2069',
  ]);
  expect(await rows(page)).toEqual([
    ['الإيرادات (3 فاتورة)'],
    ['إجمالي المبيعات قبل الخصم', '2,708', '136.9%'],
    ['يخصم: خصم الفواتير', '(180)', '9.1%'],
    ['يضاف: إيراد النقل', '100', '5.1%'],
    ['يخصم: خصم شهري للعملاء', '(50)', '2.5%'],
    ['يخصم: مرتجعات العملاء', '(600)', '30.3%'],
    ['صافي المبيعات', '1,978', '100.0%'],
    ['تكلفة المبيعات'],
    ['تكلفة الأصناف المباعة (الحجم × سعر الشراء) - تقديرية', '(1,440)', '72.8%'],
    ['يخصم: تكلفة المرتجعات من العملاء (رجعت للمخزن)', '400', '20.2%'],
    [
      '⚠ 1 بند مباع بدون سعر شراء محسوب بتكلفة صفر، فمجمل الربح أعلى من الحقيقي. أضف سعر الشراء من تبويب الأصناف.',
    ],
    ['مجمل الربح', '938', '47.4%'],
    ['المصروفات'],
    ['نقل', '(150)', '7.6%'],
    ['كهرباء ومياه', '(200)', '10.1%'],
    ['أخرى', '(70)', '3.5%'],
    ['مرتبات مستحقة (1 عامل)', '(3,018.75)', '152.6%'],
    ['إجمالي المصروفات', '(3,438.75)', '173.8%'],
    ['إيرادات أخرى'],
    ['قبض نقدي من غير العملاء (خزنة)', '250', '12.6%'],
    ['صافي الربح', '(2,250.75)', '113.8%'],
  ]);
  await expect(page.locator('.fa-is-notes p').first()).toHaveText(
    'الضريبة المضافة (226.8) مش محسوبة كإيراد، والمبيعات بعد الخصم وبدون الضريبة.',
  );

  // by purchases: 5000 − 300 = 4700, gross 1978 − 4700 = −2722, net −5910.75
  await page.getByRole('button', { name: 'المشتريات', exact: true }).click();
  await expect(page.locator('.fa-is-heads b')).toHaveText([
    '1,978',
    '(2,722)',
    '(5,910.75) · \u2066-298.8%\u2069',
  ]);
  expect((await rows(page)).slice(7, 11)).toEqual([
    ['تكلفة المبيعات'],
    ['مشتريات الفترة من الموردين', '(5,000)', '252.8%'],
    ['يخصم: مرتجعات الموردين', '300', '15.2%'],
    ['مجمل الربح', '(2,722)', '137.6%'],
  ]);

  // a cleared box falls back to its preset's end
  await page.locator('.fa-is-to').fill('');
  await expect(page.locator('.fa-is-heads b').first()).toHaveText('1,978');

  // printed alone on one A4 page
  await page.getByRole('button', { name: '🖨 طباعة القائمة', exact: true }).click();
  await page.waitForFunction(() => (window as unknown as { __faPrinted: number }).__faPrinted === 1);
  await page.waitForFunction(() => document.fonts.status === 'loaded');
  await page.emulateMedia({ media: 'print' });
  const file = join(outDir(), 'income-a4.pdf');
  await page.pdf({ path: file, preferCSSPageSize: true, printBackground: true });
  execFileSync('pdftoppm', ['-r', '70', '-png', file, join(outDir(), 'income-a4')]);
  const info = execFileSync('pdfinfo', [file]).toString();
  expect(info).toMatch(/Pages:\s+1\n/);
  expect(info).toMatch(/Page size:.*\(A4\)/);
  const text = execFileSync('pdftotext', [file, '-']).toString().replace(/\s+/g, '');
  expect(text).toContain('مصنعالنورللإسفنج');
  for (const screen of ['هذاالشهر', 'طباعةالقائمة', 'الثيمات']) expect(text).not.toContain(screen);
  await page.emulateMedia({ media: 'screen' });
});

test("last month's longest income statement printed on A5 portrait fits one page", async ({ page }) => {
  await page.addInitScript(() => {
    localStorage.setItem('fa-print', '{"paper":"A5","orient":"portrait"}');
    window.print = () => window.dispatchEvent(new Event('beforeprint'));
  });
  // every expense category the statement has (six lines), the longest statement there is
  const full = {
    ...doc,
    cashbook: [
      ...doc.cashbook,
      { id: 80, date: day(11), kind: 'out', amount: 40, cat: 'غاز' },
      { id: 81, date: day(11), kind: 'out', amount: 900, cat: 'إيجار' },
      { id: 82, date: day(12), kind: 'out', amount: 60, cat: 'صيانة' },
    ],
  };
  await open(page, full, 'قائمة الدخل');
  await page.getByRole('button', { name: 'الماضي', exact: true }).click();
  await expect(page.locator('.fa-is-heads b').first()).toHaveText('1,978');
  await expect(page.locator('.fa-is-tb tbody tr')).toHaveCount(24);
  await page.getByRole('button', { name: '🖨 طباعة القائمة', exact: true }).click();
  await page.waitForFunction(() => document.fonts.status === 'loaded');
  await page.emulateMedia({ media: 'print' });
  const file = join(outDir(), 'income-a5.pdf');
  await page.pdf({ path: file, preferCSSPageSize: true, printBackground: true });
  execFileSync('pdftoppm', ['-r', '70', '-png', file, join(outDir(), 'income-a5')]);
  const info = execFileSync('pdfinfo', [file]).toString();
  expect(info).toMatch(/Pages:\s+1\n/);
  expect(info).toMatch(/Page size:.*\(A5\)/);
  // the last line with its figure and share, and the notes under the table, are on the page:
  // net profit 938 − (3,438.75 + 1,000) + 250 = −3,250.75, 164.3 % of 1,978
  const text = execFileSync('pdftotext', [file, '-']).toString().replace(/\s+/g, '');
  for (const part of ['صافيالربح', '3,250.75', '164.3%', 'صيانة', 'تقريبية']) expect(text).toContain(part);
  await page.emulateMedia({ media: 'screen' });
});

test('an opened invoice shows its profit to the owner, and the chip on its head', async ({ page }) => {
  await open(page, doc, 'العملاء');
  await page.locator('.fa-ptabrow').getByText('الفواتير السابقة', { exact: true }).click();
  await page
    .locator('table.fa-reptb tbody tr', { hasText: day(5) })
    .first()
    .click();
  const box = page.locator('.fa-inv .fa-pp');
  // revenue (1200 + 600) × 0.9 = 1620, cost 800 + 400 = 1200, profit 420: 25.9 %
  await expect(box.locator('.fa-pp-pct')).toHaveText('25.9%');
  await expect(box.locator('.fa-pp-fig b')).toHaveText(['1,620', '1,200', '420']);
  await expect(page.locator('.fa-inv .fa-pp-chip')).toHaveText('ربح 25.9%');
});
