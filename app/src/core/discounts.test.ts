import { describe, expect, it } from 'vitest';
import {
  applyMonthlyDiscounts,
  discountJob,
  FIX_WHY,
  monthBase,
  monthsBefore,
  repairCashInvoices,
} from './discounts';
import { emptyDoc, type Doc, type Rec } from './doc';
import { loadCorrections } from './shell';

// One unit line: `qty` pieces at `price` each.
const line = (qty: number, price: number) => ({ dens: 'مرتبة', u: 'قطعة', qty, price });
let nextInv = 100;
const inv = (custId: number, date: string, amount: number, extra: Record<string, unknown> = {}): Rec => ({
  id: nextInv++,
  no: nextInv,
  custId,
  date,
  lines: [line(1, amount)],
  down: 0,
  ...extra,
});
const doc = (extra: Record<string, unknown>): Doc => ({ ...emptyDoc(), next: 1000, ...extra });
const monthly = (id: number, disc: number, extra: Record<string, unknown> = {}): Rec => ({
  id,
  name: 'عميل ' + id,
  disc,
  dtype: 'month',
  dsince: '2026-12',
  ...extra,
});
const records = (d: Doc) => (d.mdisc as Rec[]).map((m) => [m.custId, m.month, m.base, m.pct, m.amount]);

describe('months before this one', () => {
  it.each([
    ['2027-01', ['2026-10', '2026-11', '2026-12']],
    ['2026-03', ['2025-12', '2026-01', '2026-02']],
    ['2026-12', ['2026-09', '2026-10', '2026-11']],
    ['nonsense', []],
  ])('%s', (m, want) => expect(monthsBefore(m, 3)).toEqual(want));
});

