import { describe, expect, it } from 'vitest';
import { CSV_HEAD, invoiceCsv, mergeCopy, mergeEdit, readCopy, reportText, restoreEdit } from './backup';
import { emptyDoc, type Doc, type Rec } from './doc';
import { setLang } from './lang';

const doc = (parts: Partial<Doc> & Record<string, unknown>): Doc => ({ ...emptyDoc(), ...parts }) as Doc;
const line = (dens: string, qty: number, price: number) => ({ dens, qty, price, u: 'قطعة' });

/** A small factory: two customers, a supplier, an employee on a plan, invoices with payments. */
function factory(): Doc {
  return doc({
    customers: [
      { id: 1, name: 'أحمد علي', code: 1, phone: '0100' },
      { id: 2, name: 'محمود', code: 2, link: 3 },
    ],
    suppliers: [{ id: 3, name: 'مصنع النور', link: 2 }],
    categories: [{ id: 4, name: 'مستلزمات', calc: 4 }],
    types: [{ id: 5, name: 'سوستة', code: 601, price: 10, cat: 4 }],
    employees: [{ id: 6, name: 'سعيد', salary: 6000 }],
    advplan: [{ id: 7, empId: 6, total: 2000, inst: 500 }],
    invoices: [
      { id: 8, no: 1, custId: 1, date: '2026-12-01', lines: [line('سوستة', 3, 10)], disc: 0, down: 10 },
      { id: 9, no: 2, custId: 2, date: '2026-12-02', lines: [line('سوستة', 5, 10)], disc: 0, down: 0 },
    ],
    receipts: [{ id: 10, invId: 8, amount: 20, date: '2026-12-03' }],
    cashbook: [
      { id: 11, date: '2026-12-05', kind: 'out', amount: 6000, cat: 'مرتبات', empId: 6 },
      { id: 12, date: '2026-12-05', kind: 'out', amount: 2000, cat: 'سلف', empId: 6, planId: 7 },
    ],
    quotes: [{ id: 13, no: 1, custId: 2, date: '2026-12-04', lines: [line('سوستة', 1, 10)] }],
    rets: [
      { id: 14, kind: 'c', pid: 2, no: 1, date: '2026-12-06', items: [{ name: 'سوستة', qty: 1, price: 10 }] },
    ],
    xst: [{ id: 15, kind: 'customers', pid: 2, date: '2026-12-06', credit: 10, ret: 14 }],
    mdisc: [{ id: 16, custId: 1, month: '2026-11', amount: 50 }],
    attendance: [{ id: 17, empId: 6, date: '2026-12-01', absent: true }],
    advded: [{ id: 18, empId: 6, planId: 7, month: '2026-12', amount: 500 }],
    next: 19,
  });
}

/** Every collection with ids and references dropped, for comparing documents "ids aside". */
function shape(d: Doc): Record<string, unknown[]> {
  const out: Record<string, unknown[]> = {};
  const refs = ['id', 'custId', 'suppId', 'invId', 'empId', 'planId', 'pid', 'ret', 'link', 'cat', 'qid'];
  for (const [k, v] of Object.entries(d))
    if (Array.isArray(v) && v.length)
      out[k] = v.map((r: Rec) => Object.fromEntries(Object.entries(r).filter(([f]) => !refs.includes(f))));
  return out;
}

describe('recognising a copy', () => {
  const body = { invoices: [], customers: [{ id: 1, name: 'x' }] };
  it.each([
    ['a bare document', JSON.stringify(body), true],
    ['blanks around it', '\n  ' + JSON.stringify(body) + '  \n', true],
    ['the kest-backup wrapper', JSON.stringify({ kind: 'kest-backup', data: body }), true],
    ['the app wrapper', JSON.stringify({ app: body }), true],
    ['no customers list', JSON.stringify({ invoices: [] }), false],
    ['invoices not a list', JSON.stringify({ invoices: {}, customers: [] }), false],
    ['an app wrapper around nothing', JSON.stringify({ app: null, invoices: [], customers: [] }), false],
    ['a list', '[1,2]', false],
    ['not JSON', 'backup', false],
    ['empty', '   ', false],
  ])('%s', (_, text, ok) => expect(readCopy(text) !== null).toBe(ok));
});

