import { describe, expect, it } from 'vitest';
import { emptyDoc, type Doc, type Rec } from './doc';
import {
  buildMoves,
  cashBox,
  cashMoves,
  prepareMoves,
  warmSearch,
  deleteCash,
  editedRow,
  filterMoves,
  formOf,
  moveAt,
  NO_CASH_FILTER,
  saveCash,
  spacedAmount,
  type CashFilter,
  type CashView,
  type MoveList,
  type CashForm,
} from './cashbook';
import { NO_PAY } from './payment';
import { ownBalance } from './statement';

const WHOS = ['سامي', 'هالة'];

/** The whole list as a page would show it, oldest first. */
const all = (list: MoveList) => Array.from({ length: list.length }, (_, i) => moveAt(list, i));

/** One record of each money kind, plus a payroll salary row without payment details. */
function fixture(): Doc {
  return {
    ...emptyDoc(),
    whos: WHOS,
    customers: [{ id: 1, name: 'حسن', code: 1 }],
    suppliers: [{ id: 2, name: 'الأمل' }],
    employees: [{ id: 3, name: 'كريم' }],
    // a cash sale: its down payment is its total (2 × 600 = 1,200), taken by سامي
    invoices: [
      { id: 10, no: 7, ser: 'f', custId: 1, date: '2026-03-01', down: 1200, who: 'سامي', items: [] },
    ],
    receipts: [{ id: 11, invId: 10, amount: 300, date: '2026-03-02', pm: 'voda', who: 'هالة' }],
    purchases: [{ id: 12, suppId: 2, amount: 900, paid: 400, date: '2026-03-02', pm: 'insta', who: 'سامي' }],
    payouts: [{ id: 13, suppId: 2, amount: 100, date: '2026-03-03', who: 'غائب' }],
    cashbook: [
      {
        id: 14,
        kind: 'in',
        amount: 500,
        date: '2026-03-03',
        custId: 1,
        note: 'دفعة',
        pm: 'cheque',
        who: 'هالة',
      },
      { id: 15, kind: 'out', amount: 250, date: '2026-03-04', cat: 'مرتبات', empId: 3, sal: '2026-02-21' },
      { id: 16, kind: 'out', amount: 50, date: '2026-03-01', cat: 'سلف' },
    ],
    next: 17,
  };
}