describe('monthly discounts', () => {
  it('credits 5% of December, less transport, on the first opening in January, dated that day', () => {
    const d = doc({
      customers: [monthly(1, 5)],
      invoices: [
        inv(1, '2026-12-03', 4000),
        // 6,000 of goods and 250 of transport: only the goods count
        inv(1, '2026-12-20', 6000, { transport: 250 }),
        inv(1, '2027-01-02', 9000), // this month: not yet
        inv(2, '2026-12-05', 7000), // another customer
      ],
    });
    const out = applyMonthlyDiscounts(d, '2027-01-04');
    // base 4,000 + 6,000 = 10,000; 5% = 500
    expect(out.mdisc).toEqual([
      {
        id: 1000,
        custId: 1,
        month: '2026-12',
        base: 10000,
        pct: 5,
        amount: 500,
        date: '2027-01-04',
        auto: true,
        seen: false,
      },
    ]);
    expect(out.next).toBe(1001);
    expect(applyMonthlyDiscounts(out, '2027-01-04')).toBe(out);
  });

  it('subtracts the returns of the month: 10,000 bought and 4,000 returned earn 5% of 6,000', () => {
    const d = doc({
      customers: [monthly(1, 5, { dsince: '2026-11' })],
      invoices: [inv(1, '2026-11-02', 10000)],
      rets: [
        { id: 50, kind: 'c', pid: 1, date: '2026-11-20', amount: 4000 },
        { id: 51, kind: 'c', pid: 1, date: '2026-10-20', amount: 900 }, // another month
        { id: 52, kind: 's', pid: 1, date: '2026-11-21', amount: 700 }, // a supplier's return
      ],
    });
    expect(monthBase(d, 1, '2026-11')).toBe(6000);
    expect(records(applyMonthlyDiscounts(d, '2026-12-01'))).toEqual([[1, '2026-11', 6000, 5, 300]]);
  });

  it('makes no record for a month whose purchases come to 0 or less', () => {
    const d = doc({
      customers: [monthly(1, 5, { dsince: '2026-10' })],
      invoices: [inv(1, '2026-11-02', 1000)],
      rets: [{ id: 50, kind: 'c', pid: 1, date: '2026-11-20', amount: 1500 }],
    });
    // October: no invoices; November: 1,000 − 1,500 returned
    expect(applyMonthlyDiscounts(d, '2026-12-01')).toBe(d);
  });

  it('never makes a month again once undone', () => {
    const d = doc({
      customers: [monthly(1, 5, { dsince: '2026-11' })],
      invoices: [inv(1, '2026-11-02', 1000)],
      mdisc: [
        {
          id: 9,
          custId: 1,
          month: '2026-11',
          base: 1000,
          pct: 5,
          amount: 50,
          auto: true,
          seen: true,
          void: true,
        },
      ],
    });
    expect(applyMonthlyDiscounts(d, '2026-12-15')).toBe(d);
  });

  it('after three months unopened makes the three missing months at once, oldest first', () => {
    const d = doc({
      customers: [monthly(1, 10, { dsince: '2026-12' }), monthly(2, 2, { dsince: '2026-12' })],
      invoices: [
        inv(1, '2026-12-10', 1000),
        inv(2, '2026-12-11', 2000),
        inv(1, '2027-01-10', 1500),
        inv(1, '2027-02-10', 1234),
        inv(2, '2027-02-11', 3000),
        inv(1, '2027-03-10', 800), // April's previous month is March
      ],
    });
    // opened in April: months 2027-01, 2027-02, 2027-03; December is too long ago
    expect(records(applyMonthlyDiscounts(d, '2027-04-02'))).toEqual([
      [1, '2027-01', 1500, 10, 150],
      [1, '2027-02', 1234, 10, 123], // 123.4 rounds to 123
      [2, '2027-02', 3000, 2, 60],
      [1, '2027-03', 800, 10, 80],
    ]);
  });

  it.each([
    ['archived', { arch: true }, '2026-12-10'],
    ['an invoice discount', { dtype: 'inv' }, '2026-12-10'],
    ['no kind (reads as an invoice discount)', { dtype: undefined }, '2026-12-10'],
    ['a discount of 0', { disc: 0 }, '2026-12-10'],
    ['a month before his dsince', { dsince: '2027-01' }, '2026-12-10'],
    ['no dsince, for October 2026', { dsince: undefined }, '2026-10-10'],
  ])('skips a customer with %s', (_, extra, date) => {
    const d = doc({ customers: [monthly(1, 5, extra)], invoices: [inv(1, date, 1000)] });
    expect(applyMonthlyDiscounts(d, '2027-01-05')).toBe(d);
  });

  it('sees a new or moved invoice of a month that had nothing to credit, and only such', () => {
    const d = doc({ customers: [monthly(1, 5)], invoices: [inv(2, '2026-12-02', 500)] });
    const other = { ...d, invoices: [...(d.invoices as Rec[]), inv(2, '2026-12-05', 700)] };
    const his = { ...other, invoices: [...(other.invoices as Rec[]), inv(1, '2026-12-06', 1000)] };
    const moved = {
      ...other,
      invoices: (other.invoices as Rec[]).map((i, k) => (k === 0 ? { ...i, custId: 1 } : i)),
    };
    const at = '2027-01-03';
    // another customer's invoices: still nothing to credit
    expect(applyMonthlyDiscounts(d, at)).toBe(d);
    expect(applyMonthlyDiscounts(other, at)).toBe(other);
    expect(records(applyMonthlyDiscounts(his, at))).toEqual([[1, '2026-12', 1000, 5, 50]]);
    expect(applyMonthlyDiscounts(other, at)).toBe(other);
    expect(records(applyMonthlyDiscounts(moved, at))).toEqual([[1, '2026-12', 500, 5, 25]]);
    // a deleted invoice, or another day, is looked at afresh
    expect(applyMonthlyDiscounts(other, at)).toBe(other);
    expect(
      records(applyMonthlyDiscounts({ ...his, invoices: (his.invoices as Rec[]).slice(1) }, at)),
    ).toEqual([[1, '2026-12', 1000, 5, 50]]);
  });

  it('without dsince counts from November 2026 on', () => {
    const d = doc({
      customers: [monthly(1, 5, { dsince: undefined })],
      invoices: [inv(1, '2026-10-10', 1000), inv(1, '2026-11-10', 2000)],
    });
    expect(records(applyMonthlyDiscounts(d, '2026-12-01'))).toEqual([[1, '2026-11', 2000, 5, 100]]);
  });
});

