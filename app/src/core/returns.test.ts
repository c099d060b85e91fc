import { describe, expect, it } from 'vitest';
import { emptyDoc, type Doc, type Rec } from './doc';
import type { ItemType } from './items';
import {
  availableToReturn,
  checkAvailable,
  defaultPrice,
  deleteReturn,
  EMPTY_ROW,
  pickType,
  RET_TEXT,
  saveReturn,
  soldLines,
  takeLine,
  validItems,
  type RetItem,
  type RetRow,
} from './returns';
import { guardAllows } from './guard';
import { ownBalance, statement } from './statement';
import { retMove } from './stock';

// Sponge sold by volume (category 1, method 1), a width item (method 2) and a piece item (method 4).
const types: ItemType[] = [
  { id: 1, name: 'سوبر', code: 11, price: 3000, buy: 2500, cat: 1 },
  { id: 2, name: 'فرش', code: 12, price: 85, cat: 2 },
  { id: 3, name: 'غرا', code: 13, price: 40, unit: 'كيلو', cat: 3 },
];
const categories = [
  { id: 1, name: 'اسفنج' },
  { id: 2, name: 'عرض', calc: 2 },
  { id: 3, name: 'قطع', calc: 4 },
];

function doc(extra: Partial<Doc> = {}): Doc {
  return {
    ...emptyDoc(),
    customers: [{ id: 1, name: 'حسن' }],
    suppliers: [{ id: 2, name: 'مصنع النور' }],
    types,
    categories,
    next: 100,
    ...extra,
  };
}

const sale = (id: number, date: string, lines: object[], more: object = {}): Rec => ({
  id,
  custId: 1,
  no: id,
  date,
  lines,
  ...more,
});
const vol = (qty: number, price = 3000, disc = 0): object => ({
  dens: 'سوبر',
  qty,
  w: 100,
  l: 200,
  h: 10,
  price,
  disc,
});
const ret = (id: number, kind: 'c' | 's', pid: number, items: RetItem[], no = 1): Rec => ({
  id,
  kind,
  pid,
  date: '2026-03-01',
  no,
  items,
  amount: 0,
  note: '',
});

describe('what a party may still return', () => {
  const base = doc({
    invoices: [
      sale(10, '2026-01-05', [vol(6), { dens: ' سوبر ', qty: 4, w: 100, l: 200, h: 5, price: 3000 }]),
    ],
    purchases: [
      { id: 20, suppId: 2, amount: 5000, items: [{ name: 'سوبر', unit: 'م³', qty: 2, price: 2500 }] },
    ],
  });

  it.each<[string, Rec[], RetItem[], string]>([
    [
      'bought 10, returned 4 before: 6 more pass',
      [ret(30, 'c', 1, [{ name: 'سوبر', qty: 4, price: 0 }])],
      [{ name: 'سوبر', qty: 6, price: 600 }],
      '',
    ],
    [
      'bought 10, returned 4 before: 6.5 is refused with 6',
      [ret(30, 'c', 1, [{ name: 'سوبر', qty: 4, price: 0 }])],
      [{ name: 'سوبر', qty: 6.5, price: 600 }],
      RET_TEXT.tooMuch('سوبر', '6'),
    ],
    [
      'rows of 6 + 6 are summed: 12 of 10 is refused',
      [],
      [
        { name: 'سوبر', qty: 6, price: 600 },
        { name: 'سوبر ', qty: 6, price: 600 },
      ],
      RET_TEXT.tooMuch('سوبر', '10'),
    ],
    [
      'rows of 4 + 6 are summed: exactly 10 passes',
      [],
      [
        { name: 'سوبر', qty: 4, price: 600 },
        { name: 'سوبر', qty: 6, price: 600 },
      ],
      '',
    ],
    [
      "a supplier return of the same item does not use up the customer's",
      [ret(30, 's', 2, [{ name: 'سوبر', qty: 2, price: 0 }])],
      [{ name: 'سوبر', qty: 10, price: 600 }],
      '',
    ],
    ['an item never sold to him', [], [{ name: 'فرش', qty: 1, price: 85 }], RET_TEXT.notBought('فرش', 'حسن')],
  ])('customer: %s', (_n, rets, rows, msg) => {
    expect(checkAvailable({ ...base, rets }, 'c', 1, rows)).toBe(msg);
  });

  it.each<[string, Rec[], RetItem[], string]>([
    ['2 m³ bought, 1.5 m³ back', [], [{ name: 'سوبر', qty: 1.5, price: 2500 }], ''],
    // 10 pieces of 100×200×10 are 2 m³: all of it; 11 pieces are 2.2 m³
    [
      '10 measured pieces are 2 m³: all of it',
      [],
      [{ name: 'سوبر', qty: 10, price: 500, w: 100, l: 200, h: 10 }],
      '',
    ],
    [
      '11 measured pieces are 2.2 m³ of 2',
      [],
      [{ name: 'سوبر', qty: 11, price: 500, w: 100, l: 200, h: 10 }],
      RET_TEXT.tooMuch('سوبر', '2'),
    ],
    [
      'an earlier measured return of 5 pieces (1 m³) leaves 1 m³',
      [ret(30, 's', 2, [{ name: 'سوبر', qty: 5, price: 500, w: 100, l: 200, h: 10 }])],
      [{ name: 'سوبر', qty: 1.25, price: 2500 }],
      RET_TEXT.tooMuch('سوبر', '1'),
    ],
    [
      'an item never bought from him is refused with 0',
      [],
      [{ name: 'فرش', qty: 1, price: 85 }],
      RET_TEXT.notBought('فرش', 'مصنع النور'),
    ],
  ])('supplier: %s', (_n, rets, rows, msg) => {
    expect(checkAvailable({ ...base, rets }, 's', 2, rows)).toBe(msg);
  });

  it('counts a return beyond the purchases as nothing left, never as a negative figure', () => {
    const over = { ...base, rets: [ret(30, 'c', 1, [{ name: 'سوبر', qty: 12, price: 0 }])] };
    expect(availableToReturn(over, 'c', 1).get('سوبر')).toBe(-2);
    expect(checkAvailable(over, 'c', 1, [{ name: 'سوبر', qty: 1, price: 1 }])).toBe(
      RET_TEXT.notBought('سوبر', 'حسن'),
    );
  });
});