describe('the movement list', () => {
  it('holds every money record with its text, oldest first by date then id, with running balances', () => {
    const rows = all(cashMoves(fixture())).map((m) => [m.key, m.date, m.value, m.text, m.bal]);
    expect(rows).toEqual([
      // same date: ids decide, whatever the kind
      ['d10', '2026-03-01', 1200, 'دفعة مقدمة فاتورة فوم 7', 1200],
      ['c16', '2026-03-01', -50, 'صرف: سلفة سلف', 1150],
      ['r11', '2026-03-02', 300, 'قبض على فاتورة 7', 1450],
      ['u12', '2026-03-02', -400, 'دفعة عند استلام فاتورة مورد الأمل', 1050],
      ['p13', '2026-03-03', -100, 'سداد للمورد الأمل', 950],
      ['c14', '2026-03-03', 500, 'قبض من حسن - دفعة', 1450],
      ['c15', '2026-03-04', -250, 'صرف: مرتب كريم', 1200],
    ]);
  });

  it('names the category or the source when there is no party, and a gone invoice by nothing', () => {
    const doc: Doc = {
      ...emptyDoc(),
      receipts: [{ id: 1, invId: 99, amount: 5, date: '2026-01-01' }],
      cashbook: [
        { id: 2, kind: 'in', amount: 5, date: '2026-01-01', from: 'استيراد من إكسيل' },
        { id: 3, kind: 'out', amount: 5, date: '2026-01-01', cat: 'نقل', note: 'عربية' },
        { id: 4, kind: 'out', amount: 5, date: '2026-01-01', cat: 'مورد', suppId: 2 },
        { id: 5, kind: 'out', amount: 5, date: '2026-01-01' },
      ],
    };
    expect(all(cashMoves(doc)).map((m) => m.text)).toEqual([
      'قبض على فاتورة ',
      'قبض من استيراد من إكسيل',
      'صرف: نقل - عربية',
      'صرف: سداد للمورد ',
      'صرف: أخرى',
    ]);
  });

  it('is built again when a money collection changes, and kept otherwise', () => {
    const doc = fixture();
    const a = cashMoves(doc);
    expect(cashMoves({ ...doc, themes: {} })).toBe(a);
    expect(cashMoves({ ...doc, payouts: [] })).not.toBe(a);
  });

  it('orders many movements of a day by id and days as texts, whatever the collections', () => {
    // 36 rows of one day and 4 of another written newest id first (a busy day and a quiet one), days
    // out of order across collections, a row without a date ("" sorts first) and a date-time text
    const doc: Doc = {
      ...emptyDoc(),
      receipts: [
        { id: 900, amount: 1, date: '2026-05-02' },
        { id: 5, amount: 1, date: '2026-05-01T10:00' },
      ],
      payouts: [{ id: 7, amount: 1 }],
      cashbook: Array.from({ length: 40 }, (_, k) => ({
        id: 100 - k,
        kind: 'in',
        amount: 1,
        date: k < 36 ? '2026-05-01' : '2026-04-30',
      })),
    };
    const got = all(cashMoves(doc)).map((m) => [m.date, m.id]);
    const want = [...got].sort((a, b) =>
      a[0] < b[0] ? -1 : a[0] > b[0] ? 1 : (a[1] as number) - (b[1] as number),
    );
    expect(got).toEqual(want);
    expect(got[0]).toEqual(['', 7]);
    expect(got.slice(-2)).toEqual([
      ['2026-05-01T10:00', 5],
      ['2026-05-02', 900],
    ]);
    // the running balance follows that order: 42 movements of 1 in, one of 1 out
    expect(moveAt(cashMoves(doc), 41).bal).toBe(40);
  });
});

/** The list's columns and texts (search texts made) and the box: what a patched list must equal. */
function columns(list: MoveList) {
  warmSearch(list, 0, list.length);
  return {
    rows: all(list).map((m, i) => ({
      ...m,
      rec: list.rec[i],
      hay: list.hay[i],
      bal: Math.round(m.bal * 100),
    })),
    box: cashBox(list, WHOS),
  };
}

