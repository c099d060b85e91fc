import { describe, expect, it } from 'vitest';
import { emptyDoc, type Doc, type Rec } from './doc';
import { byMonth, foldAll, foldRange, inRange, listChange, sumFold } from './months';

const r = (id: number, date: unknown, amount = id): Rec => ({ id, date, amount });

describe('what changed between two lists', () => {
  const [a, b, c, d, e] = [1, 2, 3, 4, 5].map((i) => r(i, '2026-01-01'));
  it.each([
    ['one record replaced', [a, b, c], [a, d, c], [b], [d]],
    ['one added at the end', [a, b], [a, b, c], [], [c]],
    ['one removed in the middle', [a, b, c], [a, c], [b], []],
    ['the first removed', [a, b, c], [b, c], [a], []],
    ['nothing', [a, b], [a, b], [], []],
    ['two apart, everything between counts', [a, b, c, d], [e, b, c, a], [a, b, c, d], [e, b, c, a]],
  ])('%s', (_what, from, to, removed, added) => {
    expect(listChange(from, to, 100)).toEqual({ removed, added });
  });

  it('gives up beyond the limit', () => {
    expect(listChange([a, b, c], [d, e], 4)).toBeNull();
    expect(listChange([a, b, c], [d, e], 5)).not.toBeNull();
  });
});

describe('records by month across edits', () => {
  const doc = (invoices: unknown[]): Doc => ({ ...emptyDoc(), invoices: invoices as Rec[] });
  const list = [r(1, '2026-01-05'), r(2, '2026-02-01'), r(3, '2026-01-31'), r(4, 7), null, r(5, '2026')];

  it('groups by the first seven characters of the date text, other dates under ""', () => {
    const by = byMonth(doc(list), 'invoices');
    expect([...by.keys()].sort()).toEqual(['', '2026', '2026-01', '2026-02']);
    expect(by.get('2026-01')!.map((x) => x.id)).toEqual([1, 3]);
    expect(by.get('')!.map((x) => x.id)).toEqual([4]);
  });

  it('keeps the arrays of the months an edit does not touch, and the new grouping equals a fresh one', () => {
    const before = byMonth(doc(list), 'invoices');
    // invoice 3 moves from January to March; one invoice added in February after it
    const edited = [list[0], list[1], r(3, '2026-03-02'), r(6, '2026-02-10'), list[3], list[4], list[5]];
    const after = byMonth(doc(edited), 'invoices');
    expect(after.get('')).toBe(before.get(''));
    expect(after.get('2026')).toBe(before.get('2026'));
    expect(after.get('2026-01')!.map((x) => x.id)).toEqual([1]);
    expect(after.get('2026-02')!.map((x) => x.id)).toEqual([2, 6]);
    expect(after.get('2026-03')!.map((x) => x.id)).toEqual([3]);
    const ids = (by: Map<string, Rec[]>) => new Map([...by].map(([m, recs]) => [m, recs.map((x) => x.id)]));
    expect(ids(after)).toEqual(ids(byMonth({ ...emptyDoc(), receipts: edited as Rec[] }, 'receipts')));
    // the month left empty goes
    const emptied = byMonth(doc(edited.filter((x) => x?.id !== 3)), 'invoices');
    expect(emptied.has('2026-03')).toBe(false);
  });

  it('builds afresh when the last grouping was of another list', () => {
    byMonth(doc([r(1, '2026-01-01')]), 'invoices');
    // a record "removed" that the last grouping never had
    const by = byMonth(doc([r(9, '2026-05-01')]), 'invoices');
    expect([...by.keys()]).toEqual(['2026-05']);
  });
});

describe('sums over a range of dates', () => {
  const amount = sumFold((x) => Number(x.amount));
  const recs = [
    r(1, '2026-01-31', 1),
    r(2, '2026-02-01', 10),
    r(3, '2026-03-15', 100),
    r(4, '2026-04-01', 1000),
    r(5, '2026-04-02T10:00', 10000),
    r(6, '2026-03', 100000), // a month without a day
    r(7, undefined, 1000000),
  ];
  const d: Doc = { ...emptyDoc(), receipts: recs };

  it.each([
    ['the edge months record by record, the months between whole', '2026-01-31', '2026-04-01', 101111],
    ['one day, a time after the date', '2026-04-02', '2026-04-02', 10000],
    ['a range inside one month', '2026-03-01', '2026-03-31', 100],
    ['nothing before the records', '2025-01-01', '2025-12-31', 0],
  ])('%s', (_what, from, to, want) => {
    expect(foldRange(d, 'receipts', from, to, amount).v).toBe(want);
    expect(inRange(d, 'receipts', from, to).reduce((s, x) => s + Number(x.amount), 0)).toBe(want);
  });

  it('adds every record, undated ones too, for the whole collection', () => {
    expect(foldAll(d, 'receipts', amount).v).toBe(1111111);
  });

  it('follows an edit of one record', () => {
    foldRange(d, 'receipts', '2026-01-01', '2026-12-31', amount);
    const edited: Doc = { ...d, receipts: recs.map((x) => (x.id === 3 ? { ...x, amount: 300 } : x)) };
    expect(foldRange(edited, 'receipts', '2026-01-01', '2026-12-31', amount).v).toBe(111311);
  });
});
