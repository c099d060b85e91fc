import { describe, expect, it } from 'vitest';
import { emptyDoc, type Doc, type Rec } from './doc';
import { attribute, checkEdit, containsAll, guardAllows, recordLabel } from './guard';

const doc = (over: Partial<Doc> & Record<string, unknown>): Doc => ({ ...emptyDoc(), ...over });

const base = doc({
  types: [{ id: 1, name: 'سفنج ٢٥', price: 120, buy: 90, tiers: [100, 110] }],
  customers: [
    { id: 2, name: 'أحمد', code: 1, disc: 5, dtype: 'inv' },
    { id: 3, name: 'سعيد', code: 2, disc: 3, dtype: 'month', prices: { 'سفنج ٢٥': 115 } },
  ],
  invoices: [{ id: 4, custId: 2, disc: 0, lines: [{ t: 'سفنج ٢٥', price: 120, q: 1, disc: 0 }] }],
  mdisc: [],
  next: 5,
});

const setInvoice = (inv: Rec): Doc => ({ ...base, invoices: [inv] });
const addInvoice = (inv: Rec): Doc => ({ ...base, invoices: [...base.invoices, inv], next: 6 });
const line = (over: Rec | object) => ({ t: 'سفنج ٢٥', price: 120, q: 1, disc: 0, ...over });

describe('change guard (prices and discounts rights)', () => {
  // [name, new document, may change prices, may change discounts, allowed]
  const cases: [string, Doc, boolean, boolean, boolean][] = [
    [
      'line price set to an item type price',
      setInvoice({ ...base.invoices[0], lines: [line({ price: 110 })] }),
      false,
      false,
      true,
    ],
    [
      'line price set to a customer price',
      setInvoice({ ...base.invoices[0], lines: [line({ price: 115 })] }),
      false,
      false,
      true,
    ],
    [
      'line price set to an unknown price',
      setInvoice({ ...base.invoices[0], lines: [line({ price: 99 })] }),
      false,
      false,
      false,
    ],
    [
      'line price unknown, with the price right',
      setInvoice({ ...base.invoices[0], lines: [line({ price: 99 })] }),
      true,
      false,
      true,
    ],
    [
      'line discount without the discount right',
      addInvoice({ id: 5, custId: 2, lines: [line({ disc: 2 })] }),
      true,
      false,
      false,
    ],
    [
      'invoice discount equal to the customer discount',
      addInvoice({ id: 5, custId: 2, disc: 5, lines: [] }),
      false,
      false,
      true,
    ],
    [
      'invoice discount unlike the customer discount',
      addInvoice({ id: 5, custId: 2, disc: 7, lines: [] }),
      false,
      false,
      false,
    ],
    [
      'customer with a monthly discount type',
      addInvoice({ id: 5, custId: 3, disc: 3, lines: [] }),
      false,
      false,
      false,
    ],
    [
      'purchase discount never follows the supplier',
      doc({ ...base, purchases: [{ id: 5, suppId: 1, disc: 2 }] }),
      true,
      false,
      false,
    ],
    [
      'any discount with the discount right',
      addInvoice({ id: 5, custId: 3, disc: 9, lines: [line({ disc: 4 })] }),
      false,
      true,
      true,
    ],
    ['item price changed', doc({ ...base, types: [{ ...base.types[0], price: 130 }] }), false, false, false],
    [
      'item price changed with the price right',
      doc({ ...base, types: [{ ...base.types[0], price: 130 }] }),
      true,
      false,
      true,
    ],
    [
      'tiers with trailing zeros count as unchanged',
      doc({ ...base, types: [{ ...base.types[0], tiers: [100, 110, 0] }] }),
      false,
      false,
      true,
    ],
    [
      'tiers moved count as changed',
      doc({ ...base, types: [{ ...base.types[0], tiers: [0, 100, 110] }] }),
      false,
      false,
      false,
    ],
    [
      'new item type without prices',
      doc({ ...base, types: [...base.types, { id: 5, name: 'x', price: 0, tiers: [0] }] }),
      false,
      false,
      true,
    ],
    [
      'new item type with a price',
      doc({ ...base, types: [...base.types, { id: 5, name: 'x', price: 50 }] }),
      false,
      false,
      false,
    ],
    [
      'customer tier changed',
      doc({ ...base, customers: [{ ...base.customers[0], tier: 1 }, base.customers[1]] }),
      false,
      true,
      false,
    ],
    [
      'customer renamed',
      doc({ ...base, customers: [{ ...base.customers[0], name: 'أحمد علي' }, base.customers[1]] }),
      false,
      false,
      true,
    ],
    [
      'customer discount changed',
      doc({ ...base, customers: [{ ...base.customers[0], disc: 6 }, base.customers[1]] }),
      true,
      false,
      false,
    ],
    [
      'new customer with tier 4',
      doc({ ...base, customers: [...base.customers, { id: 5, name: 'ن', tier: 4 }] }),
      false,
      false,
      true,
    ],
    [
      'new customer with tier 1',
      doc({ ...base, customers: [...base.customers, { id: 5, name: 'ن', tier: 1 }] }),
      false,
      false,
      false,
    ],
    [
      'new customer with own prices',
      doc({ ...base, customers: [...base.customers, { id: 5, prices: { a: 1 } }] }),
      false,
      true,
      false,
    ],
    [
      'new customer with a discount',
      doc({ ...base, customers: [...base.customers, { id: 5, disc: 2 }] }),
      true,
      false,
      false,
    ],
    ['monthly discounts changed', doc({ ...base, mdisc: [{ id: 5, amount: 10 }] }), true, false, false],
  ];
  it.each(cases)('%s', (_name, next, prices, discounts, allowed) => {
    expect(guardAllows(base, next, prices, discounts)).toBe(allowed);
  });

  it.each(['upr', 'udis', 'uopen', 'utabs', 'usz', 'invSt', 'stabs', 'stn'])(
    'protected setting %s',
    (key) => {
      expect(guardAllows(base, doc({ ...base, [key]: { ali: 's' } }), true, true)).toBe(false);
    },
  );
});

