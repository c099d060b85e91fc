// Documents as files in Chromium: the invoice card's "PDF", "إرسال صورة" and "إرسال PDF", and a long
// statement as PDF pages. The downloads are read back with pdfinfo/pdftoppm (SHARE_OUT=<folder> keeps
// them and their pictures for looking at).
import { expect, test, type Page } from '@playwright/test';
import { execFileSync } from 'node:child_process';
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { open, outputFolder } from './fixtures';

const outDir = outputFolder('SHARE_OUT', 'fa-share-');

/** One customer with `rows` small invoices (one statement row each) and a large invoice 1125. */
function factory(rows: number) {
  const line = { dens: 'فوم 25', qty: 1, w: 90, l: 190, h: 15, price: 3200 };
  const invoices: Record<string, unknown>[] = [];
  let id = 100;
  for (let i = 0; i < rows; i++)
    invoices.push({
      id: id++,
      no: 1000 + i,
      ser: 'f',
      custId: 1,
      date:
        '2026-' +
        String((Math.floor(i / 28) % 12) + 1).padStart(2, '0') +
        '-' +
        String((i % 28) + 1).padStart(2, '0'),
      cash: false,
      lines: [line],
      disc: 0,
      vat: false,
      transport: 0,
      prev: 0,
      down: 0,
      note: '',
    });
  invoices.push({
    id: id++,
    no: 1125,
    ser: 'f',
    custId: 1,
    date: '2026-11-14',
    cash: false,
    lines: [line, { dens: 'مخدة فايبر', qty: 25, w: 0, l: 0, h: 0, price: 85, u: 'قطعة' }],
    disc: 0,
    vat: false,
    transport: 150,
    prev: 0,
    down: 0,
    note: 'تسليم المخزن الرئيسي',
  });
  return {
    next: id,
    bk: { last: new Date().toISOString() },
    entry: { skip: true },
    brand: { name: 'مصنع الفارنو للإسفنج' },
    customers: [{ id: 1, name: 'مؤسسة النور', code: 7, phone: '01001234567' }],
    invoices,
  };
}

async function start(
  page: Page,
  rows: number | object,
  paper = '{"paper":"A5","orient":"portrait"}',
  section = 'العملاء',
) {
  await page.addInitScript((p) => {
    localStorage.setItem('fa-print', p);
    // counts the files the page hands to the browser, so a test waits for every download
    const made = URL.createObjectURL;
    URL.createObjectURL = function (obj) {
      const w = window as unknown as { __files?: number };
      if (obj instanceof File) w.__files = (w.__files ?? 0) + 1;
      return made.call(URL, obj);
    };
  }, paper);
  await open(page, typeof rows === 'number' ? factory(rows) : rows, section);
}

async function openInvoice(page: Page): Promise<void> {
  await page.locator('.fa-ptabrow').getByText('الفواتير السابقة', { exact: true }).click();
  await page.locator('.fa-filters .fa-q').fill('1125');
  await page.locator('table.fa-reptb tbody tr').first().click();
  await expect(page.locator('.fa-inv .fa-sheet')).toContainText('تسليم المخزن الرئيسي');
  await page.waitForFunction(() => document.fonts.status === 'loaded');
}

/** Presses a button and keeps the file it downloads. */
async function download(page: Page, scope: string, label: string): Promise<{ name: string; file: string }> {
  const wait = page.waitForEvent('download', { timeout: 150_000 });
  await page.locator(scope).getByRole('button', { name: label, exact: true }).click();
  const d = await wait;
  const file = join(outDir(), d.suggestedFilename());
  await d.saveAs(file);
  return { name: d.suggestedFilename(), file };
}

/** Pages of a PDF as [width, height] in points, and each page turned into a PNG. */
function pdfPages(file: string): number[][] {
  const info = execFileSync('pdfinfo', ['-l', '1000', file]).toString();
  execFileSync('pdftoppm', ['-r', '40', '-png', file, file.replace(/\.pdf$/, '')]);
  return [...info.matchAll(/Page\s+\d+ size:\s+([\d.]+) x ([\d.]+)/g)].map((m) => [+m[1], +m[2]]);
}

/** Width, height and where the pixels start in a binary grey map (P5) with 8-bit pixels. */
function pgmHeader(b: Buffer): number[] {
  const fields: string[] = [];
  let at = 0;
  // magic, width, height, depth: each followed by one blank
  while (fields.length < 4) {
    const start = at;
    while (b[at] > 32) at++;
    fields.push(b.subarray(start, at).toString());
    at++;
  }
  expect(fields[0]).toBe('P5');
  return [+fields[1], +fields[2], at];
}

function pngSize(file: string): number[] {
  const b = readFileSync(file);
  expect(b.subarray(1, 4).toString()).toBe('PNG');
  return [b.readUInt32BE(16), b.readUInt32BE(20)];
}

