import { describe, expect, it } from 'vitest';
import { emptyDoc, takeId, takeIds, type Doc } from './doc';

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