describe('the movement list after a change', () => {
  const set = (key: string, f: (l: Rec[]) => Rec[]) => (d: Doc) => ({ ...d, [key]: f(d[key] as Rec[]) });
  const swap = (id: number, patch: Record<string, unknown>) => (l: Rec[]) =>
    l.map((r) => (r.id === id ? { ...r, ...patch } : r));
  it.each<[string, (d: Doc) => Doc]>([
    [
      'a new cash-book row of today',
      set('cashbook', (l) => [...l, { id: 17, kind: 'in', amount: 5, date: '2026-03-09', from: 'جار' }]),
    ],
    [
      'a new row dated in the past goes to its day',
      set('cashbook', (l) => [...l, { id: 17, kind: 'out', amount: 7, date: '2026-03-02', cat: 'نقل' }]),
    ],
    [
      'an older id on a busy day goes before the newer ones',
      set('cashbook', (l) => [...l, { id: 9, kind: 'in', amount: 1, date: '2026-03-02', from: 'x' }]),
    ],
    ['a row moved to another day', set('cashbook', swap(16, { date: '2026-03-05' }))],
    ['a row deleted', set('cashbook', (l) => l.filter((r) => r.id !== 14))],
    ['an amount changed', set('receipts', swap(11, { amount: 350 }))],
    ['a down payment taken off (no movement left)', set('invoices', swap(10, { down: 0 }))],
    [
      'an invoice with a down payment added',
      set('invoices', (l) => [...l, { id: 17, no: 8, date: '2026-03-01', down: 60 }]),
    ],
    ["an invoice's number changed: its receipt reads the new one", set('invoices', swap(10, { no: 70 }))],
    ['an invoice deleted: its receipt names no number', set('invoices', () => [])],
    [
      'a customer renamed: the rows naming him read the new name',
      set('customers', swap(1, { name: 'حسين' })),
    ],
    ['a customer added (no text changes)', set('customers', (l) => [...l, { id: 17, name: 'جديد' }])],
    ['a supplier deleted', set('suppliers', () => [])],
    ['two collections at once', (d) => set('payouts', () => [])(set('cashbook', swap(15, { amount: 1 }))(d))],
    ['a collection reordered', set('cashbook', (l) => [...l].reverse())],
  ])('%s: the same as a list built anew', (_, edit) => {
    const before = fixture();
    columns(cashMoves(before)); // texts made before the change, as a page would have them
    const after = edit(before);
    expect(columns(cashMoves(after))).toEqual(columns(buildMoves(after)));
  });

  it('keeps the movements made before the first changed place, so rows shown before are not made again', () => {
    const before = fixture();
    const a = cashMoves(before);
    const first = moveAt(a, 0);
    const later = moveAt(a, 4); // the payout of 03-03, after the new row
    const add = (doc: Doc, r: Rec) => ({ ...doc, cashbook: [...(doc.cashbook as Rec[]), r] });
    const b = cashMoves(add(before, { id: 17, kind: 'in', amount: 5, date: '2026-03-02', from: 'x' }));
    expect(moveAt(b, 0)).toBe(first);
    // a movement after the new one shows another balance: made again
    expect(moveAt(b, 5)).not.toBe(later);
    expect([moveAt(b, 5).key, moveAt(b, 5).bal]).toEqual([later.key, later.bal + 5]);
  });

  it('a patch of a long list goes in steps too, and ends as the list built anew', () => {
    const long: Doc = {
      ...fixture(),
      cashbook: Array.from({ length: 5000 }, (_, k) => ({
        id: 100 + k,
        kind: 'in',
        amount: 1,
        date: '2026-04-01',
      })),
    };
    cashMoves(long);
    const after = {
      ...long,
      customers: (long.customers as Rec[]).map((c) => (c.id === 1 ? { ...c, name: 'حسين' } : c)),
    };
    let steps = 1;
    while (!prepareMoves(after, () => true)) steps++;
    expect(steps).toBeGreaterThan(3);
    expect(columns(cashMoves(after))).toEqual(columns(buildMoves(after)));
  });

  it('a change of more records than a patch takes is built anew, with the same result', () => {
    const before = fixture();
    cashMoves(before);
    const many = Array.from({ length: 2500 }, (_, k) => ({
      id: 100 + k,
      kind: 'in',
      amount: 1,
      date: '2026-04-01',
    }));
    const after = { ...before, cashbook: [...(before.cashbook as Rec[]), ...many] };
    expect(columns(cashMoves(after))).toEqual(columns(buildMoves(after)));
  });

  it('is built in steps that stop when asked and go on where they stopped', () => {
    const doc: Doc = {
      ...fixture(),
      cashbook: Array.from({ length: 5000 }, (_, k) => ({
        id: 100 + k,
        kind: k % 3 ? 'in' : 'out',
        amount: k,
        date: '2026-0' + ((k % 9) + 1) + '-01',
      })),
    };
    let steps = 1;
    while (!prepareMoves(doc, () => true)) steps++;
    expect(steps).toBeGreaterThan(5);
    const made = cashMoves(doc);
    expect(columns(made)).toEqual(columns(buildMoves(doc)));
    // a list asked for halfway through its build is finished at once
    const other = { ...doc, cashbook: (doc.cashbook as Rec[]).slice(0, 2500).concat(doc.cashbook as Rec[]) };
    expect(prepareMoves({ ...other, payouts: [] }, () => true)).toBe(false);
    expect(columns(cashMoves({ ...other, payouts: [] }))).toEqual(
      columns(buildMoves({ ...other, payouts: [] })),
    );
  });
});

