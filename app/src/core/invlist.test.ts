import { describe, expect, it } from 'vitest';
import { emptyDoc, type Doc, type Rec } from './doc';
import {
  NO_FILTER,
  cardTitle,
  filterList,
  filterRows,
  listNumber,
  listRows,
  listSums,
  listTitle,
  newInvoiceTab,
  noteOptions,
  remainingOf,
  repayRows,
  setTabName,
  setTabShown,
  setTabStart,
  setTabLogo,
  shownTabs,
  tabButtonName,
  type ListFilter,
} from './invlist';

/** A unit line of the given amount. */
const line = (amount: number) => ({
  dens: 'مرتبة',
  qty: 1,
  w: 0,
  l: 0,
  h: 0,
  price: amount,
  disc: 0,
  u: 'قطعة',
});
const inv = (id: number, no: number, custId: number, amount: number, more: Partial<Rec> = {}): Rec => ({
  id,
  no,
  custId,
  date: '2026-03-01',
  cash: false,
  lines: [line(amount)],
  disc: 0,
  vat: false,
  transport: 0,
  prev: 0,
  down: 0,
  note: '',
  ...more,
});

function docWith(more: Partial<Doc>): Doc {
  return { ...emptyDoc(), ...more };
}

describe('tab names', () => {
  const doc = docWith({
    invoices: [inv(1, 2001, 1, 100), inv(2, 3001, 1, 100, { ser: 'f' }), inv(3, 7, 1, 100, { tpl: 'zilaf' })],
  });

  it('names invoices by their tab, with the defaults', () => {
    expect(listNumber(doc, doc.invoices[0])).toBe('فاتورة 2001');
    expect(listNumber(doc, doc.invoices[1])).toBe('فاتورة فوم 3001');
    expect(listNumber(doc, doc.invoices[2])).toBe('7');
    expect(cardTitle(doc, doc.invoices[2])).toBe('إذن تسليم 00007');
    expect(tabButtonName(doc, 'n')).toBe('فاتورة جديدة');
  });

  it('renaming a tab renames its old invoices on the card and in the list, numbers kept', () => {
    const renamed = setTabName('f', '  فاتورة مراتب ')(setTabName('n', 'فاتورة عادية')(doc));
    expect(renamed.stn).toEqual({ f: 'فاتورة مراتب', n: 'فاتورة عادية' });
    expect(cardTitle(renamed, renamed.invoices[1])).toBe('فاتورة مراتب 3001');
    expect(listRows(renamed).map((r) => r.number)).toEqual(['فاتورة مراتب 3001', 'فاتورة عادية 2001', '7']);
    expect(tabButtonName(renamed, 'f')).toBe('فاتورة مراتب');
    expect(renamed.invoices).toBe(doc.invoices);
  });

  it('an empty name goes back to the default and drops the empty settings object', () => {
    const named = setTabName('f', 'x')(doc);
    const cleared = setTabName('f', '   ')(named);
    expect('stn' in cleared).toBe(false);
    expect(listNumber(cleared, cleared.invoices[1])).toBe('فاتورة فوم 3001');
  });

  it('writes nothing when the name did not change', () => {
    const named = setTabName('f', 'x')(doc);
    expect(setTabName('f', ' x ')(named)).toBe(named);
    expect(setTabName('s', '')(named)).toBe(named);
  });
});

describe('shown invoice tabs', () => {
  it.each([
    [undefined, ['n']],
    [{ n: false }, []],
    [{ f: true, s: true }, ['f', 's', 'n']],
    [{ f: false, s: true, n: false }, ['s']],
  ])('stabs %j shows %j', (stabs, shown) => {
    expect(shownTabs(docWith(stabs ? { stabs } : {}))).toEqual(shown);
  });

  it('switching a tab keeps the other flags', () => {
    const d = setTabShown('n', false)(setTabShown('f', true)(emptyDoc()));
    expect(d.stabs).toEqual({ f: true, n: false });
  });
});

