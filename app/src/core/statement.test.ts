import { describe, expect, it } from 'vitest';
import { emptyDoc, type Doc, type Rec } from './doc';
import {
  balances,
  balancesReady,
  netBalance,
  prepareBalances,
  ownBalance,
  rowCells,
  statement,
  statementRows,
  type StRow,
} from './statement';

// A unit line: qty × price, no measures.
const line = (qty: number, price: number) => ({
  dens: 'مرتبة',
  qty,
  w: 0,
  l: 0,
  h: 0,
  price,
  disc: 0,
  u: 'قطعة',
});

/** Customer 1 (opening 500) and supplier 2 (opening 1000), linked; customer 3 with small dust. */
function fixture(): Doc {
  return {
    ...emptyDoc(),
    customers: [
      { id: 1, name: 'حسن', code: 1, opening: 500, link: 2 },
      { id: 3, name: 'منى', code: 2 },
    ],
    suppliers: [{ id: 2, name: 'حسن', opening: 1000, link: 1 }],
    invoices: [
      { id: 10, no: 1, custId: 1, date: '2026-01-05', lines: [line(2, 600)], down: 0 },
      {
        id: 11,
        no: 2,
        ser: 'f',
        custId: 1,
        date: '2026-01-10',
        lines: [line(1, 1200)],
        down: 1200,
        cash: true,
        note: ' تسليم ',
      },
      { id: 40, no: 3, custId: 3, date: '2026-01-02', lines: [line(1, 100)], down: 99.997 },
    ],
    receipts: [
      { id: 12, invId: 10, amount: 300, date: '2026-01-04' },
      { id: 20, invId: 10, amount: 200, date: '2026-02-01', pm: 'cheque', chq: '77' },
    ],
    xst: [
      {
        id: 13,
        kind: 'customers',
        pid: 1,
        date: '2026-01-20',
        text: 'مرتجع عميل رقم 1',
        debit: 0,
        credit: 150,
        ret: 9,
      },
      { id: 34, kind: 'suppliers', pid: 2, date: '2026-01-09', text: 'رصيد مستورد', debit: 50, credit: 0 },
      // another party's entry with the same pid but the other kind must not leak in
      { id: 35, kind: 'suppliers', pid: 1, date: '2026-01-09', text: 'غريب', debit: 999, credit: 0 },
    ],
    mdisc: [
      { id: 14, custId: 1, month: '2026-01', pct: 5, base: 1200, amount: 60, date: '2026-02-01', auto: true },
      { id: 15, custId: 1, month: '2025-12', pct: 5, base: 100, amount: 5, date: '2026-01-01', void: true },
    ],
    cashbook: [
      { id: 16, kind: 'in', custId: 1, amount: 100, date: '2026-01-25', note: 'تحت الحساب' },
      { id: 33, kind: 'out', suppId: 2, cat: 'مورد', amount: 100, date: '2026-01-08', note: '' },
    ],
    purchases: [
      {
        id: 30,
        suppId: 2,
        date: '2026-01-06',
        amount: 3450,
        paid: 3450,
        cash: true,
        no: 'A-7',
        items: [{ name: 'فوم' }, { name: 'اسفنج' }],
      },
      { id: 31, suppId: 2, date: '2026-01-06', amount: 800, note: 'مشتريات' },
    ],
    payouts: [{ id: 32, suppId: 2, amount: 500, date: '2026-01-07', pm: 'voda' }],
    next: 50,
  };
}

const TODAY = '2026-03-15';
const brief = (r: StRow) => [r.date, r.ord, r.text, r.debit, r.credit, Math.round(r.bal * 1000) / 1000];