describe('how far a return row moves the stock', () => {
  it.each<[string, object, ItemType | undefined, number]>([
    // the fault mended: 10 pieces of 100×200×10 are 2 m³, not 10
    ['10 volume pieces of 100×200×10', { name: 'سوبر', qty: 10, w: 100, l: 200, h: 10 }, types[0], 2],
    ['a row stored without measures reads as before', { name: 'سوبر', qty: 10 }, types[0], 10],
    ['width pieces stay pieces', { name: 'فرش', qty: 3, w: 160, m: 2 }, types[1], 3],
    ['a type counted in kilos keeps the count', { name: 'غرا', qty: 5, w: 100, l: 200, h: 10 }, types[2], 5],
    ['a name no type bears', { name: 'قديم', qty: 2, w: 100, l: 100, h: 10 }, undefined, 0.2],
    ['measures missing a height', { name: 'سوبر', qty: 4, w: 100, l: 200 }, types[0], 4],
  ])('%s', (_n, item, type, want) => {
    expect(retMove(item as Rec, type, categories).qty).toBeCloseTo(want, 9);
  });
});

describe('the price a return row starts from', () => {
  it('is what the customer paid for one piece, after the line and invoice discounts, newest line first', () => {
    const d = doc({
      invoices: [
        // 0.2 m³ × 3,000 = 600 a piece; −10 % on the line = 540; −5 % on the invoice = 513
        sale(10, '2026-01-05', [vol(10, 3000, 10)], { disc: 5 }),
        sale(11, '2026-02-01', [
          { dens: 'سوبر', qty: 2, w: 90, l: 190, h: 20, price: 3000 },
          { dens: 'فرش', qty: 1, w: 160, m: 2, price: 85 },
        ]),
        sale(12, '2026-02-01', [{ dens: 'سوبر', qty: 1, u: 'قطعة', price: 700 }]),
        { id: 13, custId: 9, date: '2026-03-01', lines: [vol(1)] },
      ],
    });
    const lines = soldLines(d, 'c', 1, 'سوبر');
    expect(lines).toEqual([
      // 0.9 × 1.9 × 0.2 = 0.342 m³ × 3,000 = 1,026
      { key: '11:0', date: '2026-02-01', no: '11', qty: 2, w: 90, l: 190, h: 20, price: 1026 },
      { key: '10:0', date: '2026-01-05', no: '10', qty: 10, w: 100, l: 200, h: 10, price: 513 },
    ]);
    const row = takeLine({ ...EMPTY_ROW, name: 'سوبر', qty: '10' }, lines[1]);
    expect(validItems([row])).toEqual([{ name: 'سوبر', qty: 10, price: 513, w: 100, l: 200, h: 10 }]);
    // a width line: 1.6 m × 85 = 136 a piece
    expect(soldLines(d, 'c', 1, 'فرش')).toEqual([
      { key: '11:1', date: '2026-02-01', no: '11', qty: 1, w: 160, m: 2, price: 136 },
    ]);
  });

  it('is the purchase price after its discounts for a supplier', () => {
    const d = doc({
      purchases: [
        {
          id: 20,
          suppId: 2,
          no: ' A-7 ',
          date: '2026-01-02',
          disc: 10,
          lines: [{ dens: 'سوبر', qty: 5, w: 200, l: 100, h: 10, price: 3000, disc: 10 }],
        },
      ],
    });
    // 0.2 m³ × 3,000 × 0.9 × 0.9 = 486
    expect(soldLines(d, 's', 2, 'سوبر')).toEqual([
      { key: '20:0', date: '2026-01-02', no: 'A-7', qty: 5, w: 200, l: 100, h: 10, price: 486 },
    ]);
  });

  it.each<[string, number, 'c' | 's', Partial<RetRow>, string]>([
    ['a volume item without measures: the price per m³', 0, 'c', {}, '3000'],
    ['typed measures: the price of one piece', 0, 'c', { w: '100', l: '200', h: '10' }, '600'],
    ['a supplier return: the purchase price', 0, 's', { w: '100', l: '200', h: '10' }, '500'],
    ['a width piece of 160 cm at 85 a metre', 1, 'c', { w: '160', m: 2 }, '136'],
    ['a kilo item', 2, 's', {}, '40'],
  ])('%s', (_n, t, kind, row, want) => {
    expect(defaultPrice(types[t], kind, { ...EMPTY_ROW, ...row })).toBe(want);
  });

  it('choosing an item takes its name, code, width mode and price, and clears measures', () => {
    const row = pickType({ ...EMPTY_ROW, w: '100', l: '5', h: '5', from: '10:0' }, types[1], categories, 'c');
    expect(row).toMatchObject({ name: 'فرش', code: '12', m: 2, w: '', l: '', h: '', price: '85', from: '' });
  });
});

