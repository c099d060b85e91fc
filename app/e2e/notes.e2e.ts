// Delivery notes in Chromium, in a factory whose invoice template is "zilaf": a customer's own price
// set on his price sheet, a note written with the keyboard (a width line and a kilogram line), a
// price kept with "💾", the saved record, and the note printed on A5 (PDF, turned into PNG).
// PRINT_OUT keeps the PDF, the PNG and the screenshots in a folder of one's choice for looking at.
import { expect, test, type Locator, type Page } from '@playwright/test';
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { open, saved, type SavedDoc, outputFolder } from './fixtures';

const outDir = outputFolder('PRINT_OUT', 'fa-notes-');

const START = {
  next: 100,
  bk: { last: new Date().toISOString() },
  entry: { skip: true },
  brand: { name: 'مصنع الفارنو للإسفنج', template: 'zilaf' },
  customers: [{ id: 1, name: 'عم سيد', code: 7, tier: 4, phone: '01001234567' }],
  types: [
    // by width: general price 85 a metre, cash (tier 4) 80
    { id: 10, name: 'شريحة 2 سم', code: 1, price: 85, tiers: [null, null, null, 80, null] },
    // by kilogram
    { id: 11, name: 'فرم', code: 2, price: 40, kilo: true },
  ],
};

/** Opens the customer's card in the registry of the customers section. */
async function openCard(page: Page): Promise<Locator> {
  await page.locator('.fa-prow[data-id="1"] .fa-phead').click();
  const sheet = page.locator('.cp-sheet');
  await expect(sheet).toBeVisible();
  return sheet;
}

const line = (ed: Locator, row: number) => ed.locator(`.hd-line[data-row="${row}"]`);
const sum = (ed: Locator, cls: string) => ed.locator(`.${cls} b`);