describe('the tab a new invoice opens in after a save', () => {
  it.each([
    ['foam tab shown', { stabs: { f: true } }, 'n', 'f'],
    ['another tab renamed to the foam name', { stabs: { s: true }, stn: { s: 'فاتورة فوم' } }, 'n', 's'],
    ['foam tab renamed', { stabs: { f: true }, stn: { f: 'مراتب' } }, 'f', 'f'],
    ['normal tab only', {}, 'n', 'n'],
    ['foam tab hidden, saved from the sponge tab', { stabs: { s: true } }, 's', 's'],
  ] as const)('%s', (_, patch, from, to) => {
    expect(newInvoiceTab(docWith(patch), from)).toBe(to);
  });
});

describe('first invoice number of a tab', () => {
  it.each([
    ['500', 500],
    ['٥٠٠', 500],
    ['0', undefined],
    ['', undefined],
    ['abc', undefined],
  ])('%j stores %j', (text, stored) => {
    const d = setTabStart('n', text)(docWith({ invSt: { f: 9 } }));
    expect((d.invSt as Record<string, number>).n).toBe(stored);
    expect((d.invSt as Record<string, number>).f).toBe(9);
  });

  it('removes the settings object when its last entry goes, and leaves an unchanged value alone', () => {
    const d = docWith({ invSt: { n: 500 } });
    expect('invSt' in setTabStart('n', '')(d)).toBe(false);
    expect(setTabStart('n', '500')(d)).toBe(d);
  });
});

describe('tab logos', () => {
  it('stores and removes a logo, dropping the empty logos object but keeping the brand', () => {
    const d = setTabLogo('f', 'data:image/png;base64,AA')(docWith({ brand: { name: 'م' } }));
    expect(d.brand).toEqual({ name: 'م', logos: { f: 'data:image/png;base64,AA' } });
    expect(setTabLogo('f', '')(d).brand).toEqual({ name: 'م' });
  });
});

describe('remaining amount after receipts', () => {
  const base = inv(10, 2001, 1, 1000, { down: 200 });
  it.each([
    [[], 800],
    [[{ id: 11, invId: 10, amount: 300 }], 500],
    [
      [
        { id: 11, invId: 10, amount: 300 },
        { id: 12, invId: 10, amount: 500 },
      ],
      0,
    ],
    // more than is open: negative, shown as paid
    [[{ id: 11, invId: 10, amount: 1300 }], -500],
    // receipts of other invoices do not count
    [[{ id: 11, invId: 99, amount: 300 }], 800],
  ])('receipts %j leave %d', (receipts, rem) => {
    const doc = docWith({ invoices: [base], receipts: receipts as Rec[] });
    expect(remainingOf(doc, base)).toBe(rem);
    expect(listRows(doc)[0].rem).toBe(rem);
  });
});

