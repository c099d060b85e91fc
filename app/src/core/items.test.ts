import { describe, expect, it } from 'vitest';
import { emptyDoc, type Doc } from './doc';
import {
  addCategory,
  addMissingTypes,
  addType,
  deleteCategory,
  deleteType,
  findByCode,
  findByName,
  lineUnit,
  nextCode,
  setCategoryCalc,
  setCategoryStart,
  setTierPrice,
  setTypeCat,
  setTypeName,
  typeNameTaken,
  shownUnit,
  sortTypes,
  startCollides,
  tierPrice,
  typeMethod,
  updateCategory,
  widthMode,
  type Category,
  type ItemType,
} from './items';

const cats: Category[] = [
  { id: 1, name: 'مراتب', calc: 2 },
  { id: 2, name: 'شرائح', calc: 3 },
  { id: 3, name: 'إكسسوار', calc: 4 },
  { id: 4, name: 'بلوكات' },
];

describe('how a type measures its lines', () => {
  it.each<[string, Partial<ItemType>, number, number, string, string]>([
    // name, type fields, method, width mode, line unit, unit shown on such a line
    ['no category, no unit: volume', {}, 1, 0, '', 'متر مكعب'],
    ['no category, unit cubic metre: volume', { unit: 'متر مكعب' }, 1, 0, '', 'متر مكعب'],
    ['kilo in a method-1 category: per unit', { cat: 4, unit: 'كيلو' }, 1, 0, 'كيلو', 'كيلو'],
    ['kilo in a method-2 category: width, no unit', { cat: 1, unit: 'كيلو' }, 2, 2, '', 'متر'],
    ['method 3', { cat: 2 }, 3, 3, '', 'متر'],
    ['method 4 without unit: piece', { cat: 3 }, 4, 0, 'قطعة', 'قطعة'],
    ['method 4 with its own unit', { cat: 3, unit: 'طقم' }, 4, 0, 'طقم', 'طقم'],
    ['method 4 with cubic metre: piece', { cat: 3, unit: 'متر مكعب' }, 4, 0, 'قطعة', 'قطعة'],
    ['category deleted: volume again', { cat: 99 }, 1, 0, '', 'متر مكعب'],
    ['empty unit string is cubic metre', { cat: 4, unit: '' }, 1, 0, '', 'متر مكعب'],
  ])('%s', (_name, fields, method, m, u, shown) => {
    const type = { id: 1, name: 'x', ...fields } as ItemType;
    expect(typeMethod(type, cats)).toBe(method);
    expect(widthMode(type, cats)).toBe(m);
    expect(lineUnit(type, cats)).toBe(u);
    expect(shownUnit({ u, m: m || undefined })).toBe(shown);
  });
});

describe('finding types', () => {
  const types: ItemType[] = [
    { id: 1, name: 'فوم 20', code: 7 },
    { id: 2, name: 'سوست', code: 12 },
    { id: 3, name: 'سفنج', code: 12 },
    { id: 4, name: 'فوم 20', code: 8 },
    { id: 5, name: 'مرتبة' },
    { id: 6, name: 'مخدة', code: 0 },
  ];
  it.each([
    ['  سوست ', 2],
    ['فو', 1], // one name begins with it; duplicates take the first
    ['فوم 20', 1],
    ['س', undefined], // one letter never picks by prefix
    ['م', undefined],
    ['مر', 5],
    ['سو', 2],
    ['', undefined],
    ['   ', undefined],
    ['بطانية', undefined],
  ])('by name %j', (text, id) => expect(findByName(types, text)?.id).toBe(id));

  it('a two-letter prefix shared by two names picks nothing', () => {
    expect(findByName([...types, { id: 9, name: 'فوط' }], 'فو')).toBeUndefined();
  });

  it.each([
    ['12', 2],
    ['١٢', 2],
    ['۱۲', 2],
    [' 7 ', 1],
    ['0', 6],
    ['5', undefined], // display code from id is not typed by code
    ['', undefined],
    ['07', undefined],
  ])('by code %j', (text, id) => expect(findByCode(types, text)?.id).toBe(id));
});

