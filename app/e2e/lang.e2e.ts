import { expect, test, type Page, type TestInfo } from '@playwright/test';
import { open, openSection, openSubTab } from './fixtures';

// The English interface in Chromium: on every main tab, the customers' and suppliers' sub-tabs, the
// invoice editor, a statement and every settings sub-tab (the users screen in local mode among
// them), the language button turns the page to English with no Arabic letter left outside the
// document's own names and values, and back to the very Arabic page it was. A screenshot of each
// English screen goes to the test's output folder.

const two = (n: number) => String(n).padStart(2, '0');
const now = new Date();
const TODAY = now.getFullYear() + '-' + two(now.getMonth() + 1) + '-' + two(now.getDate());
const FIRST = TODAY.slice(0, 8) + '01';

const DOC = {
  next: 100,
  bk: { last: new Date().toISOString() },
  whos: ['محمد', 'أحمد'],
  // the foam and sponge invoice tabs shown, the sponge one renamed by the factory (kept as typed)
  stabs: { f: true, s: true },
  stn: { s: 'فاتورة المراتب' },
  customers: [
    { id: 1, name: 'معرض الأمل', code: 7, tier: 3, opening: 1000, phone: '01001234567' },
    { id: 2, name: 'محمود حسن', code: 8, tier: 1, limit: 5000 },
  ],
  suppliers: [{ id: 3, name: 'مصنع النور', opening: 400 }],
  types: [
    { id: 10, name: 'فوم 16', code: 11, price: 2300, buy: 1500 },
    { id: 11, name: 'مرتبة سوست', code: 12, price: 1850, unit: 'قطعة', qty: 12, qid: 0 },
  ],
  invoices: [
    {
      id: 20,
      no: 2001,
      custId: 1,
      date: FIRST,
      cash: false,
      lines: [{ dens: 'مرتبة سوست', u: 'قطعة', qty: 4, w: 0, l: 0, h: 0, price: 1850, disc: 0 }],
      disc: 0,
      vat: true,
      transport: 100,
      down: 1000,
      note: 'تسليم بكرة',
    },
    {
      id: 21,
      no: 2002,
      custId: 2,
      date: TODAY,
      cash: true,
      lines: [{ dens: 'فوم 16', qty: 2, w: 160, l: 200, h: 20, price: 2300, disc: 5 }],
      disc: 0,
      vat: false,
      transport: 0,
      down: 0,
      note: '',
    },
  ],
  receipts: [{ id: 30, custId: 1, date: TODAY, amount: 500, pm: 'cheque', chq: '7781', who: 'محمد' }],
  purchases: [{ id: 31, suppId: 3, date: FIRST, amount: 3450, paid: 1000, no: 'A-17' }],
  payouts: [{ id: 32, suppId: 3, date: TODAY, amount: 700 }],
  cashbook: [{ id: 33, date: TODAY, kind: 'out', amount: 250, note: 'كهربا المصنع' }],
  employees: [{ id: 40, name: 'كريم سعيد', title: 'عامل مكنة', salary: 4000, hired: '2025-01-01' }],
};

/** Every text of the document that holds Arabic: the names and values the interface shows as they are. */
function documentTexts(v: unknown, out = new Set<string>()): string[] {
  if (typeof v === 'string') {
    if (/[\u0600-\u06ff]/.test(v)) out.add(v.trim());
  } else if (v && typeof v === 'object') for (const x of Object.values(v)) documentTexts(x, out);
  return [...out].sort((a, b) => b.length - a.length);
}
// the factory's name, as the local backend's configuration gives it, is the factory's own too
const OWN_TEXTS = documentTexts({ DOC, name: 'الفارنو لمستلزمات المراتب' });

/**
 * Arabic shown in English on purpose; the scan takes these out as it takes the document's texts out,
 * so anything else that shows Arabic fails. The import's hints name what a file's sheets and cells
 * must carry: the sheets are known by their Arabic names (the templates carry them), and the cash
 * and statement rows' type words are read as written in the file.
 */
const STILL_ARABIC = [
  'العملاء, الموردين, الأصناف, الخزنة, كشف حساب',
  '(قبض or صرف)',
  '«وارد» and «منصرف»',
  '(عميل or مورد,',
];
const OWN = [...OWN_TEXTS, ...STILL_ARABIC].sort((a, b) => b.length - a.length);

/** Sub-tabs whose screen is a printed form (the invoice's design): they follow the printed language. */
const PRINTED = new Set(['settings-invoice']);

/**
 * The shown texts, titles, placeholders and accessible labels that still hold an Arabic letter once
 * the document's own texts are taken out. Not scanned: scripts and styles, what is not drawn, the
 * language button (it names Arabic in Arabic), and the typeface samples (they show both scripts).
 */
async function arabicLeft(page: Page): Promise<string[]> {
  return page.evaluate((own) => {
    const AR = /[\u0600-\u06ff]/;
    const SKIP = 'script, style, noscript, #fa-langbtn, .fnt-sample';
    const left = new Set<string>();
    const check = (text: string, where: string) => {
      if (!AR.test(text)) return;
      let rest = text;
      for (const o of own) rest = rest.split(o).join(' ');
      if (AR.test(rest)) left.add(where + text.trim());
    };
    const seen = (el: Element) => !el.closest(SKIP) && el.checkVisibility();
    const walk = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (let n = walk.nextNode(); n; n = walk.nextNode()) {
      const el = n.parentElement;
      if (el && seen(el)) check(n.nodeValue ?? '', '');
    }
    for (const el of Array.from(document.body.querySelectorAll('[title], [placeholder], [aria-label]'))) {
      if (!seen(el)) continue;
      for (const a of ['title', 'placeholder', 'aria-label'])
        if (el.hasAttribute(a)) check(el.getAttribute(a) ?? '', '[' + a + '] ');
    }
    return [...left];
  }, OWN);
}