describe('invoice list', () => {
  // customers: code 5 named "علي", code 12 named "مصنع 5 نجوم", code 3 "حسن"
  const customers: Rec[] = [
    { id: 1, name: 'علي', code: 5 },
    { id: 2, name: 'مصنع 5 نجوم', code: 12 },
    { id: 3, name: 'حسن', code: 3 },
    { id: 4, name: 'كريم', code: 15 },
  ];
  const invoices = [
    inv(20, 2001, 3, 100, { date: '2026-01-05', note: 'تسليم' }),
    inv(21, 2002, 1, 200, { date: '2026-01-10', cash: true, down: 200 }),
    inv(22, 2015, 3, 300, { date: '2026-02-01', ser: 'f' }),
    inv(23, 2003, 2, 400, { date: '2026-02-20', note: ' تسليم ' }),
    inv(24, 2004, 4, 500, { date: '2026-03-01', ser: 's', note: 'عاجل' }),
    inv(25, 2004, 3, 600, { date: '2026-03-02', note: 'عاجل' }),
  ];
  const doc = docWith({ customers, invoices, receipts: [{ id: 30, invId: 20, amount: 40 }] });
  const rows = listRows(doc);
  const nos = (f: Partial<ListFilter>) => filterRows(rows, { ...NO_FILTER, ...f }).map((r) => r.inv.id);

  it('orders by number, largest first across series, newest first on equal numbers', () => {
    expect(rows.map((r) => r.inv.id)).toEqual([22, 25, 24, 23, 21, 20]);
  });

  it('searching 5 finds code 5, numbers containing 5 and names containing 5, but not code 15 by code', () => {
    // 22: no 2015; 21: customer code 5; 23: name contains 5; 24 (code 15, no 2004) not found
    expect(nos({ text: '5' })).toEqual([22, 23, 21]);
  });

  it.each<[Partial<ListFilter>, number[]]>([
    [{ text: ' حسن ' }, [22, 25, 20]],
    [{ text: '3' }, [22, 25, 23, 20]],
    [{ text: '2004' }, [25, 24]],
    [{ note: 'تسليم' }, [23, 20]],
    [{ note: 'لا يوجد' }, [22, 25, 24, 23, 21, 20]],
    [{ tab: 'n' }, [25, 23, 21, 20]],
    [{ tab: 'f' }, [22]],
    [{ kind: 'cash' }, [21]],
    [{ kind: 'credit' }, [22, 25, 24, 23, 20]],
    [{ from: '2026-02-01', to: '2026-03-01' }, [22, 24, 23]],
    [{ from: '2026-03-01' }, [25, 24]],
    [{ to: '2026-01-10' }, [21, 20]],
    [{ text: 'حسن', note: 'عاجل' }, [25]],
  ])('filter %j', (f, ids) => {
    expect(nos(f)).toEqual(ids);
    // the list's one-walk form gives the same rows and notes
    const one = filterList(rows, { ...NO_FILTER, ...f });
    expect(one.shown.map((r) => r.inv.id)).toEqual(ids);
    expect(one.notes).toEqual(noteOptions(rows, f.text ?? ''));
  });

  it('offers the distinct trimmed notes of the invoices that pass the text filter', () => {
    expect(noteOptions(rows, '')).toEqual(['تسليم', 'عاجل'].sort((a, b) => a.localeCompare(b, 'ar')));
    expect(noteOptions(rows, 'كريم')).toEqual(['عاجل']);
    // a note not offered under the text counts as all
    expect(nos({ text: 'كريم', note: 'تسليم' })).toEqual([24]);
  });

  it('shows paid, remaining and their sums', () => {
    const r20 = rows.find((r) => r.inv.id === 20)!;
    expect([r20.number, r20.custName, r20.code, r20.total, r20.paid, r20.rem]).toEqual([
      'فاتورة 2001',
      'حسن',
      '3',
      100,
      40,
      60,
    ]);
    expect(listSums(filterRows(rows, { ...NO_FILTER, text: 'حسن' }))).toEqual({
      count: 3,
      total: 1000,
      paid: 40,
      rem: 960,
    });
  });

  it('titles the printed list with its date bounds', () => {
    expect(listTitle('', '')).toBe('الفواتير السابقة');
    expect(listTitle('2026-01-01', '')).toBe('الفواتير السابقة (2026-01-01 إلى ...)');
    expect(listTitle('', '2026-02-01')).toBe('الفواتير السابقة (... إلى 2026-02-01)');
  });
});

