import { describe, expect, it } from 'vitest';
import {
  displayCode,
  emptyDoc,
  isEmptyDoc,
  loadDoc,
  nextCustomerCode,
  pictureAddress,
  takeId,
  takeIds,
  type Doc,
  type Rec,
} from './doc';

const withNext = (next: unknown): Doc => ({ ...emptyDoc(), next: next as number });

describe('takeIds', () => {
  it.each([
    ['a fresh document', 1, 1, [1], 2],
    ['two records in one edit', 7, 2, [7, 8], 9],
    ['nothing taken', 5, 0, [], 5],
    ['counter stored as text', '12', 1, [12], 13],
    ['missing counter', undefined, 2, [1, 2], 3],
    ['unreadable counter', 'abc', 1, [1], 2],
  ])('%s', (_name, next, n, ids, after) => {
    expect(takeIds(withNext(next), n)).toEqual({ ids, next: after });
  });

  it('never changes the document it reads', () => {
    const doc = withNext(4);
    takeIds(doc, 3);
    expect(doc.next).toBe(4);
  });

  it('after deleting the newest record the next one still takes the old counter', () => {
    const { id, next } = takeId(withNext(10));
    const doc: Doc = { ...emptyDoc(), customers: [{ id }], next };
    const afterDelete: Doc = { ...doc, customers: [] };
    expect(takeId(afterDelete).id).toBe(11);
  });
});

const cust = (code?: unknown): Rec => (code === undefined ? { id: 1 } : { id: 1, code });

describe('an empty document', () => {
  it.each([
    ['a new document', {}, true],
    [
      'settings, counter and handler names only',
      { next: 40, bk: { days: 3 }, whos: ['محمد'], stn: { n: 'x' } },
      true,
    ],
    ['one item type', { types: [{ id: 1, name: 'فوم' }] }, false],
    ['one customer', { customers: [{ id: 1, name: 'حسن' }] }, false],
    ['a record in a list the envelope does not name', { employees: [{ id: 3 }] }, false],
  ])('%s: %s', (_n, patch, empty) => {
    expect(isEmptyDoc({ ...emptyDoc(), ...patch } as Doc)).toBe(empty);
  });
});

describe('loadDoc', () => {
  it.each([
    ['nothing stored', null],
    ['an empty object', {}],
    ['a list instead of a document', []],
  ])('%s reads as the default document', (_name, stored) => {
    expect(loadDoc(stored)).toEqual(emptyDoc());
  });

  it('keeps stored keys over the defaults and carries unknown keys along', () => {
    const other = { deep: [1, { x: 'y' }] };
    const doc = loadDoc({ next: 40, suppliers: [{ id: 3 }], foreign: other });
    expect(doc.next).toBe(40);
    expect(doc.suppliers).toEqual([{ id: 3 }]);
    expect(doc.foreign).toBe(other);
    expect(doc.invoices).toEqual([]);
  });

  it.each([
    ['duplicates, text, none and zero', [3, 3, '5', undefined, 0], [3, 2, 5, 4, 6]],
    ['unique codes stay', [4, 1, 9], [4, 1, 9]],
    ['no codes take their positions', [undefined, undefined, undefined], [1, 2, 3]],
    ['negative and fractional codes are replaced', [-2, 1.5, 2], [1, 3, 2]],
    ['a taken position sends later ones above the highest', [2, undefined, 1], [2, 3, 1]],
  ])('customer codes: %s', (_name, stored, expected) => {
    const doc = loadDoc({ customers: stored.map((c, i) => ({ ...cust(c), id: i + 1 })) });
    expect(doc.customers.map((c) => c.code)).toEqual(expected);
  });

  it('returns the stored customers untouched when no code changes, and copies only changed ones', () => {
    const ok = [
      { id: 1, code: 1 },
      { id: 2, code: 2 },
    ];
    expect(loadDoc({ customers: ok }).customers).toBe(ok);
    const mixed = [{ id: 1, code: 1 }, { id: 2, code: '2' }, { id: 3 }];
    const out = loadDoc({ customers: mixed }).customers;
    expect(out[0]).toBe(mixed[0]);
    expect(out[1]).toEqual({ id: 2, code: 2 });
    expect(mixed[1].code).toBe('2');
  });

  it('leaves suppliers with duplicate or missing codes alone', () => {
    const suppliers = [{ id: 1, code: 2 }, { id: 2, code: 2 }, { id: 3 }];
    expect(loadDoc({ suppliers }).suppliers).toBe(suppliers);
  });
});

describe('customer codes on screen', () => {
  it.each([
    [{ id: 1, code: 7 }, 0, 7],
    [{ id: 1, code: 0 }, 4, 5],
    [{ id: 1 }, 2, 3],
    [{ id: 1, code: '12' }, 0, 12],
  ])('displayCode(%j, %i) is %i', (rec, index, code) => {
    expect(displayCode(rec as Rec, index)).toBe(code);
  });

  it.each([
    [[], 1],
    [[{ id: 1, code: 4 }, { id: 2 }], 5],
    [[{ id: 1 }, { id: 2 }, { id: 3 }], 4],
  ])('next customer code after %j is %i', (customers, code) => {
    expect(nextCustomerCode({ ...emptyDoc(), customers: customers as Rec[] })).toBe(code);
  });
});

describe('picture addresses', () => {
  const PNG = 'data:image/png;base64,iVBORw0KGgo=';
  it.each([
    [PNG, PNG],
    ['blob:http://127.0.0.1:47831/4b1c', 'blob:http://127.0.0.1:47831/4b1c'],
    ['DATA:IMAGE/JPEG;base64,/9j/', 'DATA:IMAGE/JPEG;base64,/9j/'],
    ['http://example.com/logo.png', ''],
    ['https://example.com/logo.png', ''],
    ['//example.com/logo.png', ''],
    ['./icon.svg', ''],
    ['data:text/html,<script>1</script>', ''],
    ['javascript:alert(1)', ''],
    [' http://x/', ''],
    [12, ''],
    [null, ''],
  ])('%s reads as %s', (v, want) => {
    expect(pictureAddress(v)).toBe(want);
  });

  it('a loaded document keeps only pictures the program made', () => {
    const doc = loadDoc({
      brand: { name: 'م', logo: 'http://x/a.png', logo2: PNG, logos: { s1: 'https://x/b.png', s2: PNG } },
      entry: { img: 'http://x/c.png', mute: true },
    });
    expect(doc.brand).toEqual({ name: 'م', logo: '', logo2: PNG, logos: { s2: PNG } });
    expect(doc.entry).toEqual({ img: '', mute: true });
    const fine = { brand: { logo: PNG }, entry: { img: PNG } };
    const kept = loadDoc(fine);
    expect(kept.brand).toBe(fine.brand);
    expect(kept.entry).toBe(fine.entry);
  });
});
