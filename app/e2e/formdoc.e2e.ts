// Entry forms printed in Chromium: a customer return, a supplier return and a sales statement being
// written print a document of what the form holds, alone on the paper; a saved statement's card
// beside the editor prints its own sheet. The page is looked at under print media and printed to
// PDF (FORMDOC_OUT=<folder> keeps the PDFs and their pictures for looking at).
import { expect, test, type Page } from '@playwright/test';
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { open, outputFolder } from './fixtures';

const outDir = outputFolder('FORMDOC_OUT', 'fa-formdoc-');

const START = {
  next: 100,
  bk: { last: new Date().toISOString() },
  entry: { skip: true },
  brand: { name: 'مصنع الفارنو للإسفنج' },
  customers: [
    { id: 1, name: 'معرض الأمل', code: 7 },
    { id: 2, name: 'محمود حسن', code: 8 },
  ],
  suppliers: [{ id: 3, name: 'مصنع النور', code: 4 }],
  categories: [{ id: 5, name: 'اسفنج' }],
  types: [
    { id: 10, name: 'سوبر', code: 11, price: 3000, buy: 2500, cat: 5 },
    { id: 11, name: 'مرتبة', code: 12, price: 1850, unit: 'قطعة' },
  ],
  quotes: [
    {
      id: 30,
      no: 4,
      custId: 2,
      date: '2026-02-01',
      cash: false,
      lines: [{ dens: 'مرتبة', qty: 1, w: 0, l: 0, h: 0, price: 1200, disc: 0, u: 'قطعة' }],
      disc: 0,
      vat: false,
      transport: 0,
      prev: 0,
      down: 0,
      note: '',
    },
  ],
};

/** Opens a section's tab with A5 paper; the browser's print only says it is about to print. */
async function start(page: Page, section: string, sub: string) {
  await page.addInitScript(() => {
    localStorage.setItem('fa-print', '{"paper":"A5","orient":"portrait"}');
    const w = window as unknown as { __faPrinted: number };
    w.__faPrinted = 0;
    window.print = () => {
      w.__faPrinted++;
      window.dispatchEvent(new Event('beforeprint'));
    };
  });
  await open(page, START, section, sub);
}

/** Presses "🖨 طباعة" in `scope` and waits for the print. */
async function pressPrint(page: Page, scope: ReturnType<Page['locator']>) {
  await scope.getByRole('button', { name: '🖨 طباعة', exact: true }).click();
  await page.waitForFunction(() => (window as unknown as { __faPrinted: number }).__faPrinted === 1);
  await page.waitForFunction(() => document.fonts.status === 'loaded');
}

/** A PDF's pages' sizes in whole points (a picture of each kept beside it). */
function pdfPages(file: string): number[][] {
  execFileSync('pdftoppm', ['-r', '60', '-png', file, file.replace(/\.pdf$/, '')]);
  const info = execFileSync('pdfinfo', ['-l', '100', file]).toString();
  return [...info.matchAll(/Page\s+\d+ size:\s+([\d.]+) x ([\d.]+)/g)].map((m) => [
    Math.round(+m[1]),
    Math.round(+m[2]),
  ]);
}

async function printed(page: Page, name: string) {
  await page.emulateMedia({ media: 'print' });
  const file = join(outDir(), name + '.pdf');
  await page.pdf({ path: file, preferCSSPageSize: true, printBackground: true });
  return pdfPages(file);
}

const docRoot = (page: Page) => page.locator('#fa-docroot');
const cells = (page: Page) => docRoot(page).locator('.fd-tb tbody td');

async function fillReturn(page: Page, party: string, qty: string, price: string) {
  const form = page.locator('.fa-retform');
  await form.locator('.fa-ret-party').fill(party);
  await form.locator('.fa-sugi', { hasText: party }).click();
  await form.locator('.fa-ret-date').fill('2026-12-01');
  const row = form.locator('.fa-ret-row').first();
  await row.locator('.fa-ret-item').selectOption('سوبر');
  await row.locator('.fa-ret-qty').fill(qty);
  await row.locator('.fa-ret-price').fill(price);
  await form.getByPlaceholder('ملاحظة (اختياري)').fill('مقاس <غلط>');
  return form;
}