describe("the list's search over each row's search text", () => {
  // letter forms are matched as typed: "احمد" is not "أحمد", "على" is not "علي"; a name from a
  // spreadsheet may hold a line break; invoice 30's customer is gone (no name, no code)
  const customers: Rec[] = [
    { id: 1, name: 'أحمد علي', code: 5 },
    { id: 2, name: 'احمد على', code: 12 },
    { id: 3, name: 'مصنع\nالنور', code: 7 },
    { id: 4, name: 'مكتبة 21', code: 21 },
  ];
  const invoices = [
    inv(10, 2105, 1, 100, { note: 'عاجل', date: '2026-02-01' }),
    inv(11, 2112, 2, 100, { cash: true }),
    inv(12, 7, 3, 100, { note: 'عاجل' }),
    inv(13, 1221, 4, 100, { note: 'تسليم', date: '2026-04-01' }),
    inv(14, 30, 99, 100),
  ];
  const doc = docWith({ customers, invoices });
  const rows = listRows(doc);
  /** The plain rule read straight from the records. */
  const plain = (t: string) =>
    invoices
      .filter((i) => {
        const c = customers.find((c) => c.id === i.custId);
        return (
          t === '' ||
          String(i.no).includes(t) ||
          String(c?.name ?? '').includes(t) ||
          String(c?.code ?? '') === t
        );
      })
      .map((i) => i.id);
  const texts = [
    '',
    '5',
    '21',
    '12',
    ' 21 ',
    '7',
    'أحمد',
    'احمد',
    'على',
    'علي',
    'ي',
    'النور',
    'مصنع\nالنور',
    '7\nمصنع',
    '\n',
    'xyz',
  ];
  const others: Partial<ListFilter>[] = [
    {},
    { note: 'عاجل' },
    { note: 'تسليم' },
    { kind: 'credit' },
    { from: '2026-03-01' },
  ];

  it.each(texts)('%j finds what the plain rule finds, with every other filter', (t) => {
    const want = plain(t.trim());
    expect(
      filterList(rows, { ...NO_FILTER, text: t })
        .shown.map((r) => r.inv.id)
        .sort(),
    ).toEqual(want.sort());
    for (const o of others) {
      const f = { ...NO_FILTER, ...o, text: t };
      const one = filterList(rows, f);
      expect(one.shown.map((r) => r.inv.id)).toEqual(filterRows(rows, f).map((r) => r.inv.id));
      expect(one.notes).toEqual(noteOptions(rows, t));
    }
  });

  it('a search never matches across the number and the name', () => {
    // "7" then the name's first word: the number is 7 and the name starts with "مصنع", but no one field holds both
    expect(filterList(rows, { ...NO_FILTER, text: '7\nمصنع' }).shown).toEqual([]);
  });

  it('gives the whole list back unfiltered, and a chosen note no text offers counts as all', () => {
    expect(filterList(rows, NO_FILTER).shown).toBe(rows);
    expect(filterList(rows, NO_FILTER).notes).toEqual(
      ['تسليم', 'عاجل'].sort(new Intl.Collator('ar').compare),
    );
    // "21" passes invoices 2105 (عاجل) and 1221 (تسليم): with تسليم chosen, only 1221
    expect(filterList(rows, { ...NO_FILTER, text: '21', note: 'تسليم' }).shown.map((r) => r.inv.id)).toEqual([
      13,
    ]);
    // "احمد" passes only invoice 2112, which has no note: the chosen عاجل is not offered and counts as all
    expect(filterList(rows, { ...NO_FILTER, text: 'احمد', note: 'عاجل' }).shown.map((r) => r.inv.id)).toEqual(
      [11],
    );
  });
});

describe('rows after a receipt', () => {
  it('follow the receipts and keep the rows of other invoices', () => {
    const doc = docWith({ invoices: [inv(1, 2001, 1, 100), inv(2, 2002, 1, 300)] });
    const rows = listRows(doc);
    const paidDoc = { ...doc, receipts: [{ id: 3, invId: 2, amount: 300 }] };
    const again = repayRows(rows, paidDoc);
    expect(again.map((r) => [r.inv.id, r.paid, r.rem])).toEqual([
      [2, 300, 0],
      [1, 0, 100],
    ]);
    expect(again[1]).toBe(rows[1]);
    expect(repayRows(again, paidDoc)).toBe(again);
  });
});
