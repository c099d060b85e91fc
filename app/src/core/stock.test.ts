import { describe, expect, it } from 'vitest';
import { emptyDoc, type Doc, type Rec } from './doc';
import {
  availableAll,
  changedCount,
  countValue,
  isCubic,
  lastCounts,
  movePanel,
  moveRows,
  saveCount,
  stockUnit,
  typesOfFilter,
  type MoveRow,
} from './stock';

// Categories: 5 by volume (method 1), 6 by width, 7 by the piece.
const CATS = [
  { id: 5, name: 'بلوكات' },
  { id: 6, name: 'ألواح بالعرض', calc: 2 },
  { id: 7, name: 'مراتب', calc: 4 },
];
const TYPES = [
  { id: 10, name: 'فوم 16', code: 1, cat: 5, price: 3000 },
  { id: 11, name: 'لوح 2 سم', code: 2, cat: 6, price: 85 },
  { id: 12, name: 'مرتبة سوست', code: 3, cat: 7, price: 1850 },
  { id: 13, name: 'غراء', code: 4, unit: 'كيلو', price: 60 },
];

function docOf(over: Partial<Doc> & Record<string, unknown>): Doc {
  return { ...emptyDoc(), categories: CATS, types: TYPES, next: 1000, ...over };
}

const sale = (id: number, lines: object[], extra: object = {}) => ({
  id,
  no: id,
  custId: 1,
  date: '2026-03-0' + ((id % 9) + 1),
  lines,
  ...extra,
});
const buy = (id: number, items: object[]) => ({
  id,
  suppId: 2,
  date: '2026-03-01',
  amount: 1,
  items,
});
const ret = (id: number, kind: 'c' | 's', items: object[]) => ({
  id,
  kind,
  pid: kind === 'c' ? 1 : 2,
  no: 1,
  date: '2026-03-05',
  items,
});