describe('customer statement over the whole history', () => {
  it('orders every kind of movement by date then id, with the running balance', () => {
    const st = statement(fixture(), 'customers', 1, { today: TODAY });
    expect(st.rows.map(brief)).toEqual([
      ['2026-01-04', -1, 'رصيد افتتاحي', 500, 0, 500],
      ['2026-01-04', 12, 'دفعة على فاتورة 1', 0, 300, 200],
      ['2026-01-05', 10, 'فاتورة 1', 1200, 0, 1400],
      ['2026-01-10', 11, 'فاتورة فوم 2', 1200, 0, 2600],
      ['2026-01-10', 11.1, 'دفعة مقدمة فاتورة فوم 2', 0, 1200, 1400],
      ['2026-01-20', 13, 'مرتجع عميل رقم 1', 0, 150, 1250],
      ['2026-01-25', 16, 'قبض نقدية: تحت الحساب', 0, 100, 1150],
      ['2026-02-01', 14, 'خصم شهري 5% عن 2026-01', 0, 60, 1090],
      ['2026-02-01', 20, 'دفعة على فاتورة 1', 0, 200, 890],
    ]);
    expect(st.balance).toBe(890);
    expect(st.debit).toBe(2900);
    expect(st.credit).toBe(2010);
  });

  it('marks invoice rows with their number and trimmed note only', () => {
    const rows = statement(fixture(), 'customers', 1, { today: TODAY }).rows;
    expect(rows.filter((r) => r.no !== undefined).map((r) => [r.text, r.no, r.note])).toEqual([
      ['فاتورة 1', 1, undefined],
      ['فاتورة فوم 2', 2, 'تسليم'],
    ]);
  });

  it('names invoice rows after the renamed tabs', () => {
    const doc = { ...fixture(), stn: { f: 'فوم خاص', n: 'عادية' } };
    const texts = statement(doc, 'customers', 1, { today: TODAY }).rows.map((r) => r.text);
    expect(texts).toContain('فوم خاص 2');
    expect(texts).toContain('دفعة على عادية 1');
  });

  it.each<[string, Rec, [string, number, number][]]>([
    ['an opening balance alone is dated today', { id: 7, name: 'س', opening: 250 }, [[TODAY, 250, 0]]],
    [
      'a negative opening balance stays a negative debit',
      { id: 7, name: 'س', opening: -80 },
      [[TODAY, -80, 0]],
    ],
    ['no opening and no movements: no rows', { id: 7, name: 'س' }, []],
  ])('%s', (_n, cust, want) => {
    const doc = { ...emptyDoc(), customers: [cust] };
    expect(
      statement(doc, 'customers', 7, { today: TODAY }).rows.map((r) => [r.date, r.debit, r.credit]),
    ).toEqual(want);
  });

  it('a cash sale leaves the balance where it was', () => {
    const doc = { ...emptyDoc(), customers: [{ id: 1, name: 'س' }], invoices: [fixture().invoices[1]] };
    const st = statement(doc, 'customers', 1, { today: TODAY });
    expect(st.rows.map((r) => [r.debit, r.credit])).toEqual([
      [1200, 0],
      [0, 1200],
    ]);
    expect(st.balance).toBe(0);
  });
});

describe('statement over a date range', () => {
  it.each<[string, string, string, [string, string, number][], number, number, number]>([
    [
      'a middle period starts with the previous balance',
      '2026-01-10',
      '2026-01-31',
      [
        ['2026-01-10', 'رصيد سابق', 1400],
        ['2026-01-10', 'فاتورة فوم 2', 2600],
        ['2026-01-10', 'دفعة مقدمة فاتورة فوم 2', 1400],
        ['2026-01-20', 'مرتجع عميل رقم 1', 1250],
        ['2026-01-25', 'قبض نقدية: تحت الحساب', 1150],
      ],
      1200,
      1450,
      1150,
    ],
    [
      'a start after every movement shows only the previous balance',
      '2026-03-01',
      '',
      [['2026-03-01', 'رصيد سابق', 890]],
      0,
      0,
      890,
    ],
    [
      'an end date gives the balance at the end of the period',
      '',
      '2026-01-05',
      [
        ['2026-01-04', 'رصيد افتتاحي', 500],
        ['2026-01-04', 'دفعة على فاتورة 1', 200],
        ['2026-01-05', 'فاتورة 1', 1400],
      ],
      1700,
      300,
      1400,
    ],
    ['a range with nothing in it and nothing before', '2025-01-01', '2025-12-31', [], 0, 0, 0],
  ])('%s', (_n, from, to, want, debit, credit, balance) => {
    const st = statement(fixture(), 'customers', 1, { today: TODAY, from, to });
    expect(st.rows.map((r) => [r.date, r.text, r.bal])).toEqual(want);
    expect([st.debit, st.credit, st.balance]).toEqual([debit, credit, balance]);
  });

  it('a previous balance within 0.004 of zero gives no row and a balance of 0', () => {
    // invoice of 100 with a down payment of 99.997: 0.003 left before the range
    const st = statement(fixture(), 'customers', 3, { today: TODAY, from: '2026-02-01' });
    expect(st.rows).toEqual([]);
    expect(st.balance).toBe(0);
  });
});

