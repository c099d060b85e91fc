import { describe, expect, it, vi } from 'vitest';
// @ts-expect-error plain JavaScript tool without type declarations
import { generate } from '../../../tools/gen.mjs';
import { november } from '../../test/november';
import { cashMoves } from './cashbook';
import { aging, bucketOf, CARDS, dashboard, hiddenCards, salesmanOf, setCardShown, top } from './dashboard';
import { balances } from './statement';
import { availableAll } from './stock';
import { emptyDoc, type Doc, type Rec } from './doc';
import { incomeStatement } from './income';

describe("the month's cards agree with the screens they come from", () => {
  const doc = november();
  const d = dashboard(doc, '2026-11-30');
  const inc = incomeStatement(doc, '2026-11-01', '2026-11-30');

  it.each([
    ['sales: net sales of the income statement', d.sales, inc.net, 1978],
    ['profit: its net profit', d.profit, inc.netProfit, -2250.75],
    ['expenses: its expenses, salaries due included', d.expenses, inc.totalExpenses, 3438.75],
    ['purchases less supplier returns', d.purchases, inc.purchases - inc.supplierReturns, 4700],
    ['cash: the cash book box, 1250 in − 3920 out', d.cash, cashMoves(doc).bal.at(-1)!, -2670],
  ])('%s', (_what, card, screen, worked) => {
    expect(card).toBeCloseTo(screen, 6);
    expect(card).toBeCloseTo(worked, 6);
  });

  it('counts the lines without a purchase price', () => expect(d.missing).toBe(1));

  it('gives six months, oldest first, this month as the income statement has it', () => {
    expect(d.months.map((m) => m.month)).toEqual([
      '2026-06',
      '2026-07',
      '2026-08',
      '2026-09',
      '2026-10',
      '2026-11',
    ]);
    expect(d.months[4]).toEqual({ month: '2026-10', sales: 0, purchases: 99 });
    expect(d.months[5].sales).toBeCloseTo(1978, 6);
    expect(d.months[5].purchases).toBe(4700);
  });

  it('lists the biggest invoices and sales by item, a delivery note by its width and a return off its item', () => {
    expect(d.top.map((t) => t.total)).toEqual([1947, 500, 408]);
    // 1200 − the returned 600; the delivery note 3 × 1.6 × 85 = 408, never 0
    expect(d.byType).toEqual([
      { name: 'سوبر', value: 600 },
      { name: 'مخدة', value: 600 },
      { name: 'بدون', value: 500 },
      { name: 'عرض', value: 408 },
    ]);
    // without tax: 1620 + 100 + 408 + 500 − 600
    expect(d.salesmen).toEqual([{ name: '—', value: 2028 }]);
    expect(d.topPur).toEqual([{ no: '—', name: 'الأمل', date: '2026-11-03', amount: 5000 }]);
  });
});