describe('available quantity', () => {
  it.each([
    {
      // volume: 5 m³ bought, 2 pieces of 100 × 200 × 10 cm sold (0.4 m³), 2 such pieces returned
      // with their measures (0.4 m³), 1 m³ sent back to the supplier
      what: 'a volume type moves in cubic metres',
      id: 10,
      doc: {
        purchases: [buy(1, [{ name: 'فوم 16', unit: 'م³', qty: 5, price: 2700 }])],
        invoices: [sale(2, [{ dens: 'فوم 16', qty: 2, w: 100, l: 200, h: 10, price: 3000 }])],
        rets: [
          ret(3, 'c', [{ name: 'فوم 16', qty: 2, price: 600, w: 100, l: 200, h: 10 }]),
          ret(4, 's', [{ name: 'فوم 16', qty: 1, price: 2700 }]),
        ],
      },
      out: 4,
    },
    {
      // width: stock in pieces; 20 pieces bought, 3 + 4 sold, 2 returned
      what: 'a width type moves in pieces',
      id: 11,
      doc: {
        purchases: [buy(1, [{ name: 'لوح 2 سم', unit: 'قطعة', qty: 20, price: 130 }])],
        invoices: [
          sale(2, [
            { dens: 'لوح 2 سم', qty: 3, w: 160, l: 190, h: 2, m: 2, price: 85 },
            { dens: 'لوح 2 سم', qty: 4, w: 120, m: 2, price: 85 },
          ]),
        ],
        rets: [ret(3, 'c', [{ name: 'لوح 2 سم', qty: 2, price: 136, w: 160, m: 2 }])],
      },
      out: 15,
    },
    {
      what: 'a piece type moves in its units',
      id: 12,
      doc: {
        types: [...TYPES.slice(0, 2), { ...TYPES[2], qty: 8, qid: 5 }, TYPES[3]],
        purchases: [buy(6, [{ name: 'مرتبة سوست', unit: 'قطعة', qty: 5, price: 1200 }])],
        invoices: [sale(7, [{ dens: 'مرتبة سوست', qty: 3, u: 'قطعة', price: 1850 }])],
        rets: [ret(8, 'c', [{ name: 'مرتبة سوست', qty: 1, price: 1850 }])],
      },
      out: 11, // 8 + 5 − 3 + 1
    },
    {
      what: 'a purchase in another unit adds its quantity unchanged',
      id: 10,
      doc: { purchases: [buy(1, [{ name: 'فوم 16', unit: 'كجم', qty: 3, price: 10 }])] },
      out: 3,
    },
    {
      // a stored return row without measures counts its qty in the type's unit, as before
      what: 'a return row without measures adds its quantity',
      id: 10,
      doc: { rets: [ret(3, 'c', [{ name: 'فوم 16', qty: 10, price: 3000 }])] },
      out: 10,
    },
    {
      what: 'a type with a unit of its own counts sales lines by quantity, also on an old volume line',
      id: 13,
      doc: { invoices: [sale(2, [{ dens: 'غراء', qty: 4, w: 100, l: 100, h: 100, price: 60 }])] },
      out: -4,
    },
    {
      what: 'a delivery-note invoice counts by quantity',
      id: 10,
      doc: { invoices: [sale(2, [{ dens: 'فوم 16', qty: 3, w: 160, price: 85 }], { tpl: 'zilaf' })] },
      out: -3,
    },
    {
      what: 'quotes and other names do not touch the stock',
      id: 10,
      doc: {
        quotes: [sale(2, [{ dens: 'فوم 16', qty: 3, w: 100, l: 100, h: 100, price: 1 }])],
        invoices: [sale(3, [{ dens: 'فوم 16 ', qty: 3, w: 100, l: 100, h: 100, price: 1 }])],
      },
      out: 0,
    },
    {
      what: 'the result is rounded to two decimals',
      id: 10,
      doc: {
        invoices: [sale(2, [{ dens: 'فوم 16', qty: 1, w: 33.3, l: 33.3, h: 33.3, price: 1 }])],
      },
      out: -0.04, // 0.036926037 m³
    },
  ])('$what', ({ id, doc, out }) => {
    expect(availableAll(docOf(doc)).get(id)).toBe(out);
  });

  it('a type counted at 10 whose later line sells 2 pieces of 100 × 200 × 10 cm shows 9.6', () => {
    const doc = docOf({
      types: [{ ...TYPES[0], qty: 10, qid: 50 }],
      invoices: [sale(60, [{ dens: 'فوم 16', qty: 2, w: 100, l: 200, h: 10, price: 3000 }])],
    });
    expect(availableAll(doc).get(10)).toBe(9.6);
  });

  it('records saved before the count do not move it, even when corrected after it', () => {
    // the sale (id 40) and the purchase (id 41) came before the count at 50; the sale was later
    // corrected (same id, more pieces): the counted 10 stands
    const doc = docOf({
      types: [{ ...TYPES[0], qty: 10, qid: 50 }],
      invoices: [sale(40, [{ dens: 'فوم 16', qty: 9, w: 100, l: 200, h: 10, price: 3000 }])],
      purchases: [buy(41, [{ name: 'فوم 16', unit: 'م³', qty: 7, price: 1 }])],
      rets: [ret(42, 'c', [{ name: 'فوم 16', qty: 1, price: 1 }])],
    });
    expect(availableAll(doc).get(10)).toBe(10);
  });

  it('two types of one name each count the movements after their own count', () => {
    const doc = docOf({
      types: [
        { ...TYPES[0], qty: 10, qid: 50 },
        { ...TYPES[0], id: 20, code: 9, qty: 0, qid: 0 },
      ],
      purchases: [buy(40, [{ name: 'فوم 16', unit: 'م³', qty: 2, price: 1 }])],
    });
    const avail = availableAll(doc);
    expect([avail.get(10), avail.get(20)]).toEqual([10, 2]);
  });

  it('a return of an item no type bears changes no type and shows on its bare name', () => {
    const doc = docOf({
      rets: [ret(3, 'c', [{ name: 'صنف محذوف', qty: 2, price: 100, w: 100, l: 100, h: 10 }])],
    });
    expect([...availableAll(doc).values()]).toEqual([0, 0, 0, 0]);
    const rows = moveRows(doc, 'صنف محذوف');
    expect(rows.map((r) => [r.kind, r.qty, r.unit, r.total])).toEqual([['مرتجع عميل', 0.2, 'م³', 200]]);
  });

  it('is worked out once per change of the records it reads', () => {
    const doc = docOf({ purchases: [buy(1, [{ name: 'فوم 16', unit: 'م³', qty: 5, price: 1 }])] });
    const first = availableAll(doc);
    expect(availableAll({ ...doc, cashbook: [{ id: 5 }] })).toBe(first);
    const more = { ...doc, purchases: [...doc.purchases, buy(2, [{ name: 'فوم 16', qty: 1 }])] };
    expect(availableAll(more)).not.toBe(first);
    expect(availableAll(more).get(10)).toBe(6);
  });
});