describe('supplier statement', () => {
  it('shows purchases as debits and payments as credits', () => {
    const st = statement(fixture(), 'suppliers', 2, { today: TODAY });
    expect(st.rows.map(brief)).toEqual([
      ['2026-01-06', -1, 'رصيد افتتاحي', 1000, 0, 1000],
      ['2026-01-06', 30, 'فاتورة مورد A-7: فوم، اسفنج', 3450, 0, 4450],
      ['2026-01-06', 30.1, 'دفعة عند الاستلام', 0, 3450, 1000],
      ['2026-01-06', 31, 'مشتريات: مشتريات', 800, 0, 1800],
      ['2026-01-07', 32, 'سداد من الخزنة', 0, 500, 1300],
      ['2026-01-08', 33, 'سداد من الخزنة', 0, 100, 1200],
      ['2026-01-09', 34, 'رصيد مستورد', 50, 0, 1250],
    ]);
  });

  it('a purchase with items but no supplier number reads "فاتورة مورد: ..."', () => {
    const doc = {
      ...emptyDoc(),
      suppliers: [{ id: 2, name: 'م' }],
      purchases: [{ id: 5, suppId: 2, date: '2026-01-01', amount: 10, no: '  ', items: [{ name: 'غراء' }] }],
    };
    expect(statement(doc, 'suppliers', 2, { today: TODAY }).rows[0].text).toBe('فاتورة مورد: غراء');
  });
});

describe('linked parties', () => {
  it('merging mirrors the supplier side into the customer statement', () => {
    const doc = fixture();
    const rows = statementRows(doc, 'customers', 1, TODAY, true);
    const mirrored = rows.filter((r) => r.text.startsWith('مورد: '));
    expect(mirrored.map((r) => [r.text, r.debit, r.credit, r.no])).toEqual([
      ['مورد: رصيد افتتاحي', 0, 1000, undefined],
      ['مورد: فاتورة مورد A-7: فوم، اسفنج', 0, 3450, undefined],
      ['مورد: دفعة عند الاستلام', 3450, 0, undefined],
      ['مورد: مشتريات: مشتريات', 0, 800, undefined],
      ['مورد: سداد من الخزنة', 500, 0, undefined],
      ['مورد: سداد من الخزنة', 100, 0, undefined],
      ['مورد: رصيد مستورد', 0, 50, undefined],
    ]);
    // still in date order after the merge
    expect(rows.map((r) => r.date)).toEqual([...rows.map((r) => r.date)].sort());
    const st = statement(doc, 'customers', 1, { today: TODAY, merge: true });
    expect(st.balance).toBe(890 - 1250);
    expect(netBalance(doc, 'customers', doc.customers[0])).toBe(-360);
    expect(netBalance(doc, 'suppliers', doc.suppliers[0])).toBe(360);
  });

  it.each<[string, (d: Doc) => Doc, boolean]>([
    ['merging off', (d) => d, false],
    ['the linked supplier is gone', (d) => ({ ...d, suppliers: [] }), true],
    [
      'the customer is not linked',
      (d) => ({ ...d, customers: [{ ...d.customers[0], link: undefined }, d.customers[1]] }),
      true,
    ],
  ])('%s: the customer rows alone', (_n, change, merge) => {
    const doc = change(fixture());
    const st = statement(doc, 'customers', 1, { today: TODAY, merge });
    expect(st.rows.some((r) => r.text.startsWith('مورد: '))).toBe(false);
    expect(st.balance).toBe(890);
  });

  it('on the supplier statement the customer side is prefixed "عميل: "', () => {
    const rows = statementRows(fixture(), 'suppliers', 2, TODAY, true);
    expect(rows.find((r) => r.text === 'عميل: فاتورة 1')).toMatchObject({ debit: 0, credit: 1200 });
  });
});

