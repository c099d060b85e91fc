import { describe, expect, it } from 'vitest';
import { november } from '../../test/november';
import { cashMoves } from './cashbook';
import { aging, bucketOf, CARDS, dashboard, hiddenCards, salesmanOf, setCardShown } from './dashboard';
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
