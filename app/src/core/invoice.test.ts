import { describe, expect, it } from 'vitest';
import {
  invoiceTotal,
  invoiceTotals,
  lineAmount,
  lineMeasure,
  lineTotal,
  lineVolume,
  paidOn,
  receiptSums,
  unitPrice,
  type Line,
} from './invoice';
import type { Rec } from './doc';
import { fmtNum, roundPound } from './money';

const inv = (fields: Record<string, unknown>) => ({ id: 1, ...fields });

describe('line formulas', () => {
  const volume: Line = { qty: 2, w: 160, l: 200, h: 20, price: 2300, disc: 5 };
  it.each<[string, Line, number, number, number]>([
    // name, line, measure, volume, amount
    ['volume line with line discount', volume, 0.64, 1.28, 2796.8],
    ['width line (mode 2)', { qty: 3, w: 160, l: 200, h: 20, price: 85, m: 2 }, 1.6, 0, 408],
    ['width line (mode 3)', { qty: 1, w: 90, l: 190, price: 100, m: 3 }, 0.9, 0, 90],
    ['unit line', { qty: 4, w: 0, l: 0, h: 0, price: 150, u: 'قطعة' }, 0, 0, 600],
    [
      'unit line ignores sizes and width mode',
      { qty: 2, w: 50, l: 50, h: 50, price: 10, u: 'كيلو', m: 2 },
      0,
      0,
      20,
    ],
    ['100 % line discount', { qty: 1, w: 100, l: 100, h: 100, price: 500, disc: 100 }, 1, 1, 0],
    ['missing fields count as 0', { price: 10 }, 0, 0, 0],
  ])('%s', (_name, line, measure, vol, amount) => {
    expect(lineMeasure(line)).toBeCloseTo(measure, 12);
    expect(lineVolume(line)).toBeCloseTo(vol, 12);
    expect(lineAmount(line)).toBeCloseTo(amount, 9);
  });

  it('shows the unit price after discount and the line total in whole pounds', () => {
    expect(unitPrice(volume)).toBeCloseTo(1398.4, 9);
    expect(fmtNum(roundPound(unitPrice(volume)))).toBe('1,398');
    expect(lineTotal(volume)).toBe(2797);
  });

  it.each<[string, Line, number]>([
    ['by width', { qty: 3, w: 160, price: 85 }, 408],
    ['kilogram line', { qty: 7, w: 160, price: 42.5, k: true }, 298],
    ['discount, length and height do not enter', { qty: 1, w: 100, l: 200, h: 30, price: 50, disc: 50 }, 50],
  ])('delivery-note line %s', (_name, line, total) => expect(lineTotal(line, 'zilaf')).toBe(total));
});