describe('the box now', () => {
  it('splits the balance by method and by listed handler; others count only in the totals', () => {
    const box = cashBox(cashMoves(fixture()), WHOS);
    // cash: 1200 − 50 − 100 − 250 = 800; wallet 300; InstaPay −400; cheque 500
    expect(box.total).toBe(1200);
    expect(box.byMethod).toEqual({ '': 800, voda: 300, insta: -400, cheque: 500 });
    expect(box.handlers).toEqual([
      // the sale's 1,200 in cash and the purchase's 400 by InstaPay
      { name: 'سامي', total: 800, byMethod: { '': 1200, voda: 0, insta: -400, cheque: 0 } },
      { name: 'هالة', total: 800, byMethod: { '': 0, voda: 300, insta: 0, cheque: 500 } },
    ]);
  });
});

describe('filters', () => {
  const moves = cashMoves(fixture());
  const view = (f: Partial<CashFilter>) => filterMoves(moves, { ...NO_CASH_FILTER, ...f });
  const keys = (f: Partial<CashFilter>) => view(f).rows.map((i) => moveAt(moves, i).key);

  it.each<[string, Partial<CashFilter>, string[]]>([
    ['nothing: all, newest first', {}, ['c15', 'c14', 'p13', 'u12', 'r11', 'c16', 'd10']],
    [
      'a date range, both ends included',
      { from: '2026-03-02', to: '2026-03-03' },
      ['c14', 'p13', 'u12', 'r11'],
    ],
    ['cash is the movements without a method', { pm: '' }, ['c15', 'p13', 'c16', 'd10']],
    ['a cheque', { pm: 'cheque' }, ['c14']],
    ['a handler', { who: 'هالة' }, ['c14', 'r11']],
    ['"invoice" typed with a final ha', { q: 'فاتوره' }, ['u12', 'r11', 'd10']],
    ['hamza forms and Arabic digits', { q: 'الامل' }, ['p13', 'u12']],
    ['an amount without its separator', { q: '1200' }, ['d10']],
    ['an amount typed with it', { q: '1,200' }, ['d10']],
    ['a date', { q: '2026-03-04' }, ['c15']],
    ['search and handler together', { q: 'فاتورة', who: 'سامي' }, ['u12', 'd10']],
  ])('%s', (_, f, want) => expect(keys(f)).toEqual(want));

  it('the balance before the period sums every method; received and paid follow all filters', () => {
    const v = view({ from: '2026-03-02', pm: 'voda' });
    expect(v.before).toBe(1150); // 1,200 − 50, though neither is a wallet movement
    expect([v.received, v.paid]).toEqual([300, 0]);
    const all = view({ from: '2026-03-02' });
    expect([all.received, all.paid]).toEqual([800, 750]);
    expect(view({}).before).toBe(0);
  });

  it('typing on looks only through the previous matches; any other change looks through the whole list', () => {
    const figures = (v: CashView) => [v.rows, v.before, v.received, v.paid];
    // each step starts from the view of the step before and must read as a view made from nothing
    const steps: Partial<CashFilter>[] = [
      { q: 'ف' },
      { q: 'فا' },
      { q: 'فاتوره' },
      { q: 'فا' }, // shorter: more matches than the previous view holds
      { q: 'فاتوره', who: 'سامي' },
      { q: 'فاتوره 7', who: 'سامي' },
      { q: 'فاتوره 7' }, // a handler dropped
      { from: '2026-03-02', q: '1' },
      { from: '2026-03-02', q: '12' }, // before stays the one of the whole list
      { from: '2026-03-03', q: '12' },
    ];
    let prev = filterMoves(moves, NO_CASH_FILTER);
    for (const s of steps) {
      const f = { ...NO_CASH_FILTER, ...s };
      const next = filterMoves(moves, f, prev);
      expect(figures(next)).toEqual(figures(filterMoves(moves, f)));
      prev = next;
    }
    // a view of another list is never narrowed: the receipt is gone from this one
    const fewer = cashMoves({ ...fixture(), receipts: [] });
    const f = { ...NO_CASH_FILTER, q: 'فاتوره 7' };
    expect(filterMoves(fewer, f, filterMoves(moves, { ...f, q: 'فا' })).rows).toEqual([]);
  });
});