/** The fixture with `n` more invoices, receipts and cash rows spread over customers 1 and 3 and supplier 2. */
function busy(n: number): Doc {
  const doc = fixture();
  for (let k = 0; k < n; k++) {
    const id = 1000 + k;
    doc.invoices.push({
      id,
      custId: k % 2 ? 1 : 3,
      date: '2026-02-01',
      lines: [line(1 + (k % 3), 10)],
      down: k % 5,
    });
    doc.receipts.push({ id, invId: id, amount: k % 4, date: '2026-02-02' });
    doc.cashbook.push({
      id,
      kind: k % 2 ? 'in' : 'out',
      custId: 1,
      suppId: 2,
      amount: 1,
      date: '2026-02-03',
    });
  }
  return doc;
}

/** The same document in new collections: nothing kept of it is found. */
const copy = (doc: Doc): Doc => JSON.parse(JSON.stringify(doc));

describe('registry balances made in steps', () => {
  it.each(['customers', 'suppliers'] as const)('%s: the same figures as made at once', (kind) => {
    const doc = busy(6000);
    let steps = 1;
    expect(balancesReady(doc, kind)).toBe(false);
    while (!prepareBalances(doc, kind, () => true)) steps++;
    expect(steps).toBeGreaterThan(2);
    expect(balancesReady(doc, kind)).toBe(true);
    expect(balances(doc, kind)).toEqual(balances(copy(doc), kind));
  });

  it('a job left halfway for an older document gives way to the new one', () => {
    const doc = busy(6000);
    expect(prepareBalances(doc, 'customers', () => true)).toBe(false);
    const next: Doc = { ...doc, mdisc: [...(doc.mdisc as Rec[]), { id: 999, custId: 1, amount: 40 }] };
    while (!prepareBalances(next, 'customers', () => true));
    expect(balancesReady(doc, 'customers')).toBe(false);
    expect(balances(next, 'customers').get(1)).toBe(balances(copy(doc), 'customers').get(1)! - 40);
  });

  it('balances asked halfway are finished at once', () => {
    const doc = busy(6000);
    expect(prepareBalances(doc, 'customers', () => true)).toBe(false);
    expect(balances(doc, 'customers')).toEqual(balances(copy(doc), 'customers'));
  });
});

