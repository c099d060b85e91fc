import { describe, expect, it } from 'vitest';
import { emptyDoc, type Doc, type Rec } from './doc';
import {
  addSheetType,
  blankBoxPrice,
  custPrice,
  deleteUnusedType,
  newTypeFault,
  savePriceSheet,
  setPermanentPrice,
  typeDeletable,
} from './custPrices';
import type { ItemType } from './items';

const doc = (over: Partial<Doc> = {}): Doc => ({ ...emptyDoc(), ...over });
// general price 85; cash (tier 4) 80; wholesale (tier 1) 70; no credit price
const foam: ItemType = { id: 10, name: 'فوم 20', price: 85, tiers: [70, null, null, 80, null] };
// no general price: its base price is its first tier price, 7
const bare: ItemType = { id: 11, name: 'ركن', price: 0, tiers: [null, 7, null, 9, null] };

describe('the price a customer pays for an item type', () => {
  it.each<[string, Rec | undefined, ItemType, number]>([
    ['a stored price wins over the tier', { id: 1, tier: 4, prices: { '10': 60 } }, foam, 60],
    ['a stored 0 counts', { id: 1, tier: 4, prices: { '10': 0 } }, foam, 0],
    ['no stored price: his tier (cash)', { id: 1, tier: 4, prices: { '11': 5 } }, foam, 80],
    ['no tier: retail, the general price', { id: 1 }, foam, 85],
    ['a tier the type has no price for: the general price', { id: 1, tier: 5 }, foam, 85],
    ['no general price: the first tier price', { id: 1, tier: 3 }, bare, 7],
    ['no general price, cash tier', { id: 1, tier: 4 }, bare, 9],
    ['no customer chosen: retail', undefined, foam, 85],
    ['an unreadable stored price is no price', { id: 1, tier: 1, prices: { '10': 'x' } }, foam, 70],
    ['a negative stored price is no price', { id: 1, tier: 1, prices: { '10': -5 } }, foam, 70],
  ])('%s', (_, customer, type, want) => expect(custPrice(customer, type)).toBe(want));

  it('an empty box of the sheet says what the customer gets: his tier and its price', () => {
    expect(blankBoxPrice({ id: 1, tier: 4 }, foam)).toEqual({ tier: 4, price: 80 });
    expect(blankBoxPrice({ id: 1 }, foam)).toEqual({ tier: 3, price: 85 });
  });
});

describe('saving the price sheet', () => {
  const cust = (over: Partial<Rec> = {}): Rec => ({ id: 1, name: 'عم سيد', tier: 4, ...over });
  const saved = (d: Doc) => d.customers && (d.customers as Rec[])[0];

  it.each<[string, Partial<Rec>, Record<number, string>, Record<string, number>]>([
    ['a typed price is stored', {}, { 10: '60' }, { '10': 60 }],
    ['0 is a price', {}, { 10: '0' }, { '10': 0 }],
    ['a cleared box removes the entry (the tier applies again)', { prices: { '10': 60 } }, { 10: '' }, {}],
    ['a box that is not a number removes the entry', { prices: { '10': 60 } }, { 10: '1.2.3' }, {}],
    [
      'untouched boxes keep their stored prices',
      { prices: { '11': 9 } },
      { 10: '60' },
      { '10': 60, '11': 9 },
    ],
  ])('%s', (_, before, typed, want) => {
    const d = savePriceSheet(1, { prices: typed, opening: null })(doc({ customers: [cust(before)] }));
    expect(saved(d)?.prices).toEqual(want);
  });

  it('writes the opening balance only when its box was touched', () => {
    const start = doc({ customers: [cust({ opening: 500 })] });
    expect(saved(savePriceSheet(1, { prices: {}, opening: null })(start))?.opening).toBe(500);
    expect(saved(savePriceSheet(1, { prices: {}, opening: '' })(start))?.opening).toBe(0);
    expect(saved(savePriceSheet(1, { prices: {}, opening: '1250.5' })(start))?.opening).toBe(1250.5);
  });

  it('keeps a price saved meanwhile with "💾" when its box was not changed here', () => {
    // the sheet was opened with no prices; meanwhile the editor stored 42.5 for type 11
    const opened = doc({ customers: [cust()] });
    const meanwhile = setPermanentPrice(1, 11, 42.5)(opened);
    const d = savePriceSheet(1, { prices: { 10: '60' }, opening: null })(meanwhile);
    expect(saved(d)?.prices).toEqual({ '10': 60, '11': 42.5 });
  });

  it('"💾" stores a price and leaves the document alone when it is already stored', () => {
    const start = doc({ customers: [cust({ prices: { '10': 60 } })] });
    expect(setPermanentPrice(1, 10, 60)(start)).toBe(start);
    expect(saved(setPermanentPrice(1, 10, 65)(start))?.prices).toEqual({ '10': 65 });
    expect(setPermanentPrice(99, 10, 65)(start)).toBe(start);
  });
});

describe('item types on the price sheet', () => {
  const types: ItemType[] = [foam, bare, { id: 12, name: 'مرتبة سوبر', price: 900 }];
  const withHistory = (over: Partial<Doc>) => doc({ types, next: 20, ...over });

  it.each<[string, Partial<Doc>, boolean]>([
    ['a type nothing names may go', {}, true],
    ['a type on an invoice line stays', { invoices: [{ id: 1, lines: [{ dens: 'فوم 20 ' }] }] }, false],
    ['a type on a purchase item stays', { purchases: [{ id: 1, items: [{ name: 'فوم 20' }] }] }, false],
    ['a type on a purchase line stays', { purchases: [{ id: 1, lines: [{ dens: 'فوم 20' }] }] }, false],
    ['a type on a return stays', { rets: [{ id: 1, kind: 'c', items: [{ name: 'فوم 20' }] }] }, false],
    ["another type's history does not count", { invoices: [{ id: 1, lines: [{ dens: 'ركن' }] }] }, true],
  ])('%s', (_, over, deletable) => {
    const d = withHistory(over);
    expect(typeDeletable(d, foam)).toBe(deletable);
    const after = deleteUnusedType(10)(d);
    expect((after.types as ItemType[]).some((t) => t.id === 10)).toBe(!deletable);
  });

  it.each<[string, string, '' | 'blank' | 'taken']>([
    ['a new name', 'سوست', ''],
    ['a blank name', '   ', 'blank'],
    ['a name a type bears', 'فوم 20', 'taken'],
    ['the same name with other blanks and case', '  فوم   20 ', 'taken'],
  ])('"+ إضافة صنف" with %s', (_, name, fault) => {
    const d = doc({ types, next: 20 });
    expect(newTypeFault(d, name)).toBe(fault);
    const after = addSheetType(name)(d);
    if (fault) expect(after).toBe(d);
    else {
      expect((after.types as ItemType[]).at(-1)).toEqual({ id: 20, name: name.trim(), price: 0 });
      expect(after.next).toBe(21);
    }
  });
});
