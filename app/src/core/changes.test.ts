import { describe, expect, it } from 'vitest';
import { applyChange, diffDocs, isEmptyChange, isRecordList } from './changes';

type Obj = Record<string, unknown>;

const a = { id: 1, n: 'a' };
const b = { id: 2, n: 'b' };
const c = { id: 3, n: 'c' };
const d = { id: 4, n: 'd' };
const base: Obj = { customers: [a, b, c], types: [], next: 5, brand: { name: 'x' } };

describe('the change set between two documents', () => {
  it.each<[string, Obj, Obj]>([
    ['nothing changed', base, { keys: ['customers', 'types', 'next', 'brand'], set: {}, coll: {} }],
    [
      'a record added at the end',
      { ...base, customers: [a, b, c, d], next: 6 },
      {
        keys: ['customers', 'types', 'next', 'brand'],
        set: { next: 6 },
        coll: { customers: { put: [d], del: [] } },
      },
    ],
    [
      'a record changed in place keeps its place',
      { ...base, customers: [a, { ...b, n: 'B' }, c] },
      { set: {}, coll: { customers: { put: [{ id: 2, n: 'B' }], del: [] } } },
    ],
    [
      'a record removed',
      { ...base, customers: [a, c] },
      { set: {}, coll: { customers: { put: [], del: [2] } } },
    ],
    [
      'records moved carry the new order',
      { ...base, customers: [c, a, b] },
      { set: {}, coll: { customers: { put: [], del: [], order: [3, 1, 2] } } },
    ],
    [
      'a record added in the middle carries the order',
      { ...base, customers: [a, d, b, c] },
      { set: {}, coll: { customers: { put: [d], del: [], order: [1, 4, 2, 3] } } },
    ],
    [
      'a copy with the same content counts as changed (identity, not content)',
      { ...base, customers: [{ ...a }, b, c] },
      { set: {}, coll: { customers: { put: [{ id: 1, n: 'a' }], del: [] } } },
    ],
    [
      'a new key and a removed key',
      { customers: base.customers, types: [], next: 5, dash: { hidden: [] } },
      { keys: ['customers', 'types', 'next', 'dash'], set: { dash: { hidden: [] } }, coll: {} },
    ],
    [
      'a list that is not a record list goes whole',
      { ...base, customers: [a, b, c, 'x'] },
      { set: { customers: [a, b, c, 'x'] }, coll: {} },
    ],
    [
      'a list with an id twice goes whole',
      { ...base, customers: [a, b, { id: 2, n: 'again' }] },
      { set: { customers: [a, b, { id: 2, n: 'again' }] }, coll: {} },
    ],
    [
      'a settings object changed goes whole',
      { ...base, brand: { name: 'y' } },
      { set: { brand: { name: 'y' } }, coll: {} },
    ],
  ])('%s', (_, after, want) => {
    const got = diffDocs(base, after);
    expect(got).toMatchObject(want);
    expect(applyChange(base, got)).toEqual(after);
  });

  it('skips a collection kept by reference without walking it', () => {
    const huge = new Array(1000).fill(0).map((_, i) => ({ id: i + 1 }));
    const before: Obj = { invoices: huge, next: 1001 };
    // A list whose items would throw when read: an unchanged collection must not be read at all.
    const trap = new Proxy(huge, {
      get(t, p) {
        if (p === 'length' || typeof p === 'symbol') return Reflect.get(t, p);
        throw new Error('read ' + String(p));
      },
    });
    const a1 = { invoices: trap, next: 1002 };
    const b1 = { invoices: trap, next: 1001 };
    expect(diffDocs(b1, a1)).toEqual({ keys: ['invoices', 'next'], set: { next: 1002 }, coll: {} });
    expect(diffDocs(before, before).coll).toEqual({});
  });

  it('applying leaves the old document and its lists as they were', () => {
    const after = { ...base, customers: [c, { ...a, n: 'A' }], next: 9 };
    const before = structuredClone(base);
    const ch = diffDocs(base, after);
    applyChange(base, ch);
    expect(base).toEqual(before);
  });

  it('applies a sequence of change sets to the last document', () => {
    let doc: Obj = base;
    let held: Obj = base;
    const edits: ((d: Obj) => Obj)[] = [
      (x) => ({ ...x, customers: [...(x.customers as Obj[]), d] }),
      (x) => ({ ...x, customers: (x.customers as Obj[]).filter((r) => r.id !== 1) }),
      (x) => ({ ...x, customers: (x.customers as Obj[]).map((r) => (r.id === 3 ? { ...r, n: 'C' } : r)) }),
      (x) => ({ next: 7, ...x, types: [{ id: 9 }] }),
    ];
    for (const e of edits) {
      const next = e(doc);
      held = applyChange(held, diffDocs(doc, next));
      doc = next;
      expect(held).toEqual(doc);
      expect(Object.keys(held)).toEqual(Object.keys(doc));
    }
  });

  it('tells an empty change set from one that reorders the top-level keys', () => {
    expect(isEmptyChange(base, diffDocs(base, { ...base }))).toBe(true);
    const { next, ...rest } = base;
    expect(isEmptyChange(base, diffDocs(base, { next, ...rest }))).toBe(false);
  });

  it.each<[unknown, boolean]>([
    [[], true],
    [[{ id: 1 }, { id: 2 }], true],
    [[{ id: '1' }], false],
    [[{ id: 1 }, null], false],
    [[[1]], false],
    [{ id: 1 }, false],
  ])('isRecordList(%j) is %s', (v, want) => expect(isRecordList(v)).toBe(want));
});