describe('the figures the old formulas got wrong', () => {
  const base = (over: Partial<Doc>): Doc => ({
    ...emptyDoc(),
    types: [{ id: 1, name: 'لوح', buy: 7000, unit: 'قطعة' }],
    customers: [{ id: 2, name: 'حسن' }],
    suppliers: [{ id: 3, name: 'الأمل' }],
    next: 100,
    ...over,
  });

  it('profit: VAT is no revenue and a supplier payment no expense (3,000, not −2,600)', () => {
    // 10,000 after discount + 1,400 VAT, cost 7,000; the supplier paid 7,000 from the cash book
    const doc = base({
      invoices: [
        {
          id: 10,
          custId: 2,
          date: '2026-11-10',
          vat: true,
          lines: [{ dens: 'لوح', u: 'قطعة', qty: 1, price: 10000 }],
        },
      ],
      cashbook: [{ id: 11, date: '2026-11-11', kind: 'out', amount: 7000, cat: 'مورد', suppId: 3 }],
    });
    const d = dashboard(doc, '2026-11-30');
    expect(d.sales).toBe(10000);
    expect(d.profit).toBe(3000);
    expect(d.expenses).toBe(0);
  });

  it('cash: down payments of credit sales and purchases paid on receipt count (−2,950, not 0)', () => {
    const doc = base({
      invoices: [
        {
          id: 10,
          custId: 2,
          date: '2026-11-10',
          down: 500,
          lines: [{ dens: 'لوح', u: 'قطعة', qty: 1, price: 1000 }],
        },
      ],
      purchases: [{ id: 11, suppId: 3, date: '2026-11-10', amount: 3450, paid: 3450 }],
    });
    expect(dashboard(doc, '2026-11-10').cash).toBe(-2950);
    expect(dashboard(doc, '2026-11-10').collected).toBe(500);
  });

  it('debt: a prepaid customer is shown apart, not netted (10,000 and 3,000, not 7,000)', () => {
    const doc = base({
      customers: [
        { id: 2, name: 'حسن', opening: 10000 },
        { id: 4, name: 'سامي', opening: -3000 },
      ],
      suppliers: [{ id: 3, name: 'الأمل', opening: 2500 }],
    });
    const d = dashboard(doc, '2026-11-10');
    expect([d.custDebt, d.custCredit, d.suppDebt, d.suppCredit]).toEqual([10000, 3000, 2500, 0]);
  });

  it('stock value: the available quantity after counts and sales × purchase price', () => {
    // counted 10 pieces at id 5; 2 sold after the count, 1 sold before it does not count
    const doc = base({
      types: [{ id: 1, name: 'لوح', buy: 100, unit: 'قطعة', qty: 10, qid: 5 }],
      invoices: [
        { id: 3, custId: 2, date: '2026-11-01', lines: [{ dens: 'لوح', u: 'قطعة', qty: 1, price: 150 }] },
        { id: 10, custId: 2, date: '2026-11-02', lines: [{ dens: 'لوح', u: 'قطعة', qty: 2, price: 150 }] },
      ],
    });
    const d = dashboard(doc, '2026-11-10');
    expect(d.stockValue).toBe(800);
    expect(d.stock).toEqual([{ name: 'لوح', qty: 8, unit: 'قطعة', value: 800 }]);
  });
});

describe('ageing of credit invoices', () => {
  it.each([
    [0, 0],
    [30, 0],
    [31, 1],
    [60, 1],
    [61, 2],
    [90, 2],
    [91, 3],
  ])('%i days fall in bucket %i', (days, b) => expect(bucketOf(days)).toBe(b));

  const inv = (id: number, date: unknown, over: object = {}) =>
    ({ id, custId: 1, date, lines: [{ dens: 'x', u: 'قطعة', qty: 1, price: 1000 }], ...over }) as Rec;
  const doc: Doc = {
    ...emptyDoc(),
    invoices: [
      inv(1, '2026-03-16'), // 45 days before 2026-04-30: "31 - 60"
      inv(2, '2026-04-24'), // across the clock change of 2026-04-24: 6 days
      inv(3, '2026-04-01', { down: 400 }), // 600 open
      inv(4, '2026-04-01', { cash: true }), // cash sale: never aged
      inv(5, '2026-04-01', { down: 1000 }), // paid
      inv(6, 'أمس'), // unreadable date: apart
      inv(7, '2026-01-01'), // paid by a receipt
    ],
    receipts: [{ id: 8, invId: 7, amount: 1000, date: '2026-02-01' }],
  };

  it('buckets open amounts by calendar days and keeps unreadable dates apart', () => {
    expect(aging(doc, '2026-04-30')).toEqual({
      buckets: [1600, 1000, 0, 0],
      counts: [2, 1, 0, 0],
      total: 3600,
      count: 4,
      undated: { count: 1, amount: 1000 },
    });
  });
});

describe('the salesman a return comes off', () => {
  const invs = [
    { id: 1, date: '2026-11-01', by: 'منى' },
    { id: 2, date: '2026-11-10', by: 'سامي', eby: 'هالة' },
  ] as Rec[];
  it.each([
    ['the last sale on or before the return, its last editor first', '2026-11-12', 'هالة'],
    ['an earlier sale when the later one is after the return', '2026-11-05', 'منى'],
    ['the latest sale when all are after the return', '2026-10-01', 'هالة'],
  ])('%s', (_w, date, who) => expect(salesmanOf(invs, date)).toBe(who));
  it('"—" without sales', () => expect(salesmanOf([], '2026-11-01')).toBe('—'));
});