const form = (f: Partial<CashForm>): CashForm => ({
  kind: 'out',
  amount: '100',
  date: '2026-03-05',
  note: '',
  pay: { ...NO_PAY, who: 'سامي' },
  cust: '',
  from: '',
  cat: 'نقل',
  supp: '',
  emp: '',
  ...f,
});

describe('saving a cash-book row', () => {
  it.each<[string, Partial<CashForm>]>([
    ['amount 0', { amount: '0' }],
    ['a negative amount', { amount: '-5' }],
    ['an unreadable amount', { amount: '12abc' }],
    ['no handler', { pay: NO_PAY }],
    ['money in from nobody', { kind: 'in', cust: '' }],
    ['money in from "other" without a name', { kind: 'in', cust: 'other', from: '  ' }],
    ['a supplier payment without a supplier', { cat: 'مورد' }],
    ['an advance without an employee while employees exist', { cat: 'سلف' }],
  ])('makes no record with %s', (_, f) => expect(saveCash(form(f), true)).toBeNull());

  it('a new row takes the counter; payment details only as chosen; amounts read as typed', () => {
    const edit = saveCash(
      form({
        kind: 'in',
        cust: 'other',
        from: ' جار ',
        amount: '٢٬٥٠٠',
        note: ' x ',
        pay: { pm: 'cheque', chq: ' ', due: '', who: 'هالة' },
      }),
      false,
    )!;
    const doc = edit({ ...emptyDoc(), next: 40 });
    expect(doc.next).toBe(41);
    expect(doc.cashbook).toEqual([
      {
        id: 40,
        date: '2026-03-05',
        kind: 'in',
        amount: 2500,
        note: 'x',
        who: 'هالة',
        pm: 'cheque',
        from: 'جار',
      },
    ]);
  });

  it('an advance without employees to choose from is saved without one', () => {
    const doc = saveCash(form({ cat: 'سلف' }), false)!(emptyDoc());
    expect(doc.cashbook[0]).not.toHaveProperty('empId');
  });
});