describe('invoice totals', () => {
  it('volume line with line and invoice discounts, VAT and transport', () => {
    const t = invoiceTotals(
      inv({
        lines: [{ qty: 2, w: 160, l: 200, h: 20, price: 2300, disc: 5 }],
        disc: 10,
        vat: true,
        transport: 100,
      }),
    );
    expect(t.sub).toBe(2797);
    expect(t.afterDisc).toBeCloseTo(2517.3, 9);
    expect(t.vat).toBeCloseTo(352.422, 9);
    expect(t.total).toBe(2970);
    expect(t.vol).toBeCloseTo(1.28, 12);
  });

  it('rounds each line before summing', () => {
    const half: Line = { qty: 1, u: 'قطعة', price: 100.5 };
    expect(invoiceTotals(inv({ lines: [half, half] })).sub).toBe(202);
  });

  it.each([
    ['100 % invoice discount leaves the rounded transport', { disc: 100, transport: 30.5 }, 31],
    ['VAT off', { vat: false }, 1000],
    ['VAT on', { vat: true }, 1140],
    ['transport adds after VAT', { vat: true, transport: 0.4 }, 1140],
    ['a discount, VAT and transport that meet at a half round up', { disc: 50, transport: 0.5 }, 501],
  ])('%s', (_name, fields, total) => {
    const lines = [{ qty: 1, u: 'قطعة', price: 1000 }];
    expect(invoiceTotals(inv({ lines, ...fields })).total).toBe(total);
  });

  it('width and unit lines add no volume; volume is not rounded', () => {
    const t = invoiceTotals(
      inv({
        lines: [
          { qty: 3, w: 160, l: 200, h: 20, price: 85, m: 2 },
          { qty: 4, price: 150, u: 'قطعة' },
          { qty: 1, w: 33, l: 33, h: 33, price: 0 },
        ],
      }),
    );
    expect(t.vol).toBeCloseTo(0.035937, 12);
    expect(t.sub).toBe(1008);
  });

  it('a delivery-note invoice ignores its discount and VAT', () => {
    const t = invoiceTotals(
      inv({
        tpl: 'zilaf',
        disc: 20,
        vat: true,
        transport: 10,
        lines: [
          { qty: 3, w: 160, l: 200, h: 20, price: 85 },
          { qty: 7, price: 42.5, k: true },
        ],
      }),
    );
    expect(t).toEqual({ vol: 0, sub: 706, afterDisc: 706, vat: 0, total: 716 });
  });

  it('an invoice without lines totals its transport', () => {
    expect(invoiceTotals(inv({ transport: 25 }))).toEqual({
      vol: 0,
      sub: 0,
      afterDisc: 0,
      vat: 0,
      total: 25,
    });
  });

  it('second template is priced as the standard one', () => {
    const lines = [{ qty: 1, w: 100, price: 85, m: 2 }];
    expect(invoiceTotals(inv({ tpl: 'dovani', lines, vat: true })).total).toBe(97);
  });
});

describe('the amount due alone', () => {
  const vol: Line = { qty: 2, w: 160, l: 200, h: 20, price: 2300, disc: 5 };
  it.each<[string, Record<string, unknown>]>([
    ['volume line with discounts, VAT and transport', { lines: [vol], disc: 10, vat: true, transport: 100 }],
    [
      'lines that meet at halves',
      {
        lines: [
          { qty: 1, u: 'قطعة', price: 100.5 },
          { qty: 3, price: 0.1, u: 'x' },
        ],
      },
    ],
    [
      'a delivery note',
      { tpl: 'zilaf', disc: 20, vat: true, transport: 10, lines: [vol, { qty: 7, price: 42.5, k: true }] },
    ],
    [
      'amounts stored as text with Arabic digits',
      { lines: [{ qty: '٣', w: '90', m: 2, price: '85.5' }], disc: '7.5' },
    ],
    ['holes and non-objects among the lines', { lines: [null, 5, 'x', vol], transport: 'abc' }],
    ['no lines', { transport: 25.5 }],
    ['lines that are not a list', { lines: { qty: 1 }, vat: true }],
  ])('%s: the same number as the full totals', (_name, fields) => {
    const i = inv(fields) as Rec;
    expect(invoiceTotal(i)).toBe(invoiceTotals(i).total);
  });
});

describe('paid on an invoice', () => {
  const invoice = inv({ id: 7, lines: [{ qty: 1, u: 'قطعة', price: 1000 }], prev: 500, down: 200 });
  const receipts = [
    { id: 8, invId: 7, amount: 100 },
    { id: 9, invId: 3, amount: 999 },
    { id: 10, amount: 50 }, // tied to no invoice
    { id: 11, invId: 7, amount: 50 },
    { id: 12, invId: '7', amount: '٢٥' }, // an old document's texts read as typed
    { id: 13, invId: true, amount: 1000 }, // not an id
  ];
  it('is the down payment plus the receipts tied to it', () => {
    expect(paidOn(invoice, receiptSums(receipts))).toBe(200 + 100 + 50 + 25);
    expect(paidOn(inv({ id: 2 }), receiptSums([]))).toBe(0);
    expect(paidOn({ down: 40 } as unknown as Rec, receiptSums(receipts))).toBe(40); // a record without id
  });
  it('sums the receipts once per receipts collection', () => {
    expect(receiptSums(receipts)).toBe(receiptSums(receipts));
    expect(receiptSums([...receipts]).get(7)).toBe(175);
  });
});
