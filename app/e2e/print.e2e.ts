// Printing in Chromium: the prepared page is printed to PDF with the page's print media and its
// own page box, then the pages are counted and measured (and turned into PNG to look at).
import { expect, test, type Page } from '@playwright/test';
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { open as openWith, outputFolder } from './fixtures';

// PRINT_OUT keeps the PDFs and their PNGs in a folder of one's choice for looking at.
const outDir = outputFolder('PRINT_OUT', 'fa-print-');

const lines = [
  { dens: 'فوم 25', qty: 4, w: 90, l: 190, h: 15, price: 3200 },
  { dens: 'فوم 30', qty: 2, w: 120, l: 190, h: 20, price: 3900 },
  { dens: 'اسفنج 18', qty: 10, w: 100, l: 200, h: 5, price: 2500 },
  { dens: 'شاسيه خشب', qty: 6, w: 0, l: 0, h: 0, price: 450, u: 'قطعة' },
  { dens: 'فوم 35 مضغوط', qty: 3, w: 160, l: 200, h: 25, price: 4700, disc: 5 },
  { dens: 'مخدة فايبر', qty: 25, w: 0, l: 0, h: 0, price: 85, u: 'قطعة' },
];

/** A factory with one customer: a long history of small invoices and cash receipts (120 statement rows), and one large invoice. */
function factory() {
  const invoices: Record<string, unknown>[] = [];
  const cashbook: Record<string, unknown>[] = [];
  let id = 100;
  for (let i = 0; i < 59; i++) {
    const date =
      '2026-' +
      String(Math.floor(i / 6) + 1).padStart(2, '0') +
      '-' +
      String((i % 6) * 4 + 2).padStart(2, '0');
    invoices.push({
      id: id++,
      no: 1000 + i,
      ser: 'f',
      custId: 1,
      date,
      cash: false,
      lines: [{ ...lines[i % 3], qty: 1 + (i % 4) }],
      disc: 0,
      vat: false,
      transport: 0,
      prev: 0,
      down: 0,
      note: '',
    });
    cashbook.push({
      id: id++,
      kind: 'in',
      custId: 1,
      date,
      amount: 2000 + ((i * 137) % 900),
      note: i % 5 ? '' : 'تحويل بنكي',
    });
  }
  invoices.push({
    id: id++,
    no: 1125,
    ser: 'f',
    custId: 1,
    date: '2026-11-14',
    cash: false,
    lines,
    disc: 2,
    vat: false,
    transport: 150,
    prev: 15250,
    down: 5000,
    note: 'تسليم المخزن الرئيسي',
  });
  return {
    next: id,
    bk: { last: new Date().toISOString() },
    entry: { skip: true },
    brand: { name: 'مصنع الفارنو للإسفنج', sub: 'خامات وشاسيهات واسفنج وفوم' },
    customers: [{ id: 1, name: 'مؤسسة النور/الفرع: الأول', code: 7, phone: '01001234567' }],
    invoices,
    cashbook,
  };
}

/** Opens the customers section with the given paper; the browser's print is stubbed. */
async function open(page: Page, settings: string): Promise<void> {
  await page.addInitScript(
    ({ settings }) => {
      localStorage.setItem('fa-print', settings);
      const w = window as unknown as { __faPrinted: number };
      w.__faPrinted = 0;
      // The real print fires "beforeprint" and, once done, "afterprint"; the test prints to PDF itself.
      window.print = () => {
        w.__faPrinted++;
        window.dispatchEvent(new Event('beforeprint'));
      };
    },
    { settings },
  );
  await openWith(page, factory(), 'العملاء');
}

async function openInvoice(page: Page, no: string): Promise<void> {
  await page.locator('.fa-ptabrow').getByText('الفواتير السابقة', { exact: true }).click();
  await page.locator('.fa-filters .fa-q').fill(no);
  await page.locator('table.fa-reptb tbody tr').first().click();
  await expect(page.locator('.fa-inv .fa-sheet')).toContainText('تسليم المخزن الرئيسي');
  await page.waitForFunction(() => document.fonts.status === 'loaded');
}