describe('tier prices', () => {
  const based: ItemType = { id: 1, name: 'a', price: 0, tiers: [null, 7, null, 9, null] };
  const full: ItemType = { id: 2, name: 'b', price: 100, tiers: [80, 90, null, 95, 110] };
  it.each<[ItemType | undefined, number | undefined, number]>([
    [based, 3, 7],
    [based, undefined, 7],
    [based, 4, 9],
    [based, 1, 7],
    [based, 5, 7],
    [full, 1, 80],
    [full, 4, 95],
    [full, 5, 110],
    [full, undefined, 100],
    [{ id: 3, name: 'c', price: 50 }, 4, 50], // no tiers at all
    [{ id: 4, name: 'd', tiers: [0, -5, null, 0, 0] }, 2, 0],
    [undefined, 4, 0],
  ])('type %j tier %s gives %s', (type, tier, price) => expect(tierPrice(type, tier)).toBe(price));
});

describe('codes', () => {
  const cat = (id: number, start?: number): Category => ({ id, name: 'c' + id, ...(start ? { start } : {}) });
  const withStart = [cat(1, 100), cat(2), cat(3, 500)];
  it.each<[string, ItemType[], number | undefined, number]>([
    [
      'start 100 skips codes used in other categories',
      [
        { id: 1, name: 'a', code: 100, cat: 2 },
        { id: 2, name: 'b', code: 101, cat: 3 },
        { id: 3, name: 'c', code: 250 },
      ],
      1,
      102,
    ],
    ['start 100 and no types', [], 1, 100],
    [
      'no start: largest display code + 1',
      [
        { id: 1, name: 'a', code: 100, cat: 1 },
        { id: 40, name: 'b' },
      ],
      2,
      101,
    ],
    [
      'display code from id counts',
      [
        { id: 40, name: 'b' },
        { id: 2, name: 'c', code: 3 },
      ],
      undefined,
      41,
    ],
    ['no category and no types', [], undefined, 1],
    [
      'category continues after its own largest code',
      [
        { id: 1, name: 'a', code: 120, cat: 1 },
        { id: 2, name: 'b', code: 121 },
      ],
      1,
      122,
    ],
    ['own codes below start do not pull it down', [{ id: 1, name: 'a', code: 3, cat: 1 }], 1, 100],
    ['unknown category: as if none', [{ id: 1, name: 'a', code: 9 }], 77, 10],
  ])('%s', (_name, types, catId, code) => expect(nextCode(types, withStart, catId)).toBe(code));

  it('a start code colliding with another category only warns', () => {
    const types: ItemType[] = [
      { id: 1, name: 'a', code: 100, cat: 2 },
      { id: 2, name: 'b', code: 200, cat: 1 },
    ];
    expect(startCollides(types, 1, 100)).toBe(true);
    expect(startCollides(types, 1, 200)).toBe(false); // its own type
    expect(startCollides(types, 1, 0)).toBe(false);
  });

  it('sorts by display code, ties by id', () => {
    const sorted = sortTypes([
      { id: 5, name: 'a', code: 3 },
      { id: 2, name: 'b' },
      { id: 1, name: 'c', code: 3 },
      { id: 9, name: 'd', code: 0 },
    ]);
    expect(sorted.map((t) => t.id)).toEqual([9, 2, 1, 5]);
  });
});

const doc = (fields: Partial<Doc>): Doc => ({ ...emptyDoc(), next: 10, ...fields });

