import { describe, expect, it } from 'vitest';
import { emptyDoc, type Doc, type Rec } from './doc';
import {
  filterPurchases,
  NO_PURCHASE_FILTER,
  purchaseFileName,
  purchaseLines,
  purchaseRows,
  purchaseSums,
  purchaseTitle,
  type PurchaseFilter,
} from './purchases';
import { stdSheet } from './sheet';

// Two suppliers: "مصنع النور" shows code 7 (stored), "الأمل للكيماويات" its position, 2.
const doc: Doc = {
  ...emptyDoc(),
  suppliers: [
    { id: 1, name: 'مصنع النور', code: 7 },
    { id: 2, name: 'الأمل للكيماويات' },
  ],
  purchases: [
    { id: 10, suppId: 1, date: '2026-01-05', no: ' A-17 ', amount: 3450, paid: 3450, cash: true },
    { id: 11, suppId: 2, date: '2026-02-01', no: '', amount: 1200, paid: 200 },
    { id: 12, suppId: 2, date: '2026-01-05', amount: 500, note: 'مشتريات' },
    { id: 13, suppId: 9, date: '2026-03-01', no: '717', amount: 100 },
  ],
};
const rows = purchaseRows(doc);
const ids = (f: Partial<PurchaseFilter>) =>
  filterPurchases(rows, { ...NO_PURCHASE_FILTER, ...f }).map((r) => r.rec.id);

describe('the purchases list', () => {
  it('lists newest date first, then the largest id, with each figure', () => {
    expect(rows.map((r) => r.rec.id)).toEqual([13, 11, 12, 10]);
    expect(rows[3]).toMatchObject({ no: 'A-17', suppName: 'مصنع النور', code: '7', cash: true, rem: 0 });
    expect(rows[2]).toMatchObject({
      suppName: 'الأمل للكيماويات',
      code: '2',
      cash: false,
      paid: 0,
      rem: 500,
    });
    expect(rows[0]).toMatchObject({ suppName: '', code: '' });
  });

  it.each<[string, Partial<PurchaseFilter>, number[]]>([
    ['no filter', {}, [13, 11, 12, 10]],
    ['part of the supplier number', { text: ' 17 ' }, [13, 10]],
    ['part of a supplier name', { text: 'الأمل' }, [11, 12]],
    ['a display code equals', { text: '7' }, [13, 10]],
    ['a code is not matched by part', { text: '2' }, [11, 12]],
    ['dates are inclusive', { from: '2026-01-05', to: '2026-02-01' }, [11, 12, 10]],
    ['from only', { from: '2026-02-01' }, [13, 11]],
    ['cash purchases', { kind: 'cash' }, [10]],
    ['credit purchases', { kind: 'credit' }, [13, 11, 12]],
    ['credit of one supplier in January', { text: 'الأمل', kind: 'credit', to: '2026-01-31' }, [12]],
  ])('%s', (_n, f, want) => {
    expect(ids(f)).toEqual(want);
  });

  it('sums what is shown', () => {
    expect(purchaseSums(filterPurchases(rows, { ...NO_PURCHASE_FILTER, text: 'الأمل' }))).toEqual({
      count: 2,
      amount: 1700,
      paid: 200,
      rem: 1500,
    });
  });

  it.each([
    ['', '', 'الفواتير السابقة'],
    ['2026-01-01', '', 'الفواتير السابقة (2026-01-01 إلى ...)'],
    ['', '2026-01-31', 'الفواتير السابقة (... إلى 2026-01-31)'],
  ])('heading from %j to %j', (from, to, want) => {
    expect(purchaseTitle(from, to)).toBe(want);
  });
});

describe('a purchase on its sheet', () => {
  it.each<[string, Rec, object[]]>([
    [
      'stored lines as they are',
      {
        id: 5,
        lines: [{ dens: 'سوبر', qty: 5, w: 200, l: 100, h: 10, price: 3000 }],
        items: [{ name: 'x' }],
      },
      [{ dens: 'سوبر', qty: 5, w: 200, l: 100, h: 10, price: 3000 }],
    ],
    [
      'an older purchase with items only: unit lines',
      {
        id: 5,
        items: [
          { name: 'سوبر', unit: 'م³', qty: 1.5, price: 2700 },
          { name: 'غرا', qty: 3, price: 40 },
        ],
      },
      [
        { qty: 1.5, dens: 'سوبر', price: 2700, u: 'م³' },
        { qty: 3, dens: 'غرا', price: 40, u: 'وحدة' },
      ],
    ],
    [
      'a bare amount: one line of its note',
      { id: 5, amount: 1200, note: 'مشتريات' },
      [{ qty: 1, dens: 'مشتريات', price: 1200, u: 'وحدة' }],
    ],
  ])('%s', (_n, rec, want) => {
    expect(purchaseLines(rec)).toEqual(want);
  });

  it('a bare purchase without a number is titled and shared by its record id and shows its amount', () => {
    const rec = { id: 44, suppId: 2, amount: 1200, note: 'مشتريات', date: '2026-02-01' };
    const s = stdSheet(doc, rec, 'purchase');
    expect(s.title.value).toBe('44');
    expect(purchaseFileName(rec)).toBe('فاتورة-شراء-44');
    expect(purchaseFileName({ id: 45, no: ' 9 ' })).toBe('فاتورة-شراء-9');
    expect(s.lines.map((l) => [l.qty, l.dens, l.amount])).toEqual([['1', 'مشتريات', '1,200']]);
    expect(s.grid.find((c) => c.label === 'قيمة الفاتورة')?.value).toBe('1,200');
  });
});