async function pressPrint(page: Page, card: string): Promise<void> {
  await page.locator(card).getByRole('button', { name: '🖨 طباعة', exact: true }).click();
  await page.waitForFunction(() => (window as unknown as { __faPrinted: number }).__faPrinted === 1);
}

/** Prints the page to PDF and returns its pages' sizes in points. */
async function pdf(page: Page, name: string): Promise<{ w: number; h: number }[]> {
  const file = join(outDir(), name + '.pdf');
  await page.pdf({ path: file, preferCSSPageSize: true, printBackground: true });
  execFileSync('pdftoppm', ['-r', '60', '-png', file, join(outDir(), name)]);
  const info = execFileSync('pdfinfo', ['-l', '100', file]).toString();
  return [...info.matchAll(/Page\s+\d+ size:\s+([\d.]+) x ([\d.]+)/g)].map((m) => ({ w: +m[1], h: +m[2] }));
}

function pdfText(name: string, pageNo: number): string {
  return execFileSync('pdftotext', [
    '-f',
    String(pageNo),
    '-l',
    String(pageNo),
    join(outDir(), name + '.pdf'),
    '-',
  ]).toString();
}

async function afterPrint(page: Page) {
  await page.evaluate(() => window.dispatchEvent(new Event('afterprint')));
  return page.evaluate(() => ({
    roots: document.querySelectorAll('#fa-printroot').length,
    stmt: document.getElementById('fa-stmtroot')?.childElementCount ?? 0,
    body: [...document.body.classList].filter((c) => /^fa-(p1|pm|narrow|stmt-on|stmt-a5)$/.test(c)),
    title: document.title,
  }));
}

/** Page sizes in millimetres, to the nearest one. */
const mm = (p: { w: number; h: number }) => [Math.round((p.w / 72) * 25.4), Math.round((p.h / 72) * 25.4)];

test('an invoice on A4 portrait prints as one page holding only the sheet', async ({ page }) => {
  await open(page, '{"paper":"A4","orient":"portrait"}');
  await openInvoice(page, '1125');
  const title = await page.title();
  await pressPrint(page, '.fa-inv');
  expect(await page.evaluate(() => document.getElementById('fa-pagestyle')?.textContent)).toBe(
    '@page{size:A4 portrait;margin:0}@page sheet{size:A4 portrait;margin:0}',
  );
  expect(
    await page.evaluate(() =>
      [...document.body.classList].filter((c) => c.startsWith('fa-p') || c === 'fa-narrow'),
    ),
  ).toEqual(['fa-p1']);

  await page.emulateMedia({ media: 'print' });
  const shown = await page.evaluate(() =>
    [...document.body.children].filter((e) => getComputedStyle(e).display !== 'none').map((e) => e.id),
  );
  expect(shown).toEqual(['fa-printroot']);
  // the sheet's inline minimum height fills the page, and its buttons are gone
  const sheet = await page.evaluate(() => {
    const s = document.querySelector<HTMLElement>('#fa-printroot .fa-pz > .fa-sheet')!;
    return {
      min: s.style.minHeight,
      buttons: document.querySelectorAll('#fa-printroot .fa-printbtn').length,
    };
  });
  expect(sheet).toEqual({ min: '268mm', buttons: 0 });

  const pages = await pdf(page, 'invoice-a4');
  expect(pages).toHaveLength(1);
  expect(mm(pages[0])).toEqual([210, 297]);
  const text = pdfText('invoice-a4', 1).replace(/\s+/g, '');
  expect(text).toContain('01001234567');
  // nothing of the screen around the sheet: the sub-tabs, the list's back button, the card's buttons
  for (const screen of ['الفواتيرالسابقة', 'رجوعلكشفالفواتير', 'طباعة']) expect(text).not.toContain(screen);

  await page.emulateMedia({ media: 'screen' });
  expect(await afterPrint(page)).toEqual({ roots: 0, stmt: 0, body: [], title });
});

