// The invoice list on paper: every filtered invoice prints, however many screen pages the list has,
// on as many paper pages as it takes with the head on each and the sums once at the end.
import { expect, test, type Page } from '@playwright/test';
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { open, saved, SAVE_WAIT_MS, outputFolder } from './fixtures';

/** 350 credit invoices numbered 3001 to 3350 for two customers, 1,000 pounds each. */
function factory() {
  const invoices = Array.from({ length: 350 }, (_, i) => ({
    id: 10 + i,
    no: 3001 + i,
    custId: 1 + (i % 2),
    date: '2026-03-' + String(1 + (i % 28)).padStart(2, '0'),
    cash: false,
    lines: [{ dens: 'شاسيه خشب', qty: 2, price: 500, u: 'قطعة' }],
    disc: 0,
    vat: false,
    transport: 0,
    prev: 0,
    down: 0,
    note: '',
  }));
  return {
    next: 400,
    bk: { last: new Date().toISOString() },
    entry: { skip: true },
    customers: [
      { id: 1, name: 'مؤسسة النور', code: 1, phone: '' },
      { id: 2, name: 'معرض الأمل للمفروشات', code: 2, phone: '' },
    ],
    invoices,
  };
}

// PRINT_OUT keeps the PDF in a folder of one's choice for looking at.
const outDir = outputFolder('PRINT_OUT', 'fa-list-');

/** Opens the invoice list of the factory; the browser's print only counts. */
async function openList(page: Page, doc: object = factory()): Promise<void> {
  await page.addInitScript(() => {
    localStorage.setItem('fa-print', '{"paper":"A4","orient":"portrait"}');
    const w = window as unknown as { __faPrinted: number };
    w.__faPrinted = 0;
    window.print = () => {
      w.__faPrinted++;
    };
  });
  await open(page, doc, 'العملاء');
  await page.locator('.fa-ptabrow').getByText('الفواتير السابقة', { exact: true }).click();
}

test('"فاتورة جديدة" on the saved banner goes by the list to the foam tab, on an empty invoice', async ({
  page,
}) => {
  const doc = {
    ...factory(),
    stabs: { f: true },
    types: [{ id: 5, name: 'شاسيه خشب', code: 5, price: 500, unit: 'قطعة' }],
  };
  await openList(page, doc);
  await page.locator('.fa-ptabrow').getByText('فاتورة جديدة', { exact: true }).click();
  // the cursor waits in the customer's code box
  await expect(page.locator('.fa-ied .fa-codein')).toBeFocused();
  await page.keyboard.type('2');
  await expect(page.getByLabel('المطلوب من السيد (اكتب أول حروف الاسم)')).toHaveValue('معرض الأمل للمفروشات');
  const line = page.locator('.fa-ied .fa-line').first();
  await line.getByLabel('الكود').fill('5');
  await line.getByLabel('العدد').fill('3');
  await page.getByRole('button', { name: 'حفظ الفاتورة' }).click();
  const banner = page.locator('.fa-justsaved');
  await expect(banner).toContainText('✓ تم حفظ الفاتورة 3351');
  await banner.getByRole('button', { name: 'فاتورة جديدة' }).click();
  await expect(page.locator('.fa-ptabrow button.on')).toHaveText('فاتورة فوم');
  await expect(page.locator('.fa-justsaved')).toHaveCount(0);
  await expect(page.locator('.fa-ied .fa-codein')).toHaveValue('');
  await expect(page.locator('.fa-ied .fa-codein')).toBeFocused();
});

const savedReceipts = async (page: Page) => (await saved(page)).receipts ?? [];