describe('checkEdit by role', () => {
  const renamed = doc({ ...base, customers: [{ ...base.customers[0], name: 'جديد' }, base.customers[1]] });
  const withUsz = doc({ ...base, usz: { ali: 'l' } });
  const added = addInvoice({ id: 5, custId: 2, lines: [line({})] });
  it.each([
    ['owner', withUsz, ''],
    ['accountant', withUsz, 'prices'],
    ['accountant', renamed, ''],
    ['adder', renamed, 'adder'],
    ['adder', added, ''],
  ])('%s', (role, next, result) => {
    expect(checkEdit(role, 'ali', base, next)).toBe(result);
  });

  it('a user with the price right on the document may change prices', () => {
    const b = doc({ ...base, upr: { ali: true } });
    const next = doc({ ...b, types: [{ ...base.types[0], price: 130 }] });
    expect(checkEdit('accountant', 'Ali', b, next)).toBe('');
    expect(checkEdit('accountant', 'omar', b, next)).toBe('prices');
  });
});

describe('add-only comparison', () => {
  const old = doc({ invoices: [{ id: 1, no: 1, lines: [{ q: 1 }, { q: 2 }] }], next: 2 });
  it.each([
    [
      'an added invoice and a raised counter',
      doc({ ...old, invoices: [...old.invoices, { id: 2 }], next: 3 }),
      true,
    ],
    [
      'a member that was missing set on an existing record',
      doc({ ...old, invoices: [{ ...old.invoices[0], note: 'x' }] }),
      true,
    ],
    ['records reordered', doc({ ...old, invoices: [{ id: 2 }, ...old.invoices], next: 3 }), true],
    ['an existing field changed', doc({ ...old, invoices: [{ ...old.invoices[0], no: 2 }] }), false],
    [
      'a line removed from an existing invoice',
      doc({ ...old, invoices: [{ ...old.invoices[0], lines: [{ q: 1 }] }] }),
      false,
    ],
    [
      'a line added to an existing invoice',
      doc({ ...old, invoices: [{ ...old.invoices[0], lines: [{ q: 1 }, { q: 2 }, { q: 3 }] }] }),
      false,
    ],
    ['a record removed', doc({ ...old, invoices: [] }), false],
    ['the counter lowered', doc({ ...old, next: 1 }), false],
    ['a list replaced by an object', doc({ ...old, invoices: {} as unknown as Rec[] }), false],
  ])('%s', (_name, next, allowed) => {
    expect(containsAll(old, next)).toBe(allowed);
  });
});

describe('attribution', () => {
  it('marks added and changed records and writes a line per change', () => {
    const old = doc({
      customers: [{ id: 1, name: 'أحمد', by: 'omar' }],
      suppliers: [{ id: 2, name: 'مورد ١' }],
      invoices: [{ id: 3, no: 12, total: 10 }],
    });
    const next = doc({
      ...old,
      customers: [
        { id: 1, name: 'أحمد علي', by: 'omar' },
        { id: 4, name: 'سعيد' },
        { id: 5, name: 'محمود' },
      ],
      suppliers: [],
    });
    const lines: string[] = [];
    const out = attribute(old, next, 'ali', lines);
    expect(lines).toEqual(['عدّل عميل أحمد علي', 'أضاف عميل سعيد', 'أضاف عميل محمود', 'حذف مورد مورد ١']);
    expect(out.customers).toEqual([
      { id: 1, name: 'أحمد علي', by: 'omar', eby: 'ali' },
      { id: 4, name: 'سعيد', by: 'ali' },
      { id: 5, name: 'محمود', by: 'ali' },
    ]);
    expect(out.invoices).toBe(old.invoices);
  });

  it('a copy that differs only in its marks is not a change', () => {
    const old = doc({ cashbook: [{ id: 1, amount: 5, eby: 'omar' }] });
    const next = doc({ cashbook: [{ id: 1, amount: 5, eby: 'ali' }] });
    const lines: string[] = [];
    expect(attribute(old, next, 'ali', lines)).toBe(next);
    expect(lines).toEqual([]);
  });

  it('does nothing without a user name', () => {
    const next = doc({ customers: [{ id: 1 }] });
    const lines: string[] = [];
    expect(attribute(emptyDoc(), next, '', lines)).toBe(next);
    expect(lines).toEqual([]);
  });

  it.each([
    [{ id: 1, name: 'أحمد', no: 3 }, 'أحمد'],
    [{ id: 1, no: 12 }, '#12'],
    [{ id: 1, no: '', amount: 250 }, '250'],
    [{ id: 9 }, '9'],
  ])('label of %j is %s', (rec, label) => {
    expect(recordLabel(rec as Rec)).toBe(label);
  });
});
