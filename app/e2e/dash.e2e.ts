// The owner's dashboard in Chromium: the tab first in the row, this month's cards from the same
// figures as the income statement and the cash box, the two charts drawn as SVG, a card switched off
// in settings, and a supplier number that looks like markup shown as text.
import { expect, test } from '@playwright/test';
import { open, openSection } from './fixtures';

const two = (n: number) => String(n).padStart(2, '0');
const now = new Date();
const TODAY = now.getFullYear() + '-' + two(now.getMonth() + 1) + '-' + two(now.getDate());
const FIRST = TODAY.slice(0, 8) + '01';
const ago = (days: number) => {
  const d = new Date(now.getFullYear(), now.getMonth(), now.getDate() - days, 12);
  return d.getFullYear() + '-' + two(d.getMonth() + 1) + '-' + two(d.getDate());
};
const money = (text: string) => '\u2066' + text + '\u00a0ج.م\u2069';

const doc = {
  types: [
    { id: 1, name: 'لوح', buy: 7000, unit: 'قطعة' },
    { id: 2, name: 'مخدة', buy: 40, unit: 'قطعة', qty: 30, qid: 0 },
  ],
  customers: [
    { id: 3, name: 'حسن', code: 1 },
    { id: 4, name: 'سامي', code: 2, opening: -3000 },
  ],
  suppliers: [{ id: 5, name: 'الأمل' }],
  invoices: [
    // this month: 10,000 + 14 % VAT = 11,400 on credit, cost 7,000
    {
      id: 10,
      no: 1,
      custId: 3,
      date: FIRST,
      vat: true,
      by: 'منى',
      lines: [{ dens: 'لوح', u: 'قطعة', qty: 1, price: 10000 }],
    },
    // 45 days ago, on credit, 1,000 open: "31 - 60 يوم"
    { id: 11, no: 2, custId: 3, date: ago(45), lines: [{ dens: 'مخدة', u: 'قطعة', qty: 10, price: 100 }] },
  ],
  receipts: [],
  // the supplier's own number is text, never markup
  purchases: [
    { id: 12, suppId: 5, date: FIRST, amount: 3450, paid: 3450, no: '<img src=x onerror=alert(1)>' },
  ],
  payouts: [],
  // 7,000 paid to the supplier is no expense
  cashbook: [{ id: 13, date: FIRST, kind: 'out', amount: 7000, cat: 'مورد', suppId: 5 }],
  next: 100,
  bk: { last: new Date().toISOString() },
  entry: { skip: true },
};

test('the owner opens the dashboard: cards, charts, a switched-off card, text never markup', async ({
  page,
}) => {
  const dialogs: string[] = [];
  page.on('dialog', (d) => {
    dialogs.push(d.message());
    void d.dismiss();
  });
  await open(page, doc);
  const tabs = page.locator('.fa-tabrow .fa-tabs button');
  await expect(tabs.first()).toHaveText('ملخص الأداء');
  await tabs.first().click();
  const panel = page.locator('#fa-dash-panel');
  const fig = (id: string) => panel.locator(`[data-card="${id}"] .fa-dsh-fig`);
  // sales without VAT 10,000; profit 10,000 − 7,000 = 3,000; the supplier payment is no expense
  await expect(fig('sales')).toHaveText(money('10,000'));
  await expect(fig('profit')).toHaveText(money('3,000'));
  await expect(fig('expenses')).toHaveText(money('0'));
  // the box: 3,450 paid on receipt and 7,000 to the supplier
  await expect(fig('cash')).toHaveText(money('-10,450'));
  // 30 pillows counted, 10 sold after: 20 × 40 = 800
  await expect(fig('invValue')).toHaveText(money('800'));
  await expect(fig('purchases')).toHaveText(money('3,450'));

  await expect(panel.locator('[data-card="topPur"] td').first()).toHaveText('<img src=x onerror=alert(1)>');
  await expect(panel.locator('[data-card="topPur"] img')).toHaveCount(0);

  // six months of paired bars and a ring of one item
  await expect(panel.locator('[data-card="months"] svg .fa-dsh-month')).toHaveCount(6);
  await expect(panel.locator('[data-card="byType"] svg circle')).toHaveCount(2);
  await expect(panel.locator('[data-card="byType"] .fa-dsh-legend li')).toHaveText([/لوح/]);

  // debt: 11,400 + 1,000 owed; سامي's 3,000 paid ahead stands apart
  await expect(panel.locator('[data-card="debts"] b').first()).toHaveText(money('12,400'));
  // and the supplier, paid 7,000 over his 3,450 (settled on receipt), owes the factory 7,000
  await expect(panel.locator('[data-card="debts"] small')).toHaveText([
    'رصيد دائن للعملاء (مدفوع مقدم): ' + money('3,000'),
    'رصيد لنا عند الموردين: ' + money('7,000'),
  ]);
  await expect(panel.locator('[data-card="aging"] .fa-dsh-hbar').nth(1)).toContainText(money('1,000'));
  await page.waitForFunction(() => document.fonts.status === 'loaded');
  await page.screenshot({
    path: process.env.SHOT_OUT ? process.env.SHOT_OUT + '/dash.png' : undefined,
    fullPage: true,
  });

  // another tab hides the panel; the settings switch takes a card off
  await openSection(page, 'الإعدادات');
  await expect(panel).toHaveCount(0);
  await page.locator('.fa-subnav').getByText('بطاقات لوحة التحكم', { exact: true }).click();
  await page.locator('.fa-dsh-switches label[data-card="aging"] input').uncheck();
  await tabs.first().click();
  await expect(fig('sales')).toHaveText(money('10,000'));
  await expect(panel.locator('[data-card="aging"]')).toHaveCount(0);
  // the fourth grid held only the ageing: no empty grid is left
  await expect(panel.locator('.fa-dsh-g4')).toHaveCount(0);
  expect(dialogs).toEqual([]);
});

// The local backend signs everybody in as the owner; here it answers another role for the user,
// as the real backend does for the owner's staff.
for (const role of ['accountant', 'viewer']) {
  test(`a user signed in as ${role} never sees the dashboard's tab or panel`, async ({ page }) => {
    await page.addInitScript((role) => {
      const wrap =
        (inner: typeof fetch): typeof fetch =>
        async (input, init) => {
          const res = await inner(input, init);
          const url = typeof input === 'string' ? input : input instanceof URL ? input.href : input.url;
          if (!url.includes('app_roles')) return res;
          const rows = (await res.json()) as object[];
          return new Response(JSON.stringify(rows.map((r) => ({ ...r, role }))), {
            status: res.status,
            headers: { 'Content-Type': 'application/json' },
          });
        };
      let inner = window.fetch;
      // the local backend puts its own network function in place: the role answer wraps that one
      Object.defineProperty(window, 'fetch', {
        configurable: true,
        get: () => wrap(inner),
        set: (f: typeof fetch) => {
          inner = f;
        },
      });
    }, role);
    await open(page, doc);
    const tabs = page.locator('.fa-tabrow .fa-tabs button');
    await expect(tabs.first()).toHaveText('العملاء');
    await expect(page.locator('#fd-tab')).toHaveCount(0);
    // every tab the user has, one after the other: the panel never shows
    const labels = await tabs.allTextContents();
    expect(labels).not.toContain('ملخص الأداء');
    for (const label of labels) {
      await openSection(page, label);
      await expect(page.locator('.sec-w').first()).toBeVisible();
      await expect(page.locator('#fa-dash-panel')).toHaveCount(0);
    }
  });
}