describe('card switches', () => {
  it('switch a card off and on, touching nothing but the setting', () => {
    const doc: Doc = { ...emptyDoc(), dash: { hidden: ['top'], other: 1 } };
    const off = setCardShown('aging', false)(doc);
    expect(off.dash).toEqual({ hidden: ['top', 'aging'], other: 1 });
    expect(off.customers).toBe(doc.customers);
    expect([...hiddenCards(setCardShown('top', true)(off))]).toEqual(['aging']);
    expect(CARDS).toHaveLength(14);
  });
});

describe('after edits the figures equal those worked out afresh', async () => {
  // A second copy of the modules, with caches of its own, works each document out from nothing;
  // this copy follows the edits one after the other as the screen does.
  vi.resetModules();
  const fresh = {
    dash: (await import('./dashboard')).dashboard,
    balances: (await import('./statement')).balances,
    available: (await import('./stock')).availableAll,
  };
  const today = '2025-05-29';
  const start: Doc = generate(7, 'small');
  // a count in the middle of the sales: sales before it no longer move that type's stock
  const mid = start.invoices[300].id;
  start.types = start.types.map((t, i) => (i % 3 ? t : { ...t, qty: 50, qid: mid }));
  const at = (doc: Doc, i: number, over: object) => ({
    ...doc,
    invoices: doc.invoices.map((inv, k) => (k === i ? { ...inv, ...over } : inv)),
  });
  const line = start.invoices.at(-1)!.lines;
  const edits: [string, (d: Doc) => Doc][] = [
    ['the last invoice gets a discount', (d) => at(d, d.invoices.length - 1, { disc: 5 })],
    [
      'a line of an invoice after the count doubles',
      (d) =>
        at(d, 400, { lines: [...(d.invoices[400].lines as Rec[]), ...(d.invoices[400].lines as Rec[])] }),
    ],
    ['an invoice before the count changes', (d) => at(d, 10, { lines: line, down: 0 })],
    ['an invoice moves to this month', (d) => at(d, 50, { date: today })],
    [
      'an invoice is added today',
      (d) => ({
        ...d,
        invoices: [...d.invoices, { ...d.invoices[5], id: 99001, no: 'x', date: today, lines: line }],
      }),
    ],
    ['an invoice is removed', (d) => ({ ...d, invoices: d.invoices.filter((_, k) => k !== 200) })],
    [
      'a receipt is paid on an open invoice',
      (d) => ({
        ...d,
        receipts: [
          ...d.receipts,
          { id: 99002, invId: d.invoices.find((i) => !i.cash)!.id, date: today, amount: 123 },
        ],
      }),
    ],
    [
      'two invoices far apart change in one save',
      (d) => at(at(d, 3, { disc: 7 }), d.invoices.length - 2, { transport: 40 }),
    ],
  ];
  const round = (v: unknown) =>
    JSON.parse(JSON.stringify(v, (_k, x) => (typeof x === 'number' ? Math.round(x * 1e6) / 1e6 : x)));
  let doc = start;
  dashboard(doc, today);
  it.each(edits)('%s', (_what, edit) => {
    doc = edit(doc);
    const copy = structuredClone(doc);
    expect(round(dashboard(doc, today))).toEqual(round(fresh.dash(copy, today)));
    expect(round([...balances(doc, 'customers')])).toEqual(round([...fresh.balances(copy, 'customers')]));
    expect([...availableAll(doc)]).toEqual([...fresh.available(copy)]);
  });

  it('the cash card is the cash book’s last running balance', () => {
    expect(dashboard(doc, today).cash).toBeCloseTo(cashMoves(doc).bal.at(-1)!, 6);
  });
});

describe('the largest of a list', () => {
  it.each([
    [[3, 9, 1, 9, 5], 3, [9, 9, 5]],
    [[1, 2], 5, [2, 1]],
    [[], 3, []],
    [[4, 4, 4, 4], 2, [4, 4]],
  ])('%j, %i of them', (list, n, want) => expect(top(list, n, (x) => x)).toEqual(want));

  it('keeps equal ones in list order', () => {
    const list = [
      { k: 'a', v: 1 },
      { k: 'b', v: 2 },
      { k: 'c', v: 2 },
      { k: 'd', v: 2 },
    ];
    expect(top(list, 2, (x) => x.v).map((x) => x.k)).toEqual(['b', 'c']);
  });
});
