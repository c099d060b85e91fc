import { describe, expect, it } from 'vitest';
import { november, VOL } from '../../test/november';
import { type Doc, type Rec } from './doc';
import {
  fmtFigure,
  incomeStatement,
  invoiceProfit,
  margin,
  presetRange,
  reportRange,
  returnCost,
  shareOf,
  typesByName,
} from './income';

describe('the income statement of a month', () => {
  const doc = november();
  const buy = incomeStatement(doc, '2026-11-01', '2026-11-30', 'buy');
  const pur = incomeStatement(doc, '2026-11-01', '2026-11-30', 'purchases');

  it.each([
    ['invoices (the one on the last day in, the day after and the undated out)', buy.count, 3],
    ['gross sales H = 1800 + 408 + 500', buy.gross, 2708],
    ['invoice discounts H − A', buy.discounts, 180],
    ['transport', buy.transport, 100],
    ['tax, in a note only', buy.tax, 226.8],
    ['monthly discounts (the void one left out)', buy.monthly, 50],
    ['customer returns', buy.returns, 600],
    ['net sales 2528 + 100 − 50 − 600', buy.net, 1978],
    ['estimated cost 800 + 400 + 240', buy.cost, 1440],
    ['lines without a purchase price', buy.missing, 1],
    ['cost of the returned piece by its volume 0.2 × 2000', buy.returnCost, 400],
    ['cost of sales by purchase price 1440 − 400', buy.costOfSales, 1040],
    ['gross profit 1978 − 1040', buy.grossProfit, 938],
    ['salaries due 3000 + 37.5 − 18.75', buy.salaries, 3018.75],
    ['employees counted (the paused one not)', buy.employees, 1],
    ['total expenses 150 + 200 + 70 + 3018.75', buy.totalExpenses, 3438.75],
    ["other income (not the customer's payment)", buy.other, 250],
    ['net profit 938 − 3438.75 + 250', buy.netProfit, -2250.75],
    ['purchases (the one of October out)', pur.purchases, 5000],
    ['supplier returns', pur.supplierReturns, 300],
    ['cost of sales by purchases 5000 − 300', pur.costOfSales, 4700],
    ['net profit by purchases 1978 − 4700 − 3438.75 + 250', pur.netProfit, -5910.75],
  ])('%s', (_what, got, want) => {
    expect(got).toBeCloseTo(want, 6);
  });

  it('lists the cash expenses by category in the cash book order; supplier payments, advances and salary payments are none', () => {
    expect(buy.expenses).toEqual([
      { cat: 'نقل', amount: 150 },
      { cat: 'كهرباء ومياه', amount: 200 },
      { cat: 'أخرى', amount: 70 },
    ]);
  });

  it('shows figures as the statement does, with shares of net sales', () => {
    expect(fmtFigure(buy.netProfit)).toBe('(2,250.75)');
    expect(fmtFigure(0.004)).toBe('0');
    expect(fmtFigure(-0.004)).toBe('0');
    expect(shareOf(buy.grossProfit, buy.net)).toBe('47.4%');
    expect(shareOf(-buy.discounts, buy.net)).toBe('9.1%');
    expect(margin(buy)).toBe('-113.8');
  });

  it('leaves the shares and the margin empty without net sales', () => {
    const none = incomeStatement(doc, '2027-01-01', '2027-01-31');
    expect(none.net).toBe(0);
    expect(shareOf(100, none.net)).toBe('');
    expect(margin(none)).toBeNull();
    expect(none.expenses).toEqual([]);
  });

  it('never holds the purchases basis below 0', () => {
    const d: Doc = { ...doc, rets: [{ id: 22, kind: 's', date: '2026-11-26', amount: 9000, items: [] }] };
    expect(incomeStatement(d, '2026-11-01', '2026-11-30', 'purchases').costOfSales).toBe(0);
  });

  it("lets returns of earlier sales take their cost back without wiping the period's other sales", () => {
    // a return in December of three pieces sold in November: 0.6 m³ × 2000 = 1200 back; December
    // sold one pillow for 9,999 at a cost of 40
    const d: Doc = {
      ...doc,
      rets: [
        { id: 23, kind: 'c', date: '2026-12-01', amount: 1800, items: [{ name: 'سوبر', qty: 3, ...VOL }] },
      ],
    };
    const dec = incomeStatement(d, '2026-12-01', '2026-12-31');
    expect(dec.returnCost).toBeCloseTo(1200, 6);
    expect(dec.costOfSales).toBeCloseTo(40 - 1200, 6);
    // the pillow's profit stays; the return lowers gross profit by its margin only: −1800 + 1200
    expect(dec.grossProfit).toBeCloseTo(9999 - 40 - 1800 + 1200, 6);
  });
});