describe('registry balances', () => {
  it('equal the last running balance of each statement, archived parties included', () => {
    const doc = fixture();
    doc.customers.push({ id: 41, name: 'قديم', arch: true, opening: 70 }, { id: 42, name: 'جديد' });
    const map = balances(doc, 'customers');
    expect(Object.fromEntries(map)).toEqual({ 1: 890, 3: expect.closeTo(0.003, 6), 41: 70, 42: 0 });
    expect(ownBalance(doc, 'suppliers', 2)).toBe(1250);
    expect(ownBalance(doc, 'suppliers', 999)).toBe(0);
  });

  it('equal the sum of each statement, odd records included', () => {
    const doc = fixture();
    const odd: Doc = {
      ...doc,
      customers: [...doc.customers, { id: 0, name: 'صفر' }, { id: 5, name: 'نص', opening: '١٠٠' }],
      invoices: [
        ...doc.invoices,
        // a party id and amounts stored as text, a receipt tied by a text id, fractions that do not add exactly
        { id: 50, custId: '5', date: '2026-01-03', lines: [line(3, 0.1), line(1, 0.7)], down: '0.3' },
        { id: 51, custId: 5, date: '2026-01-01', lines: [line(1, 0.2)], down: -4 },
        { id: 52, custId: '', lines: [line(1, 9)] },
        null as unknown as Rec,
      ],
      receipts: [...doc.receipts, { id: 53, invId: '50', amount: 0.1 }, { id: 54, invId: 51, amount: '0.2' }],
      cashbook: [
        ...doc.cashbook,
        { id: 55, kind: 'in', custId: 5, amount: 0.3 },
        { id: 56, kind: 'out', custId: 5 },
      ],
      xst: [...(doc.xst as Rec[]), { id: 57, kind: 'customers', pid: null, debit: 7, credit: 0.1 }],
    };
    for (const kind of ['customers', 'suppliers'] as const) {
      const map = balances(odd, kind);
      for (const p of odd[kind] as Rec[]) {
        const rows = statementRows(odd, kind, p.id, TODAY);
        const want = rows.reduce((b, r) => b + (r.debit - r.credit), 0);
        expect([kind, p.id, map.get(p.id)]).toEqual([kind, p.id, expect.closeTo(want, 9)]);
      }
    }
  });

  it('an edit of the parties alone does not read the money records again', () => {
    const doc = fixture();
    expect(ownBalance(doc, 'customers', 1)).toBe(890);
    // the invoices stay the same array, but reading any of them now throws
    const trapped = (r: Rec) =>
      new Proxy(r, {
        get(_t, p) {
          throw new Error('read ' + String(p));
        },
      });
    const invoices = doc.invoices as Rec[];
    const saved = invoices.slice();
    for (let i = 0; i < invoices.length; i++) invoices[i] = trapped(saved[i]);
    const renamed = {
      ...doc,
      customers: [{ ...doc.customers[0], name: 'حسن علي', opening: 400 }, doc.customers[1]],
    };
    expect(ownBalance(renamed, 'customers', 1)).toBe(790);
    invoices.splice(0, invoices.length, ...saved);
  });

  it('follow every change of the records they read', () => {
    const doc = fixture();
    expect(ownBalance(doc, 'customers', 1)).toBe(890);
    const steps: [string, Doc, number][] = [
      [
        'a new receipt',
        { ...doc, receipts: [...doc.receipts, { id: 60, invId: 11, amount: 40, date: '2026-03-01' }] },
        850,
      ],
      ['a new opening', { ...doc, customers: [{ ...doc.customers[0], opening: 0 }, doc.customers[1]] }, 390],
      ['an undone monthly discount', { ...doc, mdisc: [{ ...(doc.mdisc as Rec[])[0], void: true }] }, 950],
      ['a deleted return entry', { ...doc, xst: [] }, 1040],
      [
        'a cash-book receipt',
        {
          ...doc,
          cashbook: [...doc.cashbook, { id: 61, kind: 'in', custId: 1, amount: 10, date: '2026-03-01' }],
        },
        880,
      ],
      ['an unrelated setting', { ...doc, stn: { n: 'x' } }, 890],
    ];
    for (const [name, changed, want] of steps)
      expect([name, ownBalance(changed, 'customers', 1)]).toEqual([name, want]);
    expect(ownBalance(doc, 'customers', 1)).toBe(890);
  });
});

describe('statement cells', () => {
  it.each<[string, Partial<StRow>, { text: string; no: string }]>([
    [
      'an invoice row loses its number and gains its note',
      { text: 'فاتورة فوم 12', no: 12, note: 'تسليم' },
      { text: 'فاتورة فوم - تسليم', no: '12' },
    ],
    [
      'a renamed tab without the word keeps no note',
      { text: 'فوم 12', no: 12, note: 'تسليم' },
      { text: 'فوم', no: '12' },
    ],
    ['other rows stay as they are', { text: 'دفعة على فاتورة 12' }, { text: 'دفعة على فاتورة 12', no: '' }],
  ])('%s', (_n, r, want) => {
    expect(rowCells({ date: '', ord: 0, debit: 0, credit: 0, bal: 0, text: '', ...r })).toEqual(want);
  });
});
