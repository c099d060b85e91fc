// The language of printed documents with the interface in English: by default an invoice, a
// statement, a pay slip and the income statement print in English, left to right; with the toolbar's
// "Always print in Arabic" they print in Arabic, right to left, while the screen around them stays
// English. Names the user typed stay as typed in both. PRINT_OUT=<folder> keeps the PDFs and their
// PNGs to look at.
import { expect, test, type Page } from '@playwright/test';
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { open as openWith, openSection, outputFolder } from './fixtures';

const outDir = outputFolder('PRINT_OUT', 'fa-printlang-');

const factory = {
  next: 200,
  bk: { last: new Date().toISOString() },
  entry: { skip: true },
  brand: { name: 'مصنع الفارنو للإسفنج', sub: 'خامات وشاسيهات واسفنج وفوم' },
  customers: [{ id: 1, name: 'مؤسسة النور', code: 7, phone: '01001234567' }],
  invoices: [
    {
      id: 100,
      no: 1125,
      ser: 'f',
      custId: 1,
      date: '2026-11-14',
      cash: false,
      lines: [
        { dens: 'فوم 25', qty: 4, w: 90, l: 190, h: 15, price: 3200 },
        { dens: 'مخدة فايبر', qty: 25, w: 0, l: 0, h: 0, price: 85, u: 'قطعة' },
      ],
      disc: 0,
      vat: false,
      transport: 150,
      prev: 0,
      down: 1000,
      note: 'تسليم المخزن الرئيسي',
    },
  ],
  cashbook: [
    { id: 101, kind: 'in', custId: 1, date: '2026-11-20', amount: 2000, note: '' },
    { id: 102, kind: 'out', date: '2026-11-21', amount: 300, cat: 'كهرباء ومياه' },
    { id: 103, kind: 'out', date: '2026-11-22', amount: 500, cat: 'سلف', empId: 40 },
  ],
  employees: [{ id: 40, name: 'كريم سعيد', title: 'عامل مكنة', salary: 4000, hired: '2025-01-01' }],
  suppliers: [{ id: 5, name: 'الأمل للكيماويات', code: 3 }],
  purchases: [{ id: 104, suppId: 5, no: '77', date: '2026-11-10', amount: 1800, paid: 800, cash: false }],
};

/** Opens the customers section in English; the browser's print is stubbed. */
async function open(page: Page): Promise<void> {
  await page.addInitScript(() => {
    if (!sessionStorage.getItem('lang-set')) {
      localStorage.setItem('fa-lang', 'en');
      sessionStorage.setItem('lang-set', '1');
    }
    const w = window as unknown as { __faPrinted: number };
    w.__faPrinted = 0;
    window.print = () => {
      w.__faPrinted++;
      window.dispatchEvent(new Event('beforeprint'));
    };
  });
  await openWith(page, factory, 'Customers');
}

/** Picks the printed language in the toolbar, as a user does. */
async function printIn(page: Page, choice: 'ui' | 'ar'): Promise<void> {
  await page.locator('select.fa-prlang').selectOption(choice);
}

async function pressPrint(page: Page, where: string, name = '🖨 Print'): Promise<void> {
  await page.locator(where).getByRole('button', { name, exact: true }).click();
  await page.waitForFunction(() => (window as unknown as { __faPrinted: number }).__faPrinted === 1);
  await page.emulateMedia({ media: 'print' });
}

/** The root's language and direction, and its printed text (controls left out) with blanks squeezed. */
async function root(page: Page, id: string) {
  return page.evaluate((id) => {
    const r = document.getElementById(id)!;
    const copy = r.cloneNode(true) as HTMLElement;
    copy.querySelectorAll('.no-print, .fa-btn').forEach((e) => e.remove());
    return { lang: r.lang, dir: r.dir, text: (copy.textContent || '').replace(/\s+/g, ' ') };
  }, id);
}

function pdf(page: Page, name: string): Promise<Buffer> {
  return page
    .pdf({ path: join(outDir(), name + '.pdf'), preferCSSPageSize: true, printBackground: true })
    .then((b) => {
      execFileSync('pdftoppm', ['-r', '60', '-png', join(outDir(), name + '.pdf'), join(outDir(), name)]);
      return b;
    });
}

async function openInvoice(page: Page): Promise<void> {
  await page.locator('.fa-subnav button[data-tab="list"]').click();
  await page.locator('.fa-filters .fa-q').fill('1125');
  await page.locator('table.fa-reptb tbody tr').first().click();
  await expect(page.locator('.fa-inv .fa-sheet')).toBeVisible();
  await page.waitForFunction(() => document.fonts.status === 'loaded');
}

