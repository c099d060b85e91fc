import { execFileSync } from 'node:child_process';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { expect, test } from '@playwright/test';
import { open, openSection, saved } from './fixtures';

// The employees section in Chromium: two employees typed in, November's attendance with an absence
// and an extra period, November's salary paid through the cash box, an instalment advance deducted
// in December, and the payroll sheet printed on A4 landscape.

const OUT = process.env.PRINT_OUT || mkdtempSync(join(tmpdir(), 'fa-payroll-'));

/** A document that opens straight onto the working screen (no splash, no backup due). */
const doc = {
  customers: [],
  suppliers: [],
  types: [],
  invoices: [],
  receipts: [],
  purchases: [],
  payouts: [],
  cashbook: [],
  whos: ['منى'],
  next: 10,
  brand: { name: 'مصنع الفارنو' },
  bk: { last: '2026-12-10T09:00:00.000Z' },
  entry: { skip: true },
};

/** A negative figure as the money format shows it: isolated left to right. */
const neg = (text: string) => '\u2066-' + text + '\u2069';

test('attendance, a salary paid through the box, an instalment deducted next month, the sheet printed', async ({
  page,
}) => {
  // today is 10 December 2026 on the page
  await page.clock.setFixedTime(new Date(2026, 11, 10, 12));
  await page.addInitScript(() => {
    localStorage.setItem('fa-print', '{"paper":"A4","orient":"landscape"}');
    const w = window as unknown as { __faPrinted: number };
    w.__faPrinted = 0;
    window.print = () => {
      w.__faPrinted++;
      window.dispatchEvent(new Event('beforeprint'));
    };
  });
  await open(page, doc, 'العاملين');

  // two employees, one row each: Enter in the salary box adds and clears the row
  await page.locator('.fa-hr-name').fill('أحمد');
  await page.locator('.fa-hr-title').fill('فني');
  await page.locator('.fa-hr-hired').fill('2026-09-01'); // the month tabs go back to September
  await page.locator('.fa-hr-salary').fill('3,000');
  await page.locator('.fa-hr-salary').press('Enter');
  await page.locator('.fa-hr-name').fill('محمود');
  await page.locator('.fa-hr-salary').fill('٢٤٠٠');
  await page.locator('.fa-hr-salary').press('Enter');
  await expect(page.locator('.fa-hr-count')).toHaveText('2');
  await expect(page.locator('.fa-hr-total')).toHaveText('5,400 ج.م');

  // back to November; attendance of أحمد, the first employee of the list
  await page.getByRole('button', { name: '› الشهر السابق' }).click();
  await expect(page.locator('.fa-hr-summary')).toHaveText(
    'فترة الحساب بالشهر نوفمبر ٢٠٢٦ 2026-11-01 → 2026-11-30',
  );
  await page.locator('.fa-hr-attbtn').click();
  await expect(page.locator('.fa-hr-emp')).toHaveValue('10');
  // 4 November absent; 2 November a second period 17:00–19:00 (10 hours: 2 hours over)
  await page.locator('tr[data-date="2026-11-04"] .fa-hr-abs').click();
  await expect(page.locator('tr[data-date="2026-11-04"]')).toHaveClass(/fa-mgabs/);
  const second = page.locator('tr[data-date="2026-11-02"]');
  await second.locator('.fa-hr-addp').click();
  await expect(second.locator('.fa-hr-out')).toHaveCount(2);
  await second.locator('.fa-hr-out').nth(1).fill('19:00');

  const ahmad = page.locator('.fa-hr-slip[data-id="10"]');
  const mahmoud = page.locator('.fa-hr-slip[data-id="11"]');
  await expect(ahmad.locator('.fa-hr-c-over')).toHaveText('إضافي (2:00)+37.5'); // 2 h × 1.5 × 3000/30/8
  await expect(ahmad.locator('.fa-hr-c-abs b')).toHaveText('1');
  await expect(ahmad.locator('.fa-hr-netv')).toHaveText('3,037.5 ج.م');
  // the absence taken off: 3037.5 − 3000/30 = 2937.5
  await page.locator('.fa-hr-absbox input').check();
  await expect(ahmad.locator('.fa-hr-netv')).toHaveText('2,937.5 ج.م');
  await ahmad.locator('.fa-hr-recvbox').check();
  await expect(ahmad.locator('.fa-hr-paid')).toContainText('2,937.5');

  // محمود: an instalment advance of 1,200 at 400 a month, paid out on November's last day
  await mahmoud.locator('.fa-hr-pamount').fill('1200');
  await mahmoud.locator('.fa-hr-pinst').fill('400');
  await mahmoud.locator('.fa-hr-pinst').press('Enter');
  await expect(mahmoud.locator('.fa-hr-plancap')).toHaveText('سلفة بالتقسيط · متبقي 1,200');

  let d = await saved(page, (x) => (x.cashbook ?? []).length === 2);
  expect(d.cashbook).toEqual([
    {
      id: 14,
      date: '2026-11-30',
      kind: 'out',
      amount: 2937.5,
      cat: 'مرتبات',
      empId: 10,
      sal: '2026-11-01',
      note: 'مرتب نوفمبر ٢٠٢٦',
    },
    {
      id: 16,
      date: '2026-11-30',
      kind: 'out',
      amount: 1200,
      cat: 'سلف',
      empId: 11,
      planId: 15,
      note: 'سلفة بالتقسيط',
    },
  ]);

  // the cash box: both outflows, 2,937.5 + 1,200 = 4,137.5 out
  await openSection(page, 'الخزنة');
  await expect(page.locator('.fa-cmove').first()).toContainText('صرف: سلفة محمود - سلفة بالتقسيط');
  await expect(page.locator('.fa-cmove').nth(1)).toContainText('صرف: مرتب أحمد - مرتب نوفمبر ٢٠٢٦');
  await expect(page.locator('.fa-whot-all td').first()).toHaveText(neg('4,137.5'));

  // December: the section opens on the current month; محمود's instalment comes off his pay
  await openSection(page, 'العاملين');
  await expect(page.locator('.fa-hr-tab.on')).toHaveText('ديسمبر ٢٦');
  await expect(page.getByRole('button', { name: 'الشهر التالي ‹' })).toBeDisabled();
  await mahmoud.getByRole('button', { name: '+ خصم الشهر' }).click();
  await expect(mahmoud.locator('.fa-hr-c-inst')).toHaveText('قسط سلفة-400');
  await expect(mahmoud.locator('.fa-hr-c-rem')).toHaveText('متبقي السلفة800');
  await expect(mahmoud.locator('.fa-hr-netv')).toHaveText('2,000 ج.م'); // 2400 − 400
  // November's payroll does not take December's instalment
  await page.locator('.fa-hr-tab', { hasText: 'نوفمبر' }).click();
  await expect(mahmoud.locator('.fa-hr-netv')).toHaveText('2,400 ج.م');
  await expect(ahmad.locator('.fa-hr-recvbox')).toBeChecked();
  d = await saved(page, (x) => (x.advded ?? []).length === 1);
  expect(d.advded).toEqual([
    {
      id: 17,
      planId: 15,
      empId: 11,
      date: '2026-12-10',
      month: '2026-12',
      period: '2026-12-01',
      amount: 400,
    },
  ]);

  // the absence box belongs to the period shown: back in November it starts unticked again
  await expect(ahmad.locator('.fa-hr-netv')).toHaveText('3,037.5 ج.م');
  await page.locator('.fa-hr-absbox input').check();

  // the payroll sheet of November on A4 landscape: only the sheet reaches the paper
  await page.waitForFunction(() => document.fonts.status === 'loaded');
  await page.locator('.fa-hr-sheetcard').getByRole('button', { name: '🖨 طباعة' }).click();
  await page.waitForFunction(() => (window as unknown as { __faPrinted: number }).__faPrinted === 1);
  await page.emulateMedia({ media: 'print' });
  const table = await page.evaluate(() => {
    const t = document.querySelector<HTMLTableElement>('#fa-printroot .hr-sheet table')!;
    const tw = t.getBoundingClientRect().width;
    return {
      layout: getComputedStyle(t).tableLayout,
      cols: [...t.tHead!.rows[0].cells].map((c) => Math.round((c.getBoundingClientRect().width / tw) * 113)),
      rows: [...t.tBodies[0].rows].map((r) => [...r.cells].map((c) => c.textContent)),
      controls: document.querySelectorAll('#fa-printroot .no-print, #fa-printroot button').length,
      // its year in the same digits as its dates and amounts
      title: document.querySelector('#fa-printroot .fa-hr-sheettitle')?.textContent,
    };
  });
  expect(table).toEqual({
    title: 'كشف مرتبات نوفمبر 2026',
    layout: 'fixed',
    cols: [22, 13, 13, 13, 13, 13, 13, 13],
    rows: [
      ['أحمد', '3,000', '1', '0', '0', '37.5', '0', '2,937.5'],
      ['محمود', '2,400', '0', '0', '0', '0', '0', '2,400'],
    ],
    controls: 0,
  });
  const file = join(OUT, 'payroll-sheet.pdf');
  await page.pdf({ path: file, preferCSSPageSize: true, printBackground: true });
  execFileSync('pdftoppm', ['-r', '60', '-png', file, join(OUT, 'payroll-sheet')]);
  const info = execFileSync('pdfinfo', [file]).toString();
  const size = /Page size:\s+([\d.]+) x ([\d.]+)/.exec(info)!;
  expect([Math.round((+size[1] * 25.4) / 72), Math.round((+size[2] * 25.4) / 72)]).toEqual([297, 210]);
  const text = execFileSync('pdftotext', ['-layout', file, '-']).toString();
  expect(text).toContain('2,937.5');
  await page.emulateMedia({ media: 'screen' });
});