describe('the rows a return stores', () => {
  it('reads numbers as the number boxes do and drops rows without an item or a quantity', () => {
    const rows: RetRow[] = [
      { ...EMPTY_ROW, name: 'سوبر', qty: '٢٫٥', price: '3,000', code: ' 11 ' },
      { ...EMPTY_ROW, name: 'فرش', qty: '0', price: '85' },
      { ...EMPTY_ROW, name: '', qty: '3', price: '85' },
      { ...EMPTY_ROW, name: 'غرا', qty: '2', price: 'abc' },
      { ...EMPTY_ROW, name: 'فرش', qty: '1', price: '136', w: '160', l: '5', m: 2 },
    ];
    expect(validItems(rows)).toEqual([
      { name: 'سوبر', qty: 2.5, price: 3000, code: '11' },
      { name: 'غرا', qty: 2, price: 0 },
      { name: 'فرش', qty: 1, price: 136, w: 160, m: 2 },
    ]);
  });
});

describe('saving and deleting a return', () => {
  const base = doc({
    invoices: [sale(10, '2026-01-05', [vol(10)])],
    rets: [ret(5, 's', 2, [{ name: 'سوبر', qty: 1, price: 10 }], 4)],
  });
  const items: RetItem[] = [{ name: 'سوبر', qty: 2, price: 600, w: 100, l: 200, h: 10 }];
  const saved = saveReturn({ kind: 'c', pid: 1, date: '2026-03-02', items, note: '  مقاس غلط ' })(base);

  it('writes the return and its credit in one edit, numbered within its kind', () => {
    expect(saved.next).toBe(102);
    expect((saved.rets as Rec[])[1]).toEqual({
      id: 100,
      kind: 'c',
      pid: 1,
      date: '2026-03-02',
      no: 1,
      items,
      amount: 1200,
      note: 'مقاس غلط',
    });
    expect(saved.xst).toEqual([
      {
        id: 101,
        kind: 'customers',
        pid: 1,
        date: '2026-03-02',
        text: 'مرتجع عميل رقم 1',
        debit: 0,
        credit: 1200,
        ret: 100,
      },
    ]);
    // the invoice's 6,000 less the return's 1,200
    expect(ownBalance(saved, 'customers', 1)).toBe(4800);
    expect(statement(saved, 'customers', 1, { today: '2026-03-02' }).rows.map((r) => r.text)).toContain(
      'مرتجع عميل رقم 1',
    );
    const again = saveReturn({ kind: 'c', pid: 1, date: '2026-03-03', items, note: '' })(saved);
    expect((again.rets as Rec[])[2].no).toBe(2);
  });

  it('deletes the return with its entry only', () => {
    const imported = {
      id: 300,
      kind: 'customers',
      pid: 1,
      date: '2026-01-01',
      text: 'رصيد',
      debit: 50,
      credit: 0,
    };
    const withImport = { ...saved, xst: [...(saved.xst as Rec[]), imported] };
    const out = deleteReturn(100)(withImport);
    expect(out.rets).toEqual(base.rets);
    expect(out.xst).toEqual([imported]);
    expect(ownBalance(out, 'customers', 1)).toBe(6050);
    expect(deleteReturn(999)(withImport)).toBe(withImport);
  });
});

describe('a return saved without the right to change prices', () => {
  const base = doc({ invoices: [sale(10, '2026-01-05', [vol(10, 3000, 10)], { disc: 5 })] });
  const save = (price: number, measures: object = { w: 100, l: 200, h: 10 }) =>
    saveReturn({
      kind: 'c',
      pid: 1,
      date: '2026-03-02',
      items: [{ name: 'سوبر', qty: 1, price, ...measures }],
      note: '',
    })(base);
  it.each<[string, Doc, boolean]>([
    ['the price paid on his line', save(513), true],
    ["the type's price of the typed piece", save(600, { w: 100, l: 200, h: 10 }), true],
    ['the price per m³ of a row without measures', save(3000, {}), true],
    ['any other price', save(512), false],
  ])('%s: allowed %s', (_n, next, ok) => {
    expect(guardAllows(base, next, false, false)).toBe(ok);
    expect(guardAllows(base, next, true, false)).toBe(true);
  });
});