test.describe('a return form', () => {
  for (const [section, kind, party, partyLabel, qty, price, total] of [
    // 2 × 513 = 1,026
    ['العملاء', 'مرتجع عميل', 'معرض الأمل', 'العميل', '2', '513', '1,026'],
    // 3 × 2,500 = 7,500
    ['الموردين', 'مرتجع مورد', 'مصنع النور', 'المورد', '3', '2500', '7,500'],
  ]) {
    test(`"${kind}" prints the form alone: its party, date, row, note and total`, async ({ page }) => {
      await start(page, section, 'ret');
      const form = await fillReturn(page, party, qty, price);
      await pressPrint(page, form);
      await page.emulateMedia({ media: 'print' });
      await expect(docRoot(page)).toBeVisible();
      await expect(page.locator('#app, #root').first()).toBeHidden();
      await expect(docRoot(page).locator('.fd-ttl')).toHaveText(kind);
      await expect(docRoot(page).locator('.fd-logo')).toHaveText('مصنع الفارنو للإسفنج');
      await expect(docRoot(page).locator('.fd-meta')).toHaveText(
        `${partyLabel}: ${party}التاريخ: 2026-12-01`,
      );
      await expect(cells(page)).toHaveText(['سوبر', qty, price, total]);
      // what the user typed is printed as text, never as markup
      await expect(docRoot(page).locator('.fd-note')).toHaveText('ملاحظة: مقاس <غلط>');
      await expect(docRoot(page).locator('.fd-sum')).toHaveText(`إجمالي المرتجع${total} ج.م`);
      expect(await printed(page, kind)).toEqual([[420, 595]]);
      // after the print the page is as it was
      await page.emulateMedia({ media: 'screen' });
      await page.evaluate(() => window.dispatchEvent(new Event('afterprint')));
      await expect(docRoot(page)).toBeEmpty();
      await expect(page.locator('body')).not.toHaveClass(/fa-doc-on/);
    });
  }
});

test.describe('the sales statements tab', () => {
  async function writeQuote(page: Page) {
    const tab = page.locator('.qt-tab');
    await tab.getByRole('button', { name: '+ بيان بيع جديد' }).click();
    const ed = tab.locator('.fa-ied');
    await ed.locator('.fa-codein').fill('7');
    const row = ed.locator('.fa-line[data-row="0"]');
    await row.getByLabel('الكود', { exact: true }).fill('12');
    await row.getByLabel('العدد', { exact: true }).fill('3');
    // 3 × 1,850
    await expect(ed.locator('.fa-sum-acc b')).toHaveText('5,550 ج.م');
    // a saved statement's card opened under the editor
    await tab.locator('.qt-wrap[data-quote="30"] .qt-head').click();
    return { tab, ed };
  }

  test('the editor prints the statement being written, numbered, dated today', async ({ page }) => {
    await start(page, 'العملاء', 'qt');
    const { ed } = await writeQuote(page);
    await pressPrint(page, ed.locator('.fa-ied-btns'));
    await page.emulateMedia({ media: 'print' });
    await expect(docRoot(page)).toBeVisible();
    await expect(page.locator('.qt-tab')).toBeHidden();
    await expect(docRoot(page).locator('.fd-ttl')).toHaveText('بيان بيع 5');
    const today = await page.evaluate(() => {
      const d = new Date();
      const p = (n: number) => String(n).padStart(2, '0');
      return d.getFullYear() + '-' + p(d.getMonth() + 1) + '-' + p(d.getDate());
    });
    await expect(docRoot(page).locator('.fd-meta')).toHaveText('العميل: معرض الأملالتاريخ: ' + today);
    await expect(docRoot(page).locator('.fd-tb th')).toHaveText([
      'الكود',
      'البيان',
      'العدد',
      'العرض',
      'الطول',
      'الارتفاع',
      'الوحدة',
      'السعر',
      'الإجمالي',
    ]);
    await expect(cells(page)).toHaveText(['12', 'مرتبة', '3', '', '', '', 'قطعة', '1850', '5,550']);
    await expect(docRoot(page).locator('.fd-sum')).toHaveText(['الإجمالي5,550 ج.م']);
    expect(await printed(page, 'quote-draft')).toEqual([[420, 595]]);
  });

  test("a saved statement's card prints its own sheet, not the one being written", async ({ page }) => {
    await start(page, 'العملاء', 'qt');
    const { tab } = await writeQuote(page);
    await pressPrint(page, tab.locator('.qt-wrap[data-quote="30"] .qt-actrow'));
    await page.emulateMedia({ media: 'print' });
    await expect(docRoot(page).locator('.fd-doc')).toHaveCount(0);
    const sheet = page.locator('#fa-printroot .fa-sheet');
    await expect(sheet).toBeVisible();
    await expect(sheet).toContainText('محمود حسن');
    await expect(sheet).not.toContainText('معرض الأمل');
    expect(await printed(page, 'quote-card')).toEqual([[420, 595]]);
  });
});