test.describe('an invoice printed with the interface in English', () => {
  test('follows the interface by default: English, left to right, the names as typed', async ({ page }) => {
    await open(page);
    await openInvoice(page);
    await pressPrint(page, '.fa-inv');
    const r = await root(page, 'fa-printroot');
    expect([r.lang, r.dir]).toEqual(['en', 'ltr']);
    for (const t of [
      'Bill to Mr.',
      'Foam invoice',
      'No. 1125',
      'Sale type',
      'Credit',
      '85 / Piece',
      'Account total',
    ])
      expect(r.text).toContain(t);
    // the user's names and note, and the figures: 4×0.9×1.9×0.15×3200 = 3,283 + 25×85 = 2,125 → 5,408;
    // + 150 transport − 1,000 down = 4,558
    for (const t of ['مؤسسة النور', 'فوم 25', 'تسليم المخزن الرئيسي', '5,408', '4,558 EGP'])
      expect(r.text).toContain(t);
    expect(r.text).not.toContain('المطلوب من السيد');
    await pdf(page, 'invoice-en');
  });

  test('with "Always print in Arabic": Arabic, right to left, on screen and on paper', async ({ page }) => {
    await open(page);
    await printIn(page, 'ar');
    await openInvoice(page);
    // the sheet on screen is the printed one; the screen around it stays English
    await expect(page.locator('.fa-inv .fa-sheet')).toHaveAttribute('dir', 'rtl');
    await expect(page.locator('.fa-subnav button[data-tab="list"]')).toHaveText('Previous invoices');
    await pressPrint(page, '.fa-inv');
    const r = await root(page, 'fa-printroot');
    expect([r.lang, r.dir]).toEqual(['ar', 'rtl']);
    for (const t of [
      'المطلوب من السيد',
      'فاتورة فوم',
      'رقم 1125',
      'نوع البيع',
      '85 / قطعة',
      'إجمالي الحساب',
      '4,558 ج.م',
    ])
      expect(r.text).toContain(t);
    expect(r.text).not.toContain('Bill to');
    expect(await page.evaluate(() => localStorage.getItem('fa-print-lang'))).toBe('ar');
    await pdf(page, 'invoice-ar');

    // back to following the interface: the shown sheet turns English at once
    await page.emulateMedia({ media: 'screen' });
    await page.evaluate(() => window.dispatchEvent(new Event('afterprint')));
    await printIn(page, 'ui');
    await expect(page.locator('.fa-inv .fa-sheet')).toHaveAttribute('dir', 'ltr');
    await expect(page.locator('.fa-inv .fa-sheet')).toContainText('Bill to Mr.');
  });
});

test.describe('a statement printed with the interface in English', () => {
  for (const [choice, lang, dir, texts] of [
    ['ui', 'en', 'ltr', ['Account statement 7 - مؤسسة النور', 'Current balance', 'Debit', 'Foam invoice']],
    ['ar', 'ar', 'rtl', ['كشف حساب 7 - مؤسسة النور', 'الرصيد الحالي', 'مدين', 'فاتورة فوم']],
  ] as const) {
    test(`prints in ${lang} with the choice "${choice}"`, async ({ page }) => {
      await open(page);
      await printIn(page, choice);
      await page.locator('.fa-subnav button[data-tab="stmt"]').click();
      await page.getByPlaceholder('Customer code').fill('7');
      await expect(page.locator('.fa-st-card .fa-stcap')).toHaveAttribute('dir', dir);
      await page.waitForFunction(() => document.fonts.status === 'loaded');
      await pressPrint(page, '.fa-st-actions');
      const r = await root(page, 'fa-stmtroot');
      expect([r.lang, r.dir]).toEqual([lang, dir]);
      for (const t of texts) expect(r.text).toContain(t);
      // 4,558 owed after the invoice, 2,000 received
      expect(r.text).toContain('2,558');
      await pdf(page, 'statement-' + lang);
    });
  }
});