describe('units', () => {
  it.each([
    ['م³', true],
    ['م3', true],
    ['متر مكعب', true],
    [' م³ ', true],
    ['متر', false],
    ['متر مربع', false],
    ['', false],
    ['قطعة', false],
  ])('"%s" is cubic metres: %s', (u, out) => expect(isCubic(u)).toBe(out));

  it.each([
    [TYPES[0], 'م³'],
    [{ ...TYPES[0], unit: 'متر مكعب' }, 'متر مكعب'],
    [{ ...TYPES[2], unit: 'متر مكعب' }, 'قطعة'], // a piece type's lines count pieces
    [TYPES[1], 'قطعة'],
    [{ ...TYPES[1], unit: 'متر' }, 'قطعة'],
    [TYPES[2], 'قطعة'],
    [{ ...TYPES[2], unit: 'طقم' }, 'طقم'],
    [TYPES[3], 'كيلو'],
  ])('stock of %o is in "%s"', (t, unit) => expect(stockUnit(t, CATS)).toBe(unit));

  it('movement rows carry the unit each quantity is in', () => {
    const doc = docOf({
      purchases: [buy(1, [{ name: 'لوح 2 سم', unit: 'قطعة', qty: 20, price: 130 }])],
      invoices: [
        sale(2, [{ dens: 'لوح 2 سم', qty: 3, w: 160, m: 2, price: 85 }]),
        sale(3, [{ dens: 'لوح 2 سم', qty: 2, w: 160, price: 85 }], { tpl: 'zilaf' }),
        sale(4, [{ dens: 'لوح 2 سم', qty: 7, w: 160, price: 30, k: true }], { tpl: 'zilaf' }),
      ],
      rets: [ret(5, 'c', [{ name: 'لوح 2 سم', qty: 1, price: 136 }])],
    });
    const rows = moveRows(doc, 'لوح 2 سم');
    expect(rows.map((r) => [r.id, r.qty, r.unit])).toEqual([
      [5, 1, 'قطعة'],
      [4, 7, 'كيلو'],
      [3, 2, 'قطعة'],
      [2, 3, 'قطعة'],
      [1, 20, 'قطعة'],
    ]);
  });
});

describe('movement panel', () => {
  // 450 sales of 1 piece at 100 each on one day, one purchase of 5 m³ at 2,000
  const lines = Array.from({ length: 450 }, (_, i) =>
    sale(100 + i, [{ dens: 'فوم 16', qty: 1, w: 100, l: 100, h: 10, price: 1000 }]),
  );
  const doc = docOf({
    invoices: lines,
    purchases: [buy(1, [{ name: 'فوم 16', unit: 'م³', qty: 5, price: 2000 }])],
  });

  it('sums every matching row, then cuts the list', () => {
    const all = moveRows(doc, 'فوم 16');
    const panel = movePanel(all, 400, 'sales');
    expect(panel.rows).toHaveLength(400);
    expect(panel.count).toBe(451);
    // 450 × 0.1 m³ = 45 m³; 450 × 100 = 45,000
    expect(panel.foot).toEqual({ qty: [{ unit: 'م³', qty: 45 }], total: 45000 });
    expect(movePanel(all, 60, 'purchases').foot).toEqual({
      qty: [{ unit: 'م³', qty: 5 }],
      total: 10000,
    });
    expect(movePanel(all, 60).foot).toBeNull();
  });

  it('never adds different units into one figure', () => {
    const rows = [
      { kind: 'بيع', qty: 2, unit: 'م³', total: 10 },
      { kind: 'بيع', qty: 1.5, unit: 'متر مكعب', total: 10 },
      { kind: 'بيع', qty: 3, unit: 'قطعة', total: 5 },
      { kind: 'شراء', qty: 9, unit: 'قطعة', total: 50 },
    ] as MoveRow[];
    expect(movePanel(rows, 60, 'sales').foot).toEqual({
      qty: [
        { unit: 'م³', qty: 3.5 },
        { unit: 'قطعة', qty: 3 },
      ],
      total: 25,
    });
  });

  it('orders by date, newest first, then by record id', () => {
    const d = docOf({
      invoices: [
        { ...sale(7, [{ dens: 'غراء', qty: 1, u: 'كيلو' }]), date: '2026-01-02' },
        { ...sale(5, [{ dens: 'غراء', qty: 1, u: 'كيلو' }]), date: '2026-01-03' },
        { ...sale(9, [{ dens: 'غراء', qty: 1, u: 'كيلو' }]), date: '2026-01-02' },
      ],
    });
    expect(moveRows(d, 'غراء').map((r) => r.id)).toEqual([5, 9, 7]);
  });

  it('filters by period and by the parties of one side', () => {
    const d = docOf({
      customers: [
        { id: 1, name: 'أ' },
        { id: 3, name: 'ب' },
      ],
      suppliers: [{ id: 2, name: 'مورد' }],
      invoices: [
        { ...sale(10, [{ dens: 'غراء', qty: 1, u: 'كيلو' }]), date: '2026-01-05' },
        { ...sale(11, [{ dens: 'غراء', qty: 2, u: 'كيلو' }]), custId: 3, date: '2026-01-05' },
        { ...sale(12, [{ dens: 'غراء', qty: 4, u: 'كيلو' }]), date: '2026-02-05' },
      ],
      purchases: [{ ...buy(13, [{ name: 'غراء', unit: 'كيلو', qty: 50, price: 40 }]), date: '2026-01-05' }],
      rets: [{ ...ret(14, 'c', [{ name: 'غراء', qty: 1, price: 60 }]), date: '2026-01-06' }],
    });
    const jan = { from: '2026-01-01', to: '2026-01-31' };
    expect(moveRows(d, 'غراء', jan).map((r) => r.id)).toEqual([14, 13, 11, 10]);
    const one = { ...jan, parties: { side: 'c' as const, ids: new Set([1]) } };
    expect(moveRows(d, 'غراء', one).map((r) => [r.id, r.party])).toEqual([
      [14, 'أ'],
      [10, 'أ'],
    ]);
  });
});