test('the invoice card\'s "PDF" downloads a one-page A5 PDF under the name as given', async ({ page }) => {
  await start(page, 0);
  await openInvoice(page);
  const { name, file } = await download(page, '.fa-inv', 'PDF');
  expect(name).toBe('فاتورة-1125.pdf');
  expect(readFileSync(file).subarray(0, 8).toString()).toBe('%PDF-1.4');
  expect(pdfPages(file)).toEqual([[420, 595]]);
  await expect(page.locator('.fa-inv .fa-pdfbtn')).toContainText('تم تنزيل الملف على الجهاز.');
  // the page is put back: no print root left once the buttons are free again
  await expect(page.locator('#fa-printroot')).toHaveCount(0);
});

test('"إرسال صورة" gives an A5-shaped PNG named by kind and number, and says to send it', async ({
  page,
}) => {
  await start(page, 0);
  await openInvoice(page);
  const { name, file } = await download(page, '.fa-inv', 'إرسال صورة');
  expect(name).toBe('Invoice-1125.png');
  const [w, h] = pngSize(file);
  expect(h).toBe(Math.round((w * 595) / 420));
  await expect(page.locator('.fa-inv .fa-sharebar')).toContainText(
    'تم تنزيل الملف على الجهاز، أرسله من واتساب كمرفق.',
  );
});

/** Presses a button and keeps every file it downloads, once its message says they are there. */
async function downloads(page: Page, scope: string, label: string, done: string) {
  const files: { name: string; file: string }[] = [];
  const saving: Promise<void>[] = [];
  const take = (d: import('@playwright/test').Download) =>
    saving.push(
      (async () => {
        const file = join(outDir(), d.suggestedFilename());
        await d.saveAs(file);
        files.push({ name: d.suggestedFilename(), file });
      })(),
    );
  page.on('download', take);
  const before = await page.evaluate(() => (window as unknown as { __files?: number }).__files ?? 0);
  await page.locator(scope).getByRole('button', { name: label, exact: true }).click();
  await expect(page.locator(scope)).toContainText(done, { timeout: 150_000 });
  const handed = await page.evaluate(() => (window as unknown as { __files?: number }).__files ?? 0);
  await expect.poll(() => saving.length).toBe(handed - before);
  await Promise.all(saving);
  page.off('download', take);
  return files.sort((a, b) => a.name.localeCompare(b.name, 'en', { numeric: true }));
}

async function openStatement(page: Page): Promise<void> {
  await page.locator('.fa-ptabrow').getByText('كشف حساب العميل', { exact: true }).click();
  await page.getByPlaceholder('كود العميل').fill('7');
  await expect(page.locator('.fa-st-card .fa-sx-title')).toContainText('مؤسسة النور');
  await page.waitForFunction(() => document.fonts.status === 'loaded');
}

test.describe('a statement of 200 rows', () => {
  test.setTimeout(240_000);

  // 201 invoices (one row each) and the opening row: the screen draws the newest 300, the paper all.
  // An A4 statement copy is 190 mm wide less its padding, about 680 CSS px: a picture about
  // 1,400 px wide, pages about 1,980 px high, some 30 rows of 28 CSS px to a page, so 7 to 8 pages.
  test('as pictures: A5-shaped PNG pages named after the customer, each starting with the heading', async ({
    page,
  }) => {
    await start(page, 200, '{"paper":"A4","orient":"portrait"}');
    await openStatement(page);
    const files = await downloads(
      page,
      '.fa-st-actions',
      'إرسال صورة',
      'تم تنزيل الملف على الجهاز، أرسله من واتساب كمرفق.',
    );
    expect(files.length).toBeGreaterThanOrEqual(5);
    expect(files.map((f) => f.name)).toEqual(files.map((_, i) => `Statement-مؤسسة-النور-${i + 1}.png`));
    const sizes = files.map((f) => pngSize(f.file));
    for (const [w, h] of sizes) {
      expect(w).toBeGreaterThan(1200);
      expect(h).toBe(Math.round((w * 595) / 420));
    }
    // every page ends on a whole row and the next starts with one (no row cut between pages)
    execFileSync('node', ['../tools/page-cuts.mjs', ...files.map((f) => f.file)]);
    // the screen is as it was: the card shows its window, the paper copy is gone
    await expect(page.locator('#fa-stmtroot')).toBeEmpty();
    await expect(page.locator('.fa-st-card')).toBeVisible();
    await expect(page.locator('body')).not.toHaveClass(/fa-stmt-on|fa-stmt-cap/);
  });

  test('as PDF: A4 pages, as many as the pictures, read back page by page', async ({ page }) => {
    await start(page, 200, '{"paper":"A4","orient":"portrait"}');
    await openStatement(page);
    const pics = await downloads(
      page,
      '.fa-st-actions',
      'إرسال صورة',
      'تم تنزيل الملف على الجهاز، أرسله من واتساب كمرفق.',
    );
    const [pdf] = await downloads(page, '.fa-st-actions .fa-pdfbtn', 'PDF', 'تم تنزيل الملف على الجهاز.');
    // the program names a PDF made while a statement is on screen after the statement's caption
    expect(pdf.name).toBe('كشف حساب - مؤسسة النور.pdf');
    const pages = pdfPages(pdf.file);
    expect(pages).toHaveLength(pics.length);
    for (const p of pages) expect(p).toEqual([595, 842]);
    const pngs = readdirSync(outDir()).filter(
      (f) => f.startsWith('كشف حساب - مؤسسة النور-') && f.endsWith('.png'),
    );
    expect(pngs).toHaveLength(pics.length);
  });
});