describe('merging a copy', () => {
  it('adds nothing when the copy is the document itself', () => {
    const a = factory();
    const { doc: out, report } = mergeCopy(a, a);
    expect(shape(out)).toEqual(shape(a));
    expect(out.next).toBe(19);
    expect(Object.values(report.added).every((n) => n === 0)).toBe(true);
    // 2 invoices, a receipt, 2 cash rows, a quote, a return and its statement line, a discount,
    // a day, a plan and an instalment
    expect(report.skipped).toBe(12);
    expect(reportText(report)).toBe(
      'تم الدمج ✓ (لم يُحذف أو يُعدّل أي شيء). المضاف: عملاء 0 · موردين 0 · فواتير 0 · دفعات 0 · مشتريات 0 · سداد موردين 0 · حركات خزنة 0. تم تخطي 12 سجل موجود بالفعل.',
    );
  });

  it('into an empty document gives the copy, ids aside, with every reference pointing the same way', () => {
    const b = factory();
    const { doc: out } = mergeCopy(emptyDoc(), b);
    expect(shape(out)).toEqual(shape(b));
    const id = (k: string, name: string) => (out[k] as Rec[]).find((r) => r.name === name)!.id;
    const inv = (out.invoices as Rec[]).find((i) => i.no === 1)!;
    expect(inv.custId).toBe(id('customers', 'أحمد علي'));
    expect((out.receipts as Rec[])[0].invId).toBe(inv.id);
    expect((out.customers as Rec[])[1].link).toBe(id('suppliers', 'مصنع النور'));
    expect((out.suppliers as Rec[])[0].link).toBe(id('customers', 'محمود'));
    expect((out.types as Rec[])[0].cat).toBe(id('categories', 'مستلزمات'));
    const plan = (out.advplan as Rec[])[0];
    expect(plan.empId).toBe(id('employees', 'سعيد'));
    expect((out.cashbook as Rec[])[1].planId).toBe(plan.id);
    expect((out.advded as Rec[])[0].planId).toBe(plan.id);
    const ret = (out.rets as Rec[])[0];
    expect((out.xst as Rec[])[0].ret).toBe(ret.id);
    expect(ret.pid).toBe(id('customers', 'محمود'));
    const ids = Object.values(out).flatMap((v) => (Array.isArray(v) ? v.map((r: Rec) => r.id) : []));
    expect(new Set(ids).size).toBe(ids.length);
    expect(Math.max(...ids)).toBeLessThan(out.next);
  });

  it('leaves the document it merges into untouched', () => {
    const a = factory();
    const before = JSON.stringify(a);
    mergeCopy(a, doc({ customers: [{ id: 1, name: 'جديد' }], invoices: [{ id: 2, no: 1, custId: 1 }] }));
    expect(JSON.stringify(a)).toBe(before);
  });

  it('matches a customer by name across case and spacing, and gives it the copy phone when it had none', () => {
    const a = doc({ customers: [{ id: 1, name: 'Hany  Store', code: 1 }], next: 2 });
    const b = doc({ customers: [{ id: 50, name: ' hany store ', phone: '0111' }] });
    const { doc: out, report } = mergeCopy(a, b);
    expect(out.customers).toEqual([{ id: 1, name: 'Hany  Store', code: 1, phone: '0111' }]);
    expect(report.added.customers ?? 0).toBe(0);
  });

  it.each([
    // two customers share a name: the id picks the right one, then the code
    ['same id and name', { id: 2, name: 'علي', code: 9 }, 2],
    ['same name and code', { id: 70, name: 'علي', code: 1 }, 1],
    ['a shared name with neither', { id: 70, name: 'علي', code: 5 }, 'new'],
    ['a unique name', { id: 70, name: 'سامي' }, 3],
  ])('matches parties with shared names by %s', (_, cust, want) => {
    const a = doc({
      customers: [
        { id: 1, name: 'علي', code: 1 },
        { id: 2, name: 'علي', code: 2 },
        { id: 3, name: 'سامي', code: 3 },
      ],
      next: 10,
    });
    const b = doc({ customers: [cust as Rec], invoices: [{ id: 80, no: 7, custId: cust.id, date: 'd' }] });
    const { doc: out } = mergeCopy(a, b);
    const got = (out.invoices as Rec[])[0].custId;
    expect(got).toBe(want === 'new' ? (out.customers as Rec[])[3].id : want);
  });

  it('takes an invoice with the same series, number, date and customer as the same one, also when it was corrected', () => {
    const a = doc({
      customers: [{ id: 1, name: 'ع' }],
      invoices: [{ id: 2, no: 5, custId: 1, date: '2026-12-01', lines: [line('x', 2, 10)], disc: 0 }],
      next: 3,
    });
    const b = doc({
      customers: [{ id: 1, name: 'ع' }],
      invoices: [
        { id: 2, no: 5, custId: 1, date: '2026-12-01', lines: [line('x', 3, 10)], disc: 5 },
        { id: 3, no: 5, ser: 'f', custId: 1, date: '2026-12-01', lines: [] },
      ],
      receipts: [{ id: 4, invId: 2, amount: 5 }],
    });
    const { doc: out, report } = mergeCopy(a, b);
    expect((out.invoices as Rec[]).map((i) => [i.no, i.ser])).toEqual([
      [5, undefined],
      [5, 'f'],
    ]);
    expect((out.receipts as Rec[])[0].invId).toBe(2);
    expect(report.skipped).toBe(1);
    expect(report.renumbered).toEqual([]);
  });

  it('renumbers a different invoice whose number is taken in its series, and says so', () => {
    const a = doc({
      customers: [{ id: 1, name: 'ع' }],
      invoices: [
        { id: 2, no: 5, custId: 1, date: '2026-12-01' },
        { id: 3, no: 2500, ser: 's', custId: 1, date: '2026-12-01' },
      ],
      next: 4,
    });
    const b = doc({
      customers: [{ id: 1, name: 'ع' }],
      invoices: [
        { id: 2, no: 5, custId: 1, date: '2026-12-09' },
        { id: 3, no: 7, custId: 1, date: '2026-12-09' },
        { id: 4, no: 2500, ser: 's', custId: 1, date: '2026-12-09' },
      ],
    });
    const { doc: out, report } = mergeCopy(a, b);
    expect((out.invoices as Rec[]).map((i) => i.no)).toEqual([5, 2500, 2001, 7, 2501]);
    expect(report.renumbered).toEqual(['5 ← 2001', '2500 ← 2501']);
    expect(reportText(report)).toContain(
      ' فواتير رقمها كان مستخدم فاتخذت رقم جديد (القديم ← الجديد): 5 ← 2001، 2500 ← 2501. راجعها.',
    );
    setLang('en');
    try {
      expect(reportText(report)).toContain(
        ' Invoices whose number was already used got a new number (old ← new): 5 ← 2001, 2500 ← 2501. Check them.',
      );
    } finally {
      setLang('ar');
    }
  });

  it('keeps two equal payments of the copy against one in the document, and two employees paid alike on one day', () => {
    const a = doc({
      employees: [
        { id: 1, name: 'سعيد' },
        { id: 2, name: 'كريم' },
      ],
      cashbook: [{ id: 3, date: '2026-12-01', kind: 'out', amount: 6000, cat: 'مرتبات', empId: 1 }],
      next: 4,
    });
    const b = doc({
      employees: [
        { id: 1, name: 'سعيد' },
        { id: 2, name: 'كريم' },
      ],
      cashbook: [
        { id: 3, date: '2026-12-01', kind: 'out', amount: 6000, cat: 'مرتبات', empId: 1 },
        { id: 4, date: '2026-12-01', kind: 'out', amount: 6000, cat: 'مرتبات', empId: 1 },
        { id: 5, date: '2026-12-01', kind: 'out', amount: 6000, cat: 'مرتبات', empId: 2, by: 'sara' },
      ],
    });
    const { doc: out, report } = mergeCopy(a, b);
    expect((out.cashbook as Rec[]).map((r) => r.empId)).toEqual([1, 1, 2]);
    expect(report.added.cashbook).toBe(2);
    expect(report.skipped).toBe(1);
    // who wrote a row is no part of what it is
    expect(mergeCopy(out, b).report.added.cashbook ?? 0).toBe(0);
  });

  it('takes an employee whose salary changed as the same one and maps the pay rows to him', () => {
    const a = doc({ employees: [{ id: 1, name: 'سعيد', salary: 7000 }], next: 2 });
    const b = doc({
      employees: [{ id: 40, name: 'سعيد', salary: 6000 }],
      cashbook: [{ id: 41, kind: 'out', amount: 6000, empId: 40, planId: 99 }],
    });
    const { doc: out } = mergeCopy(a, b);
    expect(out.employees).toHaveLength(1);
    // the plan is not in the copy: the row keeps no reference to a plan that does not exist
    expect(out.cashbook).toEqual([{ id: 2, kind: 'out', amount: 6000, empId: 1 }]);
  });

  it('drops a receipt of an invoice that is not in the copy, uncounted', () => {
    const b = doc({
      customers: [{ id: 1, name: 'ع' }],
      invoices: [{ id: 2, no: 1, custId: 1, date: 'd' }],
      receipts: [
        { id: 3, invId: 2, amount: 5 },
        { id: 4, invId: 77, amount: 9 },
      ],
    });
    const { doc: out, report } = mergeCopy(emptyDoc(), b);
    expect((out.receipts as Rec[]).map((r) => r.amount)).toEqual([5]);
    expect(report.added.receipts).toBe(1);
    expect(report.skipped).toBe(0);
  });

  it('gives a copied type its category by name, a free code and a count that starts at its new id', () => {
    const a = doc({
      categories: [{ id: 1, name: 'ألواح', calc: 2 }],
      types: [{ id: 2, name: 'لوح ك20', code: 200, cat: 1 }],
      next: 3,
    });
    const b = doc({
      categories: [{ id: 90, name: 'ألواح', calc: 2 }],
      types: [{ id: 91, name: 'لوح ك30', code: 200, cat: 90, qty: 40, qid: 5000 }],
    });
    const { doc: out } = mergeCopy(a, b);
    expect((out.types as Rec[])[1]).toEqual({ id: 3, name: 'لوح ك30', code: 201, cat: 1, qty: 40, qid: 3 });
    expect(out.categories).toHaveLength(1);
  });

  it('names counted types that merged sales dated on or before the count now move', () => {
    const a = doc({
      customers: [{ id: 1, name: 'ع' }],
      types: [
        { id: 2, name: 'سوستة', qty: 100, qid: 3 },
        { id: 4, name: 'خيط', qty: 10, qid: 3 },
      ],
      counts: [{ id: 3, date: '2026-12-10' }],
      next: 5,
    });
    const b = doc({
      customers: [{ id: 1, name: 'ع' }],
      invoices: [
        { id: 2, no: 1, custId: 1, date: '2026-12-10', lines: [line('سوستة', 300, 1)] },
        { id: 3, no: 2, custId: 1, date: '2026-12-11', lines: [line('خيط', 1, 1)] },
      ],
    });
    const { report } = mergeCopy(a, b);
    expect(report.counted).toEqual(['سوستة']);
    expect(reportText(report)).toContain('راجع جردها: سوستة.');
  });

  it('brings back quotes, returns with their statement lines, monthly discounts and attendance', () => {
    const a = factory();
    const emptied = { ...a, quotes: [], rets: [], xst: [], mdisc: [], attendance: [], advded: [] } as Doc;
    const { doc: out, report } = mergeCopy(emptied, a);
    for (const k of ['quotes', 'rets', 'xst', 'mdisc', 'attendance', 'advded'])
      expect(shape(out)[k]).toEqual(shape(a)[k]);
    expect((out.xst as Rec[])[0].ret).toBe((out.rets as Rec[])[0].id);
    expect(reportText(report)).toContain(
      'بيانات بيع 1 · مرتجعات 1 · خصومات شهرية 1 · أيام حضور 1 · أقساط سلف 1',
    );
  });

  it('gives customers of the copy distinct codes', () => {
    const a = doc({ customers: [{ id: 1, name: 'أ', code: 1 }], next: 2 });
    const b = doc({ customers: [{ id: 1, name: 'ب', code: 1 }] });
    const codes = (mergeCopy(a, b).doc.customers as Rec[]).map((c) => c.code);
    expect(codes).toEqual([1, 2]);
  });
});