test("a customer's prices, a delivery note written with the keyboard, and its sheet on A5", async ({
  page,
}) => {
  await page.addInitScript(() => {
    localStorage.setItem('fa-print', '{"paper":"A5","orient":"portrait"}');
    const w = window as unknown as { __faPrinted: number };
    w.__faPrinted = 0;
    window.print = () => {
      w.__faPrinted++;
      window.dispatchEvent(new Event('beforeprint'));
    };
  });
  await open(page, START, 'العملاء');

  // his price for scrap is 42.5; an empty box says what he pays without one: his cash tier's 80
  let sheet = await openCard(page);
  await expect(sheet.getByLabel('شريحة 2 سم', { exact: true })).toHaveAttribute('placeholder', 'نقدي 80');
  await sheet.getByLabel('فرم', { exact: true }).fill('42.5');
  await sheet.getByRole('button', { name: 'حفظ الأسعار' }).click();
  await expect(sheet.locator('.cp-saved')).toHaveText('✓ تم حفظ أسعار عم سيد');
  await saved(page, (d) => d.customers?.[0]?.prices?.['11'] === 42.5);
  await page.screenshot({ path: join(outDir(), 'price-sheet.png'), fullPage: true });

  // the invoice tab opens the delivery-note editor
  await page.locator('.fa-subnav button[data-tab="new"]').click();
  const ed = page.locator('.hd-ed');
  await expect(ed).toBeVisible();
  await expect(ed.locator('.fa-ied-no')).toHaveText('00001');
  const kb = page.keyboard;
  await ed.locator('.fa-codein').focus();
  await kb.type('7');
  await kb.press('Enter'); // the name is filled: the first line's count
  await expect(line(ed, 0).getByLabel('العدد')).toBeFocused();
  await kb.type('3');
  await kb.press('Enter');
  await kb.type('160');
  await kb.press('Enter');
  await kb.type('200');
  await line(ed, 0).getByLabel('النوع').selectOption({ label: 'شريحة 2 سم' });
  // his tier's price follows: 3 × 1.6 m × 80 = 384
  await expect(line(ed, 0).getByLabel('السعر')).toHaveValue('80');
  await expect(line(ed, 0).locator('.hd-amount')).toHaveText('384');

  await ed.getByRole('button', { name: '+ إضافة بند' }).click();
  await line(ed, 1).getByLabel('النوع').selectOption({ label: 'فرم' });
  // a kilogram line: no width or length; his own 42.5 a kilo; 7 kg = 297.5, shown 298
  await expect(line(ed, 1).getByLabel('العرض')).toHaveCount(0);
  await expect(line(ed, 1).getByLabel('سعر الكيلو')).toHaveValue('42.5');
  await line(ed, 1).getByLabel('الكمية (كجم)').fill('7');
  await expect(line(ed, 1).locator('.hd-amount')).toHaveText('298');
  // his own price is stored: no "💾" under the kilogram line
  await expect(line(ed, 1).locator('.hd-keep')).toHaveCount(0);

  // a third line with a count only is marked, and the save button says it will be dropped
  await ed.getByRole('button', { name: '+ إضافة بند' }).click();
  await line(ed, 2).getByLabel('النوع').selectOption({ label: 'شريحة 2 سم' });
  await line(ed, 2).getByLabel('العدد').fill('2');
  await expect(line(ed, 2)).toHaveClass(/hd-drop/);
  await expect(ed.locator('.hd-dropwhy')).toContainText('بند واحد');
  await ed.screenshot({ path: join(outDir(), 'note-dropped.png') });
  await line(ed, 2).getByRole('button', { name: 'حذف البند' }).click();
  await expect(ed.locator('.hd-dropwhy')).toHaveCount(0);

  // 80 becomes his permanent price for the sheet
  await line(ed, 0).getByRole('button', { name: '💾 احفظ 80 كسعر دائم لـ عم سيد لهذا الصنف' }).click();
  await saved(page, (d) => d.customers?.[0]?.prices?.['10'] === 80);
  await expect(line(ed, 0).locator('.hd-keep')).toHaveCount(0);

  await ed.getByLabel('نقل', { exact: true }).fill('50');
  await ed.getByLabel('تنزيل دفعة', { exact: true }).fill('100');
  await expect(ed.locator('.fa-pmroot')).toBeVisible();
  // 384 + 298 + 50 = 732; account 732 − 100 = 632
  await expect(sum(ed, 'fa-sum-total')).toHaveText('732');
  await expect(sum(ed, 'fa-sum-acc')).toHaveText('632 ج.م');
  await page.screenshot({ path: join(outDir(), 'note-editor.png'), fullPage: true });

  await ed.getByRole('button', { name: 'حفظ', exact: true }).click();
  const doc: SavedDoc = await saved(page, (d) => d.invoices?.length === 1);
  expect(doc.invoices[0]).toMatchObject({
    id: 100,
    no: 1,
    custId: 1,
    cash: false,
    tpl: 'zilaf',
    disc: 0,
    vat: false,
    transport: 50,
    down: 100,
    lines: [
      { dens: 'شريحة 2 سم', qty: 3, w: 160, l: 200, h: 0, price: 80, disc: 0 },
      { dens: 'فرم', qty: 7, w: 0, l: 0, h: 0, price: 42.5, disc: 0, k: true },
    ],
  });

  // the saved note's sheet, printed on A5
  const card = page.locator('.fa-inv');
  const hd = card.locator('.hd-sheet');
  await expect(hd).toContainText('إذن تسليم 00001');
  await page.waitForFunction(() => document.fonts.status === 'loaded');
  await page.locator('.fa-justsaved').getByRole('button', { name: '🖨 طباعة', exact: true }).click();
  await page.waitForFunction(() => (window as unknown as { __faPrinted: number }).__faPrinted === 1);
  await page.emulateMedia({ media: 'print' });
  await page.evaluate(() => window.dispatchEvent(new Event('beforeprint')));
  const file = join(outDir(), 'note-a5.pdf');
  await page.pdf({ path: file, preferCSSPageSize: true, printBackground: true });
  execFileSync('pdftoppm', ['-r', '90', '-png', file, join(outDir(), 'note-a5')]);
  const info = execFileSync('pdfinfo', [file]).toString();
  expect(info).toMatch(/Pages:\s+1\b/);
  expect(info).toMatch(/Page size:.*\(A5\)/);
  const text = execFileSync('pdftotext', ['-layout', file, '-']).toString().replace(/\s+/g, '');
  // the sheet's "إجمالي الفاتورة" is the lines' sum (384 + 298 = 682); 682 + 50 − 100 = 632
  for (const figure of ['00001', '384', '298', '682', '632', '01001234567']) expect(text).toContain(figure);
  await page.emulateMedia({ media: 'screen' });
  await page.evaluate(() => window.dispatchEvent(new Event('afterprint')));

  // the kept price shows in his price sheet
  await page.locator('.fa-subnav button[data-tab="add"]').click();
  sheet = await openCard(page);
  await expect(sheet.getByLabel('شريحة 2 سم', { exact: true })).toHaveValue('80');
  await expect(sheet.getByLabel('فرم', { exact: true })).toHaveValue('42.5');
  // both types are on the note now: neither can be deleted from here
  await expect(sheet.locator('.cp-del')).toHaveCount(0);
});