test('Enter in the payment box moves on and records nothing; the button records and says so', async ({
  page,
}) => {
  await openList(page);
  await page.locator('.fa-filters .fa-q').fill('3350');
  await expect(page.locator('.fa-replist tbody tr')).toHaveCount(1);
  await page.locator('.fa-replist tbody tr').first().click();
  const card = page.locator('.fa-inv');
  const box = card.getByPlaceholder('مبلغ الدفعة');
  await box.fill('400');
  await box.press('Enter');
  await expect(card.locator('.fa-paybtn')).toBeFocused();
  // a cheque: Enter goes on through the cheque number and its due date
  await card.locator('.fa-pmroot').getByRole('button', { name: 'شيك' }).click();
  await box.press('Enter');
  await expect(card.getByPlaceholder('رقم الشيك (اختياري)')).toBeFocused();
  await page.keyboard.type('5521');
  await page.keyboard.press('Enter');
  await expect(card.locator('.fa-pm-due')).toBeFocused();
  expect(await savedReceipts(page)).toEqual([]);
  await expect(card.locator('.fa-ih-rem')).toHaveText('متبقي 1,000');
  // the button, pressed with the keyboard, records
  await card.locator('.fa-paybtn').focus();
  await page.keyboard.press('Enter');
  await expect(card.locator('.fa-paydone')).toHaveText('✓ تم تسجيل الدفعة');
  await expect(card.locator('.fa-ih-rem')).toHaveText('متبقي 600');
  await expect(card.locator('.fa-rcpt')).toHaveCount(1);
  await expect(card.locator('.fa-rcpt')).toContainText('400 ج.م');
  await expect(card.locator('.fa-rcpt')).toContainText('شيك');
  await expect
    .poll(() => savedReceipts(page), { timeout: SAVE_WAIT_MS })
    .toMatchObject([{ invId: 359, amount: 400 }]);
});

test('a list of 350 invoices prints every row on several A4 pages, head on each, sums once', async ({
  page,
}) => {
  await openList(page);
  // the screen shows one page of 100 (3350 down to 3251), drawn near the window: the rows below it
  // once scrolled to, the rows scrolled past left out again
  const drawn = page.locator('.fa-replist table.fa-reptb tbody tr[data-id]');
  await expect(drawn.first()).toContainText('فاتورة 3350');
  expect(await drawn.count()).toBeLessThan(100);
  await page.locator('.fa-replist tfoot').scrollIntoViewIfNeeded();
  await expect(drawn.last()).toContainText('فاتورة 3251');
  await expect(drawn.first()).not.toContainText('فاتورة 3350');
  await expect(page.locator('.fa-replist tfoot')).toContainText('الإجمالي (350 فاتورة)');
  await page.waitForFunction(() => document.fonts.status === 'loaded');
  await page.locator('.fa-filters').getByRole('button', { name: '🖨 طباعة القائمة' }).click();
  await page.waitForFunction(() => (window as unknown as { __faPrinted: number }).__faPrinted === 1);
  expect(await page.locator('#fa-printroot table.fa-reptb tbody tr').count()).toBe(350);
  // the full table was only lent to the print routine
  expect(await page.locator('.fa-print-holder *').count()).toBe(0);

  await page.emulateMedia({ media: 'print' });
  const file = join(outDir(), 'list.pdf');
  await page.pdf({ path: file, preferCSSPageSize: true, printBackground: true });
  const info = execFileSync('pdfinfo', [file]).toString();
  const pages = Number(/Pages:\s+(\d+)/.exec(info)![1]);
  // about 40 rows to an A4 page
  expect(pages).toBeGreaterThanOrEqual(6);
  expect(pages).toBeLessThanOrEqual(14);

  const texts: string[] = [];
  for (let i = 1; i <= pages; i++) {
    texts.push(execFileSync('pdftotext', ['-f', String(i), '-l', String(i), file, '-']).toString());
  }
  for (const t of texts) expect(t.replace(/\s+/g, '')).toContain('التاريخ');
  const all = texts.join('\n');
  for (let no = 3001; no <= 3350; no++) expect(all).toContain(String(no));
  // the sums (350 × 1,000 = 350,000 total and open) only on the last page
  expect(texts.map((t) => t.includes('350,000'))).toEqual(texts.map((_, i) => i === pages - 1));
});