describe('the merge as an edit', () => {
  it('is worked out once per document it is applied to', () => {
    const a = factory();
    const b = doc({ customers: [{ id: 1, name: 'جديد' }] });
    const first = mergeCopy(a, b);
    const edit = mergeEdit(b, { from: a, result: first });
    expect(edit(a)).toBe(first.doc);
    expect(edit(a)).toBe(first.doc);
    const fresher = { ...a, next: 40 };
    const again = edit(fresher);
    expect(again).not.toBe(first.doc);
    expect(edit(fresher)).toBe(again);
    expect((again.customers as Rec[]).at(-1)!.id).toBe(40);
  });
});

describe('restoring a copy', () => {
  it('puts the copy in place of the document without taking the counter back', () => {
    const copy = doc({ customers: [{ id: 1, name: 'أ', code: 1 }], next: 2 });
    const out = restoreEdit(copy)(factory());
    expect(out.customers).toEqual(copy.customers);
    expect(out.invoices).toEqual([]);
    expect(out.next).toBe(19);
  });
});

/** A CSV reader as spreadsheets read: quoted fields with doubled quotes, commas and line breaks inside. */
function parseCsv(text: string): string[][] {
  const rows: string[][] = [[]];
  let f = '';
  let q = false;
  for (let i = 0; i < text.length; i++) {
    const c = text[i];
    if (q) {
      if (c === '"' && text[i + 1] === '"') ((f += '"'), i++);
      else if (c === '"') q = false;
      else f += c;
    } else if (c === '"') q = true;
    else if (c === ',') (rows[rows.length - 1].push(f), (f = ''));
    else if (c === '\n') (rows[rows.length - 1].push(f), (f = ''), rows.push([]));
    else f += c;
  }
  rows[rows.length - 1].push(f);
  return rows;
}

