import { describe, expect, it } from 'vitest';
import { emptyDoc, type Doc, type Rec } from './doc';
import { overdueCustomers, overdueSteps } from './overdue';

const TODAY = '2026-06-30';
const line = (price: number) => ({ dens: 'مرتبة', u: 'قطعة', qty: 1, price });
const sale = (id: number, date: string, amount: number, extra: Record<string, unknown> = {}): Rec => ({
  id,
  no: id,
  custId: 1,
  date,
  lines: [line(amount)],
  down: 0,
  ...extra,
});
const one = (extra: Record<string, unknown>, customer: Record<string, unknown> = {}): Doc => ({
  ...emptyDoc(),
  customers: [{ id: 1, name: 'حسن', ...customer }],
  ...extra,
});
const listed = (d: Doc, today = TODAY) =>
  overdueCustomers(d, today).map((r) => [r.balance, r.since, r.paid, r.days]);

describe('overdue customers', () => {
  it.each<[string, Doc, (string | number | boolean)[][]]>([
    ['owing 0.80 is not listed', one({}, { opening: 0.8 }), []],
    [
      'last receipt 8 days ago, still owing 100: 8 days',
      one({
        invoices: [sale(10, '2026-05-01', 600)],
        receipts: [{ id: 11, invId: 10, date: '2026-06-22', amount: 500 }],
      }),
      [[100, '2026-06-22', true, 8]],
    ],
    [
      'last receipt 7 days ago: not listed',
      one({
        invoices: [sale(10, '2026-05-01', 600)],
        receipts: [{ id: 11, invId: 10, date: '2026-06-23', amount: 500 }],
      }),
      [],
    ],
    [
      'paid everything 20 days ago and bought on credit 10 days ago: 10 days, from the sale',
      one({
        invoices: [sale(10, '2026-05-01', 600), sale(12, '2026-06-20', 300)],
        receipts: [{ id: 11, invId: 10, date: '2026-06-10', amount: 600 }],
      }),
      [[300, '2026-06-20', true, 10]],
    ],
    ['only an opening balance: not listed', one({}, { opening: 5000 }), []],
    [
      'never paid, one credit sale 30 days ago: 30 days, marked as a sale',
      one({ invoices: [sale(10, '2026-05-31', 700)] }),
      [[700, '2026-05-31', false, 30]],
    ],
    [
      'a down payment of a credit sale is a payment',
      one({ invoices: [sale(10, '2026-06-01', 700, { down: 200 })] }),
      [[500, '2026-06-01', true, 29]],
    ],
    [
      'a cash-book receipt is a payment; a statement credit too',
      one({
        invoices: [sale(10, '2026-05-01', 900)],
        cashbook: [{ id: 20, kind: 'in', custId: 1, date: '2026-06-02', amount: 100 }],
        xst: [{ id: 21, kind: 'customers', pid: 1, date: '2026-06-05', credit: 100, text: 'تسوية' }],
      }),
      [[700, '2026-06-05', true, 25]],
    ],
    [
      // owed 10,000 for 60 days, returned an item yesterday: the return lowers the balance, the days stay
      'a return is no payment',
      one({
        invoices: [sale(10, '2026-05-01', 10000)],
        xst: [{ id: 21, kind: 'customers', pid: 1, date: '2026-06-29', credit: 1500, ret: 20 }],
      }),
      [[8500, '2026-05-01', false, 60]],
    ],
    [
      // the same debtor buys for 200 in cash today: its down payment is its own price
      'a cash sale is no payment',
      one({ invoices: [sale(10, '2026-05-01', 10000), sale(11, TODAY, 200, { cash: true, down: 200 })] }),
      [[10000, '2026-05-01', false, 60]],
    ],
    [
      // a monthly discount lowers the balance but is not a payment
      'a monthly discount is no payment; a void one is not counted',
      one({
        invoices: [sale(10, '2026-05-01', 1000)],
        mdisc: [
          { id: 30, custId: 1, month: '2026-05', amount: 50, date: '2026-06-01' },
          { id: 31, custId: 1, month: '2026-04', amount: 70, date: '2026-06-01', void: true },
        ],
      }),
      [[950, '2026-05-01', false, 60]],
    ],
    [
      // opening 500 paid off on 1 June (balance 0), new debt from a sale on 10 June
      'a debt from the opening balance that was paid off starts again with the next sale',
      one(
        {
          invoices: [sale(10, '2026-06-10', 400)],
          cashbook: [{ id: 20, kind: 'in', custId: 1, date: '2026-06-01', amount: 500 }],
        },
        { opening: 500 },
      ),
      [[400, '2026-06-10', true, 20]],
    ],
    [
      // still owing from the opening balance: the debt's start is not a date, the last payment counts
      'owing from the opening balance with a payment 9 days ago: 9 days',
      one(
        { cashbook: [{ id: 20, kind: 'in', custId: 1, date: '2026-06-21', amount: 100 }] },
        { opening: 500 },
      ),
      [[400, '2026-06-21', true, 9]],
    ],
    [
      'an archived customer is not listed',
      one({ invoices: [sale(10, '2026-05-31', 700)] }, { arch: true }),
      [],
    ],
  ])('%s', (_, d, want) => expect(listed(d)).toEqual(want));

  it('counts calendar days across the spring clock change: 20 to 28 April is 8 days', () => {
    const d = one({
      invoices: [sale(10, '2026-04-01', 600)],
      receipts: [{ id: 11, invId: 10, date: '2026-04-20', amount: 100 }],
    });
    expect(listed(d, '2026-04-28')).toEqual([[500, '2026-04-20', true, 8]]);
  });

  it('lists the longest first', () => {
    const d: Doc = {
      ...emptyDoc(),
      customers: [
        { id: 1, name: 'أ' },
        { id: 2, name: 'ب' },
        { id: 3, name: 'ج' },
      ],
      invoices: [
        sale(10, '2026-06-10', 100, { custId: 1 }),
        sale(11, '2026-04-10', 100, { custId: 2 }),
        sale(12, '2026-05-10', 100, { custId: 3 }),
      ],
    };
    expect(overdueCustomers(d, TODAY).map((r) => [r.name, r.days])).toEqual([
      ['ب', 81],
      ['ج', 51],
      ['أ', 20],
    ]);
  });

  it('made in steps, the list is the one made at once', () => {
    // 300 customers, 6000 sales and a receipt on every third: some paid lately, most not
    const customers = Array.from({ length: 300 }, (_, k) => ({ id: k + 1, name: 'ع' + k }));
    const invoices = Array.from({ length: 6000 }, (_, k) =>
      sale(100 + k, '2026-0' + (1 + (k % 6)) + '-' + String(1 + (k % 28)).padStart(2, '0'), 50 + (k % 7), {
        custId: 1 + (k % 300),
      }),
    );
    const receipts = invoices
      .filter((_, k) => k % 3 === 0)
      .map((inv, k) => ({ id: 9000 + k, invId: inv.id, amount: 40, date: '2026-06-2' + (k % 10) }));
    const d: Doc = { ...emptyDoc(), customers, invoices, receipts };
    const steps = overdueSteps(d, TODAY);
    let pauses = 0;
    let r = steps.next();
    for (; !r.done; r = steps.next()) pauses++;
    expect(pauses).toBeGreaterThan(5);
    const copy: Doc = JSON.parse(JSON.stringify(d));
    expect(r.value.length).toBeGreaterThan(0);
    expect(r.value).toEqual(overdueCustomers(copy, TODAY));
  });
});