describe('editing a cash-book row', () => {
  const row: Rec = {
    id: 5,
    kind: 'out',
    amount: 300,
    date: '2026-03-01',
    note: '',
    cat: 'مورد',
    suppId: 2,
    pm: 'cheque',
    chq: '77',
    due: '2026-04-01',
    who: 'سامي',
    by: 'sara',
    eby: 'omar',
    extra: 1,
  };

  it.each<[string, Rec, Partial<CashForm>, Rec]>([
    [
      'a cheque changed to cash keeps no cheque fields',
      { ...row, cat: 'نقل', suppId: undefined },
      { cat: 'نقل', pay: { ...NO_PAY, who: 'سامي' } },
      {
        id: 5,
        kind: 'out',
        amount: 100,
        date: '2026-03-05',
        note: '',
        cat: 'نقل',
        who: 'سامي',
        by: 'sara',
        eby: 'omar',
        extra: 1,
      },
    ],
    [
      'a supplier row re-categorised as transport drops the supplier',
      row,
      { cat: 'نقل', pay: { pm: 'cheque', chq: '77', due: '', who: 'هالة' } },
      {
        id: 5,
        kind: 'out',
        amount: 100,
        date: '2026-03-05',
        note: '',
        cat: 'نقل',
        pm: 'cheque',
        chq: '77',
        who: 'هالة',
        by: 'sara',
        eby: 'omar',
        extra: 1,
      },
    ],
    [
      'a customer row changed to "other" drops the customer',
      { id: 6, kind: 'in', amount: 50, date: '2026-03-01', custId: 1, by: 'sara' },
      { kind: 'in', cust: 'other', from: 'جار' },
      { id: 6, kind: 'in', amount: 100, date: '2026-03-05', note: '', from: 'جار', who: 'سامي', by: 'sara' },
    ],
    [
      'a salary payment keeps its pay-period tag while it stays a salary',
      { id: 7, kind: 'out', amount: 250, date: '2026-03-01', cat: 'مرتبات', empId: 3, sal: '2026-02-21' },
      { cat: 'مرتبات', emp: 3 },
      {
        id: 7,
        kind: 'out',
        amount: 100,
        date: '2026-03-05',
        note: '',
        cat: 'مرتبات',
        empId: 3,
        who: 'سامي',
        sal: '2026-02-21',
      },
    ],
    [
      'an instalment re-booked as rent loses its plan',
      { id: 8, kind: 'out', amount: 250, date: '2026-03-01', cat: 'سلف', empId: 3, planId: 9 },
      { cat: 'إيجار' },
      { id: 8, kind: 'out', amount: 100, date: '2026-03-05', note: '', cat: 'إيجار', who: 'سامي' },
    ],
    [
      'a row without a category opened and saved as "other" keeps its tags',
      { id: 9, kind: 'out', amount: 250, date: '2026-03-01', sal: '2026-02-21' },
      { cat: 'أخرى' },
      {
        id: 9,
        kind: 'out',
        amount: 100,
        date: '2026-03-05',
        note: '',
        cat: 'أخرى',
        who: 'سامي',
        sal: '2026-02-21',
      },
    ],
  ])('%s', (_, old, f, want) => {
    const doc: Doc = { ...emptyDoc(), cashbook: [old], next: 20 };
    const out = saveCash(form(f), true, old.id)!(doc);
    expect(out.cashbook).toEqual([want]);
    expect(out.next).toBe(20);
  });

  it('the supplier is credited again once the row is no longer a supplier payment', () => {
    const doc: Doc = { ...emptyDoc(), suppliers: [{ id: 2, name: 'الأمل', opening: 1000 }], cashbook: [row] };
    expect(ownBalance(doc, 'suppliers', 2)).toBe(700);
    const out = saveCash(form({ cat: 'نقل' }), true, 5)!(doc);
    expect(ownBalance(out, 'suppliers', 2)).toBe(1000);
  });

  it('a row of a deleted customer keeps its id and stored name; a customer still there takes no name', () => {
    const old: Rec = {
      id: 5,
      date: '2026-03-01',
      kind: 'in',
      amount: 80,
      custId: 9,
      from: 'حسن',
      who: 'منى',
    };
    const edit = (customers: Rec[]) =>
      saveCash(form({ kind: 'in', cust: 9, from: 'حسن', amount: '90' }), true, 5)!({
        ...emptyDoc(),
        customers,
        cashbook: [old],
      }).cashbook[0];
    expect(edit([])).toMatchObject({ custId: 9, from: 'حسن', amount: 90 });
    expect(edit([{ id: 9, name: 'حسن' }])).not.toHaveProperty('from');
  });

  it('editedRow never takes the id from the form', () =>
    expect(editedRow({ id: 3 }, { id: 9, kind: 'in' }).id).toBe(3));

  it('deleting removes only that row', () => {
    const doc: Doc = { ...emptyDoc(), cashbook: [{ id: 1 }, { id: 2 }] };
    expect(deleteCash(1)(doc).cashbook).toEqual([{ id: 2 }]);
  });
});

describe('opening the form', () => {
  it.each<[string, string[], Rec | undefined, string]>([
    ['a new form chooses the first handler shown', ['منى', 'سامي'], undefined, 'منى'],
    [
      'a row keeps its handler when the list shows it',
      ['منى', 'سامي'],
      { id: 1, kind: 'in', who: 'سامي' },
      'سامي',
    ],
    [
      'a row whose handler left the list shows the first one chosen',
      ['منى'],
      { id: 1, kind: 'in', who: 'قديم' },
      'منى',
    ],
    ['a payroll row without a handler likewise', ['منى'], { id: 1, kind: 'out', cat: 'مرتبات' }, 'منى'],
  ])('%s', (_, whos, r, who) =>
    expect(formOf(r ? (r.kind as 'in') : 'in', whos, '2026-03-05', r).pay.who).toBe(who),
  );
});

describe('the amount in the search text', () => {
  it.each<[number, string]>([
    [0, '0'],
    [999, '999'],
    [1000, '1 000'],
    [1200, '1 200'],
    [999999, '999 999'],
    [1000000, '1 000 000'],
    [1234.5, '1 234.5'],
    [0.125, '0.13'],
  ])('%s as %j', (n, t) => expect(spacedAmount(n)).toBe(t));
});