describe('invoice profit', () => {
  const types = typesByName(november());
  const inv = (over: object) => ({ id: 1, date: '2026-11-01', ...over }) as Rec;
  it.each([
    // revenue (1200 + 600) × 0.9 = 1620, cost 1200
    [
      'a 10 % invoice discount lowers every line before the cost',
      november().invoices[0],
      1620,
      1200,
      420,
      25.9259,
      0,
    ],
    // a width line of a delivery note is priced by its width: 408, never 0
    ['a delivery note by its template', november().invoices[1], 408, 240, 168, 41.1765, 0],
    [
      'a line without a purchase price is left out of both',
      inv({
        lines: [
          { dens: 'مخدة', u: 'قطعة', qty: 2, price: 30 },
          { dens: 'بدون', u: 'قطعة', qty: 1, price: 500 },
        ],
      }),
      60,
      80,
      -20,
      -33.3333,
      1,
    ],
    [
      'nothing sold for',
      inv({ lines: [{ dens: 'مخدة', u: 'قطعة', qty: 2, price: 0 }] }),
      0,
      80,
      -80,
      null,
      0,
    ],
  ])('%s', (_what, invoice, revenue, cost, profit, pct, missing) => {
    const p = invoiceProfit(invoice as Rec, types)!;
    expect(p.revenue).toBeCloseTo(revenue, 6);
    expect(p.cost).toBeCloseTo(cost, 6);
    expect(p.profit).toBeCloseTo(profit, 6);
    if (pct === null) expect(p.pct).toBeNull();
    else expect(p.pct).toBeCloseTo(pct, 3);
    expect(p.missing).toBe(missing);
  });

  it('gives no figure when every line misses a purchase price', () => {
    expect(invoiceProfit(november().invoices[2], types)).toBeNull();
    expect(invoiceProfit(inv({ lines: [] }), types)).toBeNull();
  });

  it('costs returned pieces by their measures, and a row without measures by its count', () => {
    const ret = (items: object[]) => ({ id: 1, kind: 'c', items }) as Rec;
    expect(returnCost(ret([{ name: 'سوبر', qty: 10, ...VOL }]), types)).toBeCloseTo(4000, 6); // 2 m³ × 2000
    expect(returnCost(ret([{ name: 'عرض', qty: 2, w: 160, m: 2 }]), types)).toBeCloseTo(160, 6); // 3.2 m × 50
    expect(returnCost(ret([{ name: 'مخدة', qty: 3 }]), types)).toBe(120);
    expect(
      returnCost(
        ret([
          { name: 'بدون', qty: 3 },
          { name: 'غائب', qty: 1 },
        ]),
        types,
      ),
    ).toBe(0);
  });
});

describe('the range of the report', () => {
  it.each([
    ['month', '2026-12-16', '2026-12-01', '2026-12-16'],
    ['last', '2026-12-16', '2026-11-01', '2026-11-30'],
    ['last', '2026-01-10', '2025-12-01', '2025-12-31'],
    ['last', '2024-03-31', '2024-02-01', '2024-02-29'],
    ['year', '2026-12-16', '2026-01-01', '2026-12-16'],
  ] as const)('preset %s on %s', (p, today, from, to) => {
    expect(presetRange(p, today)).toEqual({ from, to });
  });

  it('falls back to the preset for a cleared or unreadable box', () => {
    expect(reportRange('', '2026-12-10', 'month', '2026-12-16')).toEqual({
      from: '2026-12-01',
      to: '2026-12-10',
    });
    expect(reportRange('2026-02-30', '', 'last', '2026-12-16')).toEqual({
      from: '2026-11-01',
      to: '2026-11-30',
    });
    expect(reportRange('2026-06-01', '2026-06-30', 'year', '2026-12-16')).toEqual({
      from: '2026-06-01',
      to: '2026-06-30',
    });
  });
});