/** `count` employees on the payroll, the first with an advance this month. */
function staff(count: number) {
  const employees = Array.from({ length: count }, (_, i) => ({
    id: 10 + i,
    name: 'عامل ' + (i + 1),
    title: 'فني',
    salary: 3000 + i * 50,
    hired: '2026-01-01',
  }));
  return {
    next: 10 + count,
    bk: { last: new Date().toISOString() },
    entry: { skip: true },
    brand: { name: 'مصنع الفارنو للإسفنج' },
    employees,
  };
}

test.describe('the payroll sheet', () => {
  test.setTimeout(240_000);

  // 70 rows of about 29 CSS px under a heading of about 180: more than one A5-shaped page of a
  // sheet as wide as the screen's card
  test('as pictures and as PDF: A5-shaped pages named by the period, the PDF as many pages', async ({
    page,
  }) => {
    await page.clock.setFixedTime(new Date(2026, 11, 10, 12));
    await start(page, staff(70), '{"paper":"A4","orient":"portrait"}', 'العاملين');
    const bar = '.fa-hr-sheetcard .fa-share';
    await expect(page.locator('.fa-hr-sheetcard tbody tr')).toHaveCount(70);
    await page.waitForFunction(() => document.fonts.status === 'loaded');
    const pics = await downloads(
      page,
      bar,
      'إرسال صورة',
      'تم تنزيل الملف على الجهاز، أرسله من واتساب كمرفق.',
    );
    expect(pics.length).toBeGreaterThanOrEqual(2);
    expect(pics.map((f) => f.name)).toEqual(pics.map((_, i) => `Payroll-2026-12-01-${i + 1}.png`));
    for (const f of pics) {
      const [w, h] = pngSize(f.file);
      expect(h).toBe(Math.round((w * 595) / 420));
    }
    const [pdf] = await downloads(
      page,
      bar,
      'إرسال PDF',
      'تم تنزيل الملف على الجهاز، أرسله من واتساب كمرفق.',
    );
    expect(pdf.name).toBe('Payroll-2026-12-01.pdf');
    expect(readFileSync(pdf.file).subarray(0, 8).toString()).toBe('%PDF-1.4');
    const pages = pdfPages(pdf.file);
    expect(pages).toHaveLength(pics.length);
    for (const p of pages) expect(p).toEqual([595, 842]);
  });
});

test('the item report\'s "PDF" downloads the report as "Item-Report.pdf"', async ({ page }) => {
  await start(page, 40);
  await page.locator('.fa-subnav button[data-tab="items"]').click();
  const rep = page.locator('.fa-ir');
  // 40 invoices of one piece of فوم 25 and invoice 1125: 41 pieces, 25 pillows
  await expect(rep.locator('.ir-row .ir-name')).toHaveCount(2);
  await page.waitForFunction(() => document.fonts.status === 'loaded');
  const { name, file } = await download(page, '.fa-ir .ir-share', 'PDF');
  expect(name).toBe('Item-Report.pdf');
  expect(readFileSync(file).subarray(0, 8).toString()).toBe('%PDF-1.4');
  expect(pdfPages(file)).toEqual([[420, 595]]);
  await expect(rep.locator('.ir-share')).toContainText('تم تنزيل الملف على الجهاز.');
  // The report is a card on screen; its picture has no card edge: at 150 dpi the strip left of the
  // table (the card's padding and the picture's margin, about 20 px) is white from top to bottom,
  // where the card's border line read 223 and its shadow 247 of 255.
  execFileSync('pdftoppm', [
    '-r',
    '150',
    '-gray',
    '-f',
    '1',
    '-l',
    '1',
    file,
    file.replace(/\.pdf$/, '-grey'),
  ]);
  const pgm = readFileSync(file.replace(/\.pdf$/, '-grey-1.pgm'));
  const [w, h, at] = pgmHeader(pgm);
  let darkest = 255;
  for (let y = 0; y < h; y++) for (let x = 0; x < 16; x++) darkest = Math.min(darkest, pgm[at + y * w + x]);
  expect(darkest).toBeGreaterThan(245);
});