describe('cash-invoice repair', () => {
  // 1,000 of goods at 10%: total 900
  const cash = (down: number, extra: Record<string, unknown> = {}) =>
    inv(1, '2026-12-01', 1000, { cash: true, disc: 10, down, ...extra });

  it('repairs a cash invoice of 1,000 at 10% paid 1,000 to 900, once', () => {
    const bad = cash(1000);
    const d = doc({ invoices: [cash(900), bad] });
    const out = repairCashInvoices(d, '2027-01-04T08:00:00.000Z');
    expect((out.invoices as Rec[])[1].down).toBe(900);
    expect((out.invoices as Rec[])[0]).toBe((d.invoices as Rec[])[0]);
    expect(out.fixes).toEqual([
      {
        id: 1000,
        no: bad.no,
        from: 1000,
        to: 900,
        invId: bad.id,
        at: '2027-01-04T08:00:00.000Z',
        why: FIX_WHY,
        seen: false,
      },
    ]);
    expect(repairCashInvoices(out, 'later')).toBe(out);
  });

  it('sees a cash invoice edited into a wrong paid amount, and one edited out of it', () => {
    const good = cash(900);
    const d = doc({ invoices: [cash(900), good] });
    expect(repairCashInvoices(d, 'now')).toBe(d);
    const wrong = { ...d, invoices: [(d.invoices as Rec[])[0], { ...good, down: 1000 }] };
    expect((repairCashInvoices(wrong, 'now').fixes as Rec[]).map((f) => f.invId)).toEqual([good.id]);
    const mended = { ...wrong, invoices: [(d.invoices as Rec[])[0], { ...good, down: 900 }] };
    expect(repairCashInvoices(mended, 'now')).toBe(mended);
  });

  it('does not repair an invoice again that already has a repair record', () => {
    const bad = cash(1000);
    const d = doc({
      invoices: [bad],
      fixes: [{ id: 5, no: bad.no, from: 1000, to: 900, invId: bad.id, seen: true }],
    });
    expect(repairCashInvoices(d, 'now')).toBe(d);
  });

  it.each([
    ['paid its total', cash(900)],
    ['paid within 0.5 of its total', cash(900.4)],
    ['paid neither its total nor its undiscounted total', cash(950)],
    ['a credit sale', cash(1000, { cash: false })],
    ['no discount', cash(1000, { disc: 0 })],
  ])('leaves alone an invoice %s', (_, i) => {
    const d = doc({ invoices: [i] });
    expect(repairCashInvoices(d, 'now')).toBe(d);
  });

  it('repairs the paid amount within 0.5 of the undiscounted total', () => {
    const out = repairCashInvoices(doc({ invoices: [cash(999.6)] }), 'now');
    expect((out.fixes as Rec[])[0]).toMatchObject({ from: 999.6, to: 900 });
  });
});

describe('the job', () => {
  const d = doc({
    customers: [monthly(1, 5)],
    invoices: [inv(1, '2026-12-01', 1000, { cash: true, disc: 10, down: 1000 })],
  });
  it('repairs first, then credits the month on the repaired invoices', () => {
    const out = discountJob(d, '2027-01-02', 'now', true);
    // the repaired invoice is 900: 5% = 45
    expect(records(out)).toEqual([[1, '2026-12', 900, 5, 45]]);
    expect((out.fixes as Rec[])[0].id).toBe(1000);
    expect((out.mdisc as Rec[])[0].id).toBe(1001);
  });
  it('without the discount right still repairs, and makes no monthly discount', () => {
    const out = discountJob(d, '2027-01-02', 'now', false);
    expect(out.fixes).toHaveLength(1);
    expect(out.mdisc ?? []).toEqual([]);
  });
  it('is one correction of the load hook, and none once done', () => {
    const ctx = { today: '2027-01-02', now: 'now', discounts: true };
    const edit = loadCorrections(d, ctx);
    expect(edit).not.toBeNull();
    expect(loadCorrections(edit!(d), ctx)).toBeNull();
  });
});