describe('category edits', () => {
  it('adds a category with an id from the counter, method and start only when set', () => {
    const d1 = addCategory('  مراتب ', 1, 0)(doc({}));
    expect(d1.categories).toEqual([{ id: 10, name: 'مراتب' }]);
    expect(d1.next).toBe(11);
    const d2 = addCategory('شرائح', 3, 200)(d1);
    expect(d2.categories).toEqual([
      { id: 10, name: 'مراتب' },
      { id: 11, name: 'شرائح', calc: 3, start: 200 },
    ]);
  });

  it.each(['', '  ', 'مراتب', ' مراتب '])('adds nothing for the name %j', (name) => {
    const d = doc({ categories: [{ id: 1, name: 'مراتب' }] });
    expect(addCategory(name, 2, 5)(d)).toBe(d);
  });

  it('method and start changes keep the stored form (no calc 1, no start 0)', () => {
    const d = doc({ categories: [{ id: 1, name: 'a', calc: 2, start: 50 }] });
    expect(setCategoryCalc(1, 1)(d).categories).toEqual([{ id: 1, name: 'a', start: 50 }]);
    expect(setCategoryCalc(1, 4)(d).categories).toEqual([{ id: 1, name: 'a', calc: 4, start: 50 }]);
    expect(setCategoryStart(1, 0)(d).categories).toEqual([{ id: 1, name: 'a', calc: 2 }]);
    expect(setCategoryStart(1, 70)(d).categories).toEqual([{ id: 1, name: 'a', calc: 2, start: 70 }]);
  });

  it('the edit form saves the trimmed name and refuses another category’s name', () => {
    const d = doc({
      categories: [
        { id: 1, name: 'a', calc: 2 },
        { id: 2, name: 'b' },
      ],
    });
    expect(updateCategory(1, ' c ', 1, 30)(d).categories).toEqual([
      { id: 1, name: 'c', start: 30 },
      { id: 2, name: 'b' },
    ]);
    expect(updateCategory(1, 'a', 3, 0)(d).categories).toEqual([
      { id: 1, name: 'a', calc: 3 },
      { id: 2, name: 'b' },
    ]);
    expect(updateCategory(1, 'b', 3, 0)(d)).toBe(d);
    expect(updateCategory(1, ' ', 3, 0)(d)).toBe(d);
  });

  it('deleting a category keeps its types without category and shares untouched parts', () => {
    const other = { id: 6, name: 'y', cat: 2 };
    const d = doc({
      categories: [
        { id: 1, name: 'a' },
        { id: 2, name: 'b' },
      ],
      types: [{ id: 5, name: 'x', cat: 1 }, other],
    });
    const out = deleteCategory(1)(d);
    expect(out.categories).toEqual([{ id: 2, name: 'b' }]);
    expect(out.types).toEqual([{ id: 5, name: 'x' }, other]);
    expect(out.types[1]).toBe(other);
    expect(d.types[0]).toEqual({ id: 5, name: 'x', cat: 1 }); // input untouched
  });
});