describe('the invoice table', () => {
  it('reads back field for field with hostile names, formulas neutralised and money to two decimals', () => {
    const names = ['=HYPERLINK("x")', '+1', '-2', '@SUM(A1)', 'قال "أهلا"', 'سطر\nتاني', 'أحمد, محمد'];
    const d = doc({
      customers: names.map((name, i) => ({ id: i + 1, name })),
      invoices: names.map((_, i) => ({
        id: 100 + i,
        no: i + 1,
        date: '2026-12-01',
        custId: i + 1,
        lines: [line('x', 1, 601)],
        disc: 0,
        down: 0,
        cash: i === 0,
      })),
      receipts: [100.1, 200.2, 300.3].map((amount, i) => ({ id: 200 + i, invId: 100, amount })),
    });
    const rows = parseCsv(invoiceCsv(d));
    expect(rows[0].join(',')).toBe(CSV_HEAD);
    expect(rows).toHaveLength(names.length + 1);
    expect(rows.every((r) => r.length === 10)).toBe(true);
    expect(rows.slice(1).map((r) => r[2])).toEqual([
      '\'=HYPERLINK("x")',
      "'+1",
      "'-2",
      "'@SUM(A1)",
      'قال "أهلا"',
      'سطر\nتاني',
      'أحمد, محمد',
    ]);
    expect(rows[1]).toEqual([
      '1',
      '2026-12-01',
      '\'=HYPERLINK("x")',
      'نقدي',
      '0',
      '0',
      '0',
      '601',
      '600.6',
      '0.4',
    ]);
    expect(rows[2][3]).toBe('آجل');
  });

  it('writes the volume and the discount value of a discounted invoice', () => {
    // 190 × 90 × 15 cm = 0.2565 m³ a piece, two pieces 0.513 m³ at 2,300: 1,179.9 → 1,180;
    // less 5 % = 1,121, the discount 59; 100 paid down leaves 1,021
    const d = doc({
      customers: [{ id: 1, name: 'ع' }],
      invoices: [
        {
          id: 2,
          no: 9,
          date: '2026-12-01',
          custId: 1,
          lines: [{ dens: 'سفنج', qty: 2, price: 2300, w: 190, l: 90, h: 15 }],
          disc: 5,
          down: 100,
        },
      ],
    });
    expect(parseCsv(invoiceCsv(d))[1]).toEqual([
      '9',
      '2026-12-01',
      'ع',
      'آجل',
      '0.51',
      '5',
      '59',
      '1121',
      '100',
      '1021',
    ]);
  });
  it('is copied in English with English headings and kind words, the names and numbers as stored', () => {
    const d = doc({
      customers: [{ id: 1, name: 'معرض الأمل' }],
      invoices: [
        {
          id: 2,
          no: 7,
          date: '2026-12-01',
          custId: 1,
          lines: [line('x', 1, 500)],
          disc: 0,
          down: 0,
          cash: true,
        },
        { id: 3, no: 8, date: '2026-12-02', custId: 1, lines: [line('x', 1, 300)], disc: 0, down: 100 },
      ],
    });
    const rows = parseCsv(invoiceCsv(d, 'en'));
    expect(rows[0]).toEqual([
      'No.',
      'Date',
      'Customer',
      'Kind',
      'Volume m3',
      'Discount %',
      'Discount value',
      'Invoice value',
      'Paid',
      'Remaining',
    ]);
    expect(rows.slice(1).map((r) => [r[0], r[2], r[3], r[8], r[9]])).toEqual([
      ['7', 'معرض الأمل', 'Cash', '0', '500'],
      ['8', 'معرض الأمل', 'Credit', '100', '200'],
    ]);
    // the Arabic table is the same table with the Arabic words
    const ar = parseCsv(invoiceCsv(d, 'ar'));
    expect(ar[0].join(',')).toBe(CSV_HEAD);
    expect(ar.slice(1).map((r) => r[3])).toEqual(['نقدي', 'آجل']);
    expect(ar.slice(1).map((r) => r.filter((_, i) => i !== 3))).toEqual(
      rows.slice(1).map((r) => r.filter((_, i) => i !== 3)),
    );
  });
});