test('the same invoice on A5 portrait is one A5 page, scaled to fit and not cut', async ({ page }) => {
  await open(page, '{"paper":"A5","orient":"portrait"}');
  await openInvoice(page, '1125');
  await pressPrint(page, '.fa-inv');
  const state = await page.evaluate(() => ({
    body: [...document.body.classList].filter((c) => c.startsWith('fa-p') || c === 'fa-narrow'),
    a5: document.getElementById('fa-printroot')!.classList.contains('fa-a5p'),
  }));
  expect(state).toEqual({ body: ['fa-p1', 'fa-narrow'], a5: true });

  await page.emulateMedia({ media: 'print' });
  // the fit runs before every print; run it as the page would for this layout
  await page.evaluate(() => window.dispatchEvent(new Event('beforeprint')));
  const fit = await page.evaluate(() => {
    const root = document.getElementById('fa-printroot')!.getBoundingClientRect();
    const zone = document.querySelector<HTMLElement>('#fa-printroot .fa-pz')!;
    const sheet = zone.querySelector('.fa-sheet')!.getBoundingClientRect();
    const px = 96 / 25.4;
    return {
      zoom: Number(zone.style.zoom || 1),
      box: [sheet.left - root.left, sheet.top - root.top, sheet.right - root.left, sheet.bottom - root.top],
      page: [148 * px, 210 * px],
    };
  });
  expect(fit.zoom).toBeLessThan(1);
  expect(fit.zoom).toBeGreaterThan(0.5);
  // the whole sheet lies within the A5 page
  const [left, top, right, bottom] = fit.box;
  expect(Math.min(left, top)).toBeGreaterThanOrEqual(0);
  expect(right).toBeLessThanOrEqual(fit.page[0]);
  expect(bottom).toBeLessThanOrEqual(fit.page[1]);

  const pages = await pdf(page, 'invoice-a5');
  expect(pages).toHaveLength(1);
  expect(mm(pages[0])).toEqual([148, 210]);
  // the closing band at the foot of the sheet made it onto the page
  expect(pdfText('invoice-a5', 1)).toContain('01001234567');
  await page.emulateMedia({ media: 'screen' });
  expect((await afterPrint(page)).body).toEqual([]);
});

test('a statement of 120 rows prints from its own root on several A4 pages, its head on each', async ({
  page,
}) => {
  await open(page, '{"paper":"A4","orient":"portrait"}');
  await page.locator('.fa-ptabrow').getByText('كشف حساب العميل', { exact: true }).click();
  await page.getByPlaceholder('كود العميل').fill('7');
  await expect(page.locator('.fa-st-card .fa-sx-title')).toHaveText('كشف حساب 7 - مؤسسة النور/الفرع: الأول');
  await page.waitForFunction(() => document.fonts.status === 'loaded');
  const title = await page.title();
  await pressPrint(page, '.fa-st-actions');
  const state = await page.evaluate(() => ({
    style: document.getElementById('fa-pagestyle')?.textContent,
    body: [...document.body.classList].filter((c) => /^fa-(p1|pm|narrow|stmt-on|stmt-a5)$/.test(c)).sort(),
    rows: document.querySelectorAll('#fa-stmtroot .fa-sxt tbody tr').length,
    title: document.title,
  }));
  expect(state).toEqual({
    style: '@page{size:A4 portrait;margin:0}',
    body: ['fa-p1', 'fa-pm', 'fa-stmt-on'],
    rows: 120,
    title: 'كشف حساب - مؤسسة النور-الفرع- الأول',
  });

  await page.emulateMedia({ media: 'print' });
  const shown = await page.evaluate(() =>
    [...document.body.children].filter((e) => getComputedStyle(e).display !== 'none').map((e) => e.id),
  );
  expect(shown).toEqual(['fa-stmtroot']);
  // the body's multi-page class does not pick up the look of page buttons of the same name
  const body = await page.evaluate(() => {
    const cs = getComputedStyle(document.body);
    return { border: cs.borderTopWidth, opacity: cs.opacity };
  });
  expect(body).toEqual({ border: '0px', opacity: '1' });

  const pages = await pdf(page, 'statement-a4');
  expect(pages.length).toBeGreaterThanOrEqual(3);
  for (const p of pages) expect(mm(p)).toEqual([210, 297]);
  // every page with rows carries the table head
  // (the text comes out with stray blanks inside words)
  let withRows = 0;
  for (let i = 1; i <= pages.length; i++) {
    const text = pdfText('statement-a4', i).replace(/\s+/g, '');
    if (!/2026-\d\d-\d\d/.test(text)) continue;
    withRows++;
    expect(text).toContain('التاريخ');
    expect(text).toContain('رقمالبيان');
  }
  expect(withRows).toBeGreaterThanOrEqual(3);

  await page.emulateMedia({ media: 'screen' });
  const after = await afterPrint(page);
  expect(after).toEqual({ roots: 0, stmt: 0, body: [], title });
});