describe('type edits', () => {
  it('a tier cell makes a missing tiers list of five nulls; 0 or empty stores null', () => {
    const d = doc({ types: [{ id: 1, name: 'a', price: 10 }] });
    const d1 = setTierPrice(1, 4, 12)(d);
    expect(d1.types[0].tiers).toEqual([null, null, null, 12, null]);
    expect(setTierPrice(1, 4, 0)(d1).types[0].tiers).toEqual([null, null, null, null, null]);
    expect(setTierPrice(1, 1, null)(d1).types[0].tiers).toEqual([null, null, null, 12, null]);
  });

  it('the retail cell edits price, 0 when empty', () => {
    const d = doc({ types: [{ id: 1, name: 'a', price: 10, tiers: [5, null, null, null, null] }] });
    expect(setTierPrice(1, 3, 25)(d).types[0]).toEqual({
      id: 1,
      name: 'a',
      price: 25,
      tiers: [5, null, null, null, null],
    });
    expect(setTierPrice(1, 3, null)(d).types[0].price).toBe(0);
  });

  it('category "-" removes cat; deleting a type removes only it', () => {
    const d = doc({
      types: [
        { id: 1, name: 'a', cat: 3 },
        { id: 2, name: 'b' },
      ],
    });
    expect(setTypeCat(1, null)(d).types[0]).toEqual({ id: 1, name: 'a' });
    expect(deleteType(1)(d).types).toEqual([{ id: 2, name: 'b' }]);
    expect(deleteType(99)(d)).toBe(d);
  });

  it('the add row appends a type with the next code of its category', () => {
    const d = doc({
      categories: [{ id: 1, name: 'm', calc: 2, start: 100 }],
      types: [{ id: 2, name: 'old', code: 100 }],
    });
    const out = addType({
      name: ' سفنج 30 ',
      cat: 1,
      unit: 'كيلو',
      buy: 0,
      prices: { 4: 90, 5: 0, 1: 70, 2: null, 3: 85 },
    })(d);
    expect(out.types[1]).toEqual({
      id: 10,
      name: 'سفنج 30',
      price: 85,
      code: 101,
      unit: 'كيلو',
      cat: 1,
      tiers: [70, null, null, 90, null],
    });
    expect(out.next).toBe(11);
    const plain = addType({ name: 'x', prices: {}, buy: 12 })(d).types[1];
    expect(plain).toEqual({
      id: 10,
      name: 'x',
      price: 0,
      code: 101,
      buy: 12,
      tiers: [null, null, null, null, null],
    });
    expect(addType({ name: '  ', prices: { 3: 5 } })(d)).toBe(d);
  });

  describe('a name another type bears is refused, since look-ups would only find the first', () => {
    const d = doc({
      types: [
        { id: 1, name: 'فوم 16', code: 1 },
        { id: 2, name: 'Foam  Gold', code: 2 },
      ],
    });
    it.each([
      ['the same name', 'فوم 16', true],
      ['with blanks around', '  فوم 16 ', true],
      ['blanks and case aside', 'foam gold', true],
      ['another name', 'فوم 18', false],
    ])('%s', (_n, name, taken) => {
      expect(typeNameTaken(d.types as ItemType[], name)).toBe(taken);
      const added = addType({ name, prices: { 3: 10 } })(d);
      expect(added === d).toBe(taken);
      const renamed = setTypeName(2, name)(d);
      expect(renamed === d).toBe(taken && name !== 'foam gold');
    });
    it('a type keeps its own name', () => {
      expect(typeNameTaken(d.types as ItemType[], 'فوم 16', 1)).toBe(false);
    });
  });
});

describe('adding missing types from a document', () => {
  it('adds each unknown name once with the next numeric code', () => {
    const d = doc({
      types: [
        { id: 1, name: 'فوم', code: 40 },
        { id: 90, name: 'بلا كود' },
      ],
    });
    const out = addMissingTypes([
      { name: 'فوم', price: 5 },
      { name: 'سوست', price: 12.5 },
      { name: ' سوست ', price: 99 },
      { name: 'خيط', price: 0, buy: 30, unit: 'كيلو' },
      { name: 'لاصق', price: 0, buy: 0, unit: 'متر مكعب' },
      { name: '  ', price: 1 },
    ])(d);
    expect(out.types.slice(2)).toEqual([
      { id: 10, name: 'سوست', price: 12.5, code: 41 },
      { id: 11, name: 'خيط', price: 0, code: 42, buy: 30, unit: 'كيلو', kilo: true },
      { id: 12, name: 'لاصق', price: 0, code: 43 },
    ]);
    expect(out.next).toBe(13);
  });

  it('first code is 1 without coded types; nothing new changes nothing', () => {
    const d = doc({ types: [{ id: 1, name: 'a' }] });
    expect(addMissingTypes([{ name: 'b', price: 1, unit: 'كجم' }])(d).types[1]).toEqual({
      id: 10,
      name: 'b',
      price: 1,
      code: 1,
      unit: 'كجم',
      kilo: true,
    });
    expect(addMissingTypes([{ name: 'a', price: 1 }])(d)).toBe(d);
  });
});