/** The working screen as drawn, without the clock (it moves on its own). */
async function shellHtml(page: Page): Promise<string> {
  return page.locator('main.app-shell').evaluate((el) => {
    const copy = el.cloneNode(true) as HTMLElement;
    copy.querySelectorAll('.tb-clock, .tb-date').forEach((c) => (c.textContent = ''));
    // a style set in English and taken off again leaves an empty attribute: the same drawing
    copy.querySelectorAll('[style=""]').forEach((c) => c.removeAttribute('style'));
    // the statement's print copy fits its heading's size once it is measured, whenever that is
    copy.querySelectorAll('.fa-stcap').forEach((c) => c.remove());
    return copy.outerHTML;
  });
}

/** The working screen once two looks 400 ms apart agree (a chunk of its own may still be drawing). */
async function settledHtml(page: Page): Promise<string> {
  let last = '';
  await expect
    .poll(
      async () => {
        const now = await shellHtml(page);
        const same = now === last;
        last = now;
        return same;
      },
      { intervals: [400], timeout: 20_000 },
    )
    .toBe(true);
  return last;
}

const langBtn = (page: Page) => page.locator('#fa-langbtn').first();

/**
 * Turns the screen shown to English and back: returns the Arabic left in English (as
 * "screen: text"), and expects the page after switching back to equal the Arabic one.
 */
async function roundTrip(page: Page, info: TestInfo, name: string): Promise<string[]> {
  // The local edition writes its owner's name over the header's fallback name every 700 ms: the
  // Arabic page is taken once that has happened, or a busy machine compares two moments of it.
  await expect(page.locator('.tb-name')).toHaveText('الفارنو لمستلزمات المراتب');
  const arabic = await settledHtml(page);
  await langBtn(page).click();
  await expect(page.locator('html')).toHaveAttribute('dir', 'ltr');
  await expect(langBtn(page)).toHaveText('عربي');
  await page.screenshot({ path: info.outputPath(name + '.png'), fullPage: true });
  const left = PRINTED.has(name) ? [] : (await arabicLeft(page)).map((t) => name + ': ' + t);
  // nothing shown keeps a right-to-left direction of its own (dates in a badge would read backwards)
  const rtl = await page
    .locator('[dir="rtl"]:visible')
    .evaluateAll((els) => els.map((e) => e.className || e.tagName));
  left.push(...rtl.map((c) => name + ': right to left: ' + c));
  await langBtn(page).click();
  await expect(page.locator('html')).toHaveAttribute('dir', 'rtl');
  const back = await settledHtml(page);
  let at = 0;
  while (at < back.length && back[at] === arabic[at]) at++;
  expect
    .soft(back.slice(Math.max(0, at - 200), at + 200), name + ' after switching back')
    .toBe(arabic.slice(Math.max(0, at - 200), at + 200));
  return left;
}

test('every main tab reads English with no Arabic outside the document, and back', async ({ page }, info) => {
  await open(page, DOC);
  await expect(page.locator('.fa-topbar')).toBeVisible();
  const tabs = page.locator('.fa-tabrow .fa-tabs button');
  const count = await tabs.count();
  expect(count).toBeGreaterThanOrEqual(10); // the dashboard and the nine sections
  const left: string[] = [];
  for (let i = 0; i < count; i++) {
    await tabs.nth(i).click();
    await expect(tabs.nth(i)).toHaveClass(/\bon\b/);
    // a section that loads as a chunk of its own is drawn before it is compared
    await page.waitForFunction(() => !document.querySelector('.fa-secarea .sec-w:empty'));
    left.push(...(await roundTrip(page, info, 'tab-' + i)));
  }
  expect(left).toEqual([]);
});

test('the parties sub-tabs, the invoice editor and a statement read English, and back', async ({
  page,
}, info) => {
  await open(page, DOC);
  const left: string[] = [];
  for (const section of ['العملاء', 'الموردين']) {
    await openSection(page, section);
    const keys = await page
      .locator('.fa-subnav button[data-tab]')
      .evaluateAll((bs) => bs.map((b) => (b as HTMLElement).dataset.tab!));
    for (const key of keys) {
      await openSubTab(page, key);
      left.push(...(await roundTrip(page, info, section + '-' + key)));
    }
  }
  await openSection(page, 'العملاء');
  await openSubTab(page, 'stmt');
  await page.locator('.fa-st-party').fill('معرض');
  await page.locator('.fa-st-pick .fa-sugi').first().click();
  await expect(page.locator('.fa-st-card')).toBeVisible();
  left.push(...(await roundTrip(page, info, 'statement')));
  expect(left).toEqual([]);
});

test('every settings sub-tab reads English, the users screen in local mode too, and back', async ({
  page,
}, info) => {
  await open(page, DOC, 'الإعدادات');
  const keys = await page
    .locator('.fa-subnav button[data-tab]')
    .evaluateAll((bs) => bs.map((b) => (b as HTMLElement).dataset.tab!));
  expect(keys).toContain('users');
  const left: string[] = [];
  for (const key of keys) {
    await openSubTab(page, key);
    await expect(page.locator('.fa-settings .fa-card').first()).toBeVisible(); // chunks of their own load
    await page.waitForTimeout(300);
    left.push(...(await roundTrip(page, info, 'settings-' + key)));
  }
  expect(left).toEqual([]);
});