test.describe('a pay slip printed with the interface in English', () => {
  // November 2026: 4,000 salary less the 500 advance paid from the cash box on the 22nd
  for (const [choice, lang, dir, texts, not] of [
    [
      'ui',
      'en',
      'ltr',
      ['Pay slip', 'November 2026', 'Absent days', 'Advances', 'Salary', '3,500 EGP'],
      'مفردات',
    ],
    [
      'ar',
      'ar',
      'rtl',
      ['مفردات مرتب', 'نوفمبر 2026', 'أيام الغياب', 'السلف', 'المرتب', '3,500 ج.م'],
      'Pay slip',
    ],
  ] as const) {
    test(`prints in ${lang} with the choice "${choice}", its controls in English`, async ({ page }) => {
      await page.clock.setFixedTime(new Date(2026, 10, 25, 12));
      await open(page);
      await printIn(page, choice);
      await openSection(page, 'Employees');
      const slip = page.locator('.fa-hr-slip').first();
      await expect(slip).toHaveAttribute('dir', dir);
      // the slip's controls never print and stay in the interface's language
      await expect(slip.locator('.fa-hr-tools')).toHaveAttribute('dir', 'ltr');
      await expect(slip.locator('.fa-hr-advbtn')).toHaveText('+ Advance');
      await page.waitForFunction(() => document.fonts.status === 'loaded');
      await pressPrint(page, '.fa-hr-slip');
      const r = await root(page, 'fa-printroot');
      expect([r.lang, r.dir]).toEqual([lang, dir]);
      for (const t of [...texts, 'كريم سعيد']) expect(r.text).toContain(t);
      expect(r.text).not.toContain(not);
      await pdf(page, 'payslip-' + lang);
    });
  }
});

test.describe('the income statement printed with the interface in English', () => {
  // November 2026: net sales 5,408 of lines + 150 transport = 5,558 (no purchase prices: gross profit
  // the same); expenses: electricity and water 300 and the salary due up to the 25th
  for (const [choice, lang, dir, texts, not] of [
    ['ui', 'en', 'ltr', ['Income statement', 'Net sales', 'Revenue (1 invoices)', 'Total expenses'], 'صافي'],
    [
      'ar',
      'ar',
      'rtl',
      ['قائمة الدخل', 'صافي المبيعات', 'الإيرادات (1 فاتورة)', 'إجمالي المصروفات'],
      'Net sales',
    ],
  ] as const) {
    test(`prints in ${lang} with the choice "${choice}"`, async ({ page }) => {
      await page.clock.setFixedTime(new Date(2026, 10, 25, 12));
      await open(page);
      await printIn(page, choice);
      await openSection(page, 'Income statement');
      const sheet = page.locator('.fa-is-sheet');
      await expect(sheet).toHaveAttribute('dir', dir);
      // the controls around the sheet stay English
      await expect(page.locator('.fa-is-ctl [data-preset="month"]')).toHaveText('This month');
      await page.waitForFunction(() => document.fonts.status === 'loaded');
      await pressPrint(page, '.fa-is-actions', '🖨 Print the statement');
      const r = await root(page, 'fa-printroot');
      expect([r.lang, r.dir]).toEqual([lang, dir]);
      for (const t of [...texts, '5,558', '300']) expect(r.text).toContain(t);
      expect(r.text).not.toContain(not);
      await pdf(page, 'income-' + lang);
    });
  }
});

test.describe('the printed lists with the interface in English', () => {
  // the customers' invoice list and the suppliers' purchase list, each with every filtered row
  for (const [section, row] of [
    ['Customers', 'مؤسسة النور'],
    ['Suppliers', 'الأمل للكيماويات'],
  ] as const)
    for (const [choice, lang, dir, texts, not] of [
      ['ui', 'en', 'ltr', ['Previous invoices', 'Remaining', 'Credit', 'Total (1 invoices)'], 'الفواتير'],
      ['ar', 'ar', 'rtl', ['الفواتير السابقة', 'المتبقي', 'آجل', 'الإجمالي (1 فاتورة)'], 'Previous'],
    ] as const)
      test(`${section}: prints in ${lang} with the choice "${choice}"`, async ({ page }) => {
        await open(page);
        await printIn(page, choice);
        await openSection(page, section);
        await page.locator('.fa-subnav button[data-tab="list"]').click();
        await expect(page.locator('table.fa-reptb tbody tr')).toHaveCount(1);
        // the list on screen stays in the interface's language
        await expect(page.locator('.fa-replist .fa-rep-title')).toHaveText('Previous invoices');
        await pressPrint(page, '.fa-filters', '🖨 Print the list');
        const r = await root(page, 'fa-printroot');
        expect(r.lang).toBe(lang);
        const card = await page.evaluate(() => {
          const c = document.querySelector<HTMLElement>('#fa-printroot .fa-replist')!;
          return [c.lang, c.dir];
        });
        expect(card).toEqual([lang, dir]);
        for (const t of [...texts, row]) expect(r.text).toContain(t);
        expect(r.text).not.toContain(not);
      });
});