describe('stock counts', () => {
  const doc = docOf({
    types: [{ ...TYPES[0], qty: 10, qid: 1 }, TYPES[1], { ...TYPES[2], cat: 99 }, TYPES[3]],
  });

  it.each([
    [-1, [10, 11, 12, 13]],
    [0, [12, 13]], // no category, or one that is gone
    [6, [11]],
  ])('filter %s shows types %o', (cat, ids) => {
    expect(typesOfFilter(doc, cat).map((t) => t.id)).toEqual(ids);
  });

  it.each([
    ['12', 12],
    ['12.5', 12.5],
    ['.5', 0.5],
    [' 7 ', 7],
    ['', null],
    ['  ', null],
    ['1.2.3', null],
    [undefined, null],
  ])('a count box holding "%s" reads %s', (text, out) => expect(countValue(text)).toBe(out));

  it('changed types are those typed differently from the available quantity', () => {
    const avail = availableAll(doc);
    const shown = typesOfFilter(doc, -1);
    expect(changedCount({ 10: '10', 11: '0' }, avail, shown)).toBe(0);
    expect(changedCount({ 10: '10', 11: '3', 12: '', 13: 'x' }, avail, shown)).toBe(1);
  });

  it('saves every typed type with the counter as its baseline and appends the count', () => {
    const out = saveCount(
      [
        { id: 10, qty: 10 },
        { id: 11, qty: 3 },
      ],
      -1,
      '2026-04-01',
    )(doc);
    expect(out.types.map((t) => [t.id, t.qty, t.qid])).toEqual([
      [10, 10, 1000],
      [11, 3, 1000],
      [12, undefined, undefined],
      [13, undefined, undefined],
    ]);
    expect(out.counts).toEqual([{ id: 1000, date: '2026-04-01', cat: -1, n: 2 }]);
    expect(out.next).toBe(1001);
    expect(doc.types[0]).toMatchObject({ qty: 10, qid: 1 }); // input untouched
    // a sale saved after the count moves the new figure
    const sold = {
      ...out,
      invoices: [sale(out.next, [{ dens: 'لوح 2 سم', qty: 1, w: 100, m: 2 }])],
    };
    expect(availableAll(sold).get(11)).toBe(2);
  });

  it('keeps the last 30 counts; the newest five are listed first', () => {
    let d = doc;
    for (let i = 1; i <= 31; i++)
      d = saveCount([{ id: 10, qty: i }], -1, '2026-04-' + String(i).padStart(2, '0'))(d);
    const counts = d.counts as Rec[];
    expect(counts).toHaveLength(30);
    expect(counts[0].date).toBe('2026-04-02');
    expect(lastCounts(d).map((c) => c.date)).toEqual([
      '2026-04-31',
      '2026-04-30',
      '2026-04-29',
      '2026-04-28',
      '2026-04-27',
    ]);
  });
});