test('the invoice list prints as a fixed-width table of its eight columns, alone on the page', async ({
  page,
}) => {
  await open(page, '{"paper":"A4","orient":"portrait"}');
  await page.locator('.fa-ptabrow').getByText('الفواتير السابقة', { exact: true }).click();
  await expect(page.locator('table.fa-reptb tbody tr').first()).toBeVisible();
  await page.waitForFunction(() => document.fonts.status === 'loaded');
  await page.locator('.fa-filters').getByRole('button', { name: '🖨 طباعة القائمة' }).click();
  await page.waitForFunction(() => (window as unknown as { __faPrinted: number }).__faPrinted === 1);
  expect(await page.evaluate(() => document.body.classList.contains('fa-pm'))).toBe(true);

  await page.emulateMedia({ media: 'print' });
  const table = await page.evaluate(() => {
    const t = document.querySelector<HTMLTableElement>('#fa-printroot table.fa-reptb')!;
    const tw = t.getBoundingClientRect().width;
    return {
      layout: getComputedStyle(t).tableLayout,
      cols: [...t.tHead!.rows[0].cells].map((c) => Math.round((c.getBoundingClientRect().width / tw) * 100)),
      shown: [...document.body.children]
        .filter((e) => getComputedStyle(e).display !== 'none')
        .map((e) => e.id),
    };
  });
  expect(table).toEqual({ layout: 'fixed', cols: [12, 16, 29, 7, 8, 9, 9, 9], shown: ['fa-printroot'] });
  const pages = await pdf(page, 'list-a4');
  expect(pages.length).toBeGreaterThanOrEqual(1);
  for (const p of pages) expect(mm(p)).toEqual([210, 297]);
  await page.emulateMedia({ media: 'screen' });
  expect((await afterPrint(page)).roots).toBe(0);
});

for (const [skin, paper] of [
  [2, 'A4'],
  [3, 'A5'],
  [4, 'A4'],
  [5, 'A5'],
] as const) {
  test(`an invoice in skin ${skin} prints on one ${paper} page`, async ({ page }) => {
    await open(page, `{"paper":"${paper}","orient":"portrait"}`);
    await page.evaluate((k) => {
      const d = JSON.parse(localStorage.getItem('fa-off-varno-eg-data')!);
      localStorage.setItem('fa-off-varno-eg-data', JSON.stringify({ ...d, invtpl: k }));
    }, skin);
    await page.reload();
    await page.locator('.fa-tabrow').getByText('العملاء', { exact: true }).click();
    await openInvoice(page, '1125');
    await expect(page.locator('.fa-inv .fa-sheet')).toHaveClass(new RegExp('fa-sk' + skin));
    await pressPrint(page, '.fa-inv');
    await page.emulateMedia({ media: 'print' });
    await page.evaluate(() => window.dispatchEvent(new Event('beforeprint')));
    const pages = await pdf(page, `skin${skin}-${paper}`);
    expect(pages.map(mm)).toEqual([paper === 'A4' ? [210, 297] : [148, 210]]);
    // the letterhead and the closing band both made it onto the page
    const text = pdfText(`skin${skin}-${paper}`, 1).replace(/\s+/g, '');
    expect(text).toContain('مصنعالفارنو');
    expect(text).toContain('34,783');
  });
}
