import { afterEach, describe, expect, it, vi } from 'vitest';
import { prepareMoves } from '../../core/cashbook';
import { emptyDoc, type Doc } from '../../core/doc';
import { keepCashListMade, SETTLE_MS } from './warm';

const big = (n: number, day: string): Doc => ({
  ...emptyDoc(),
  cashbook: Array.from({ length: n }, (_, k) => ({ id: k + 1, kind: 'in', amount: 1, date: day })),
});
/** Ready: the list of `doc` is made, so asking for it does no step (a step would ask `due`). */
const ready = (doc: Doc) =>
  prepareMoves(doc, () => {
    throw new Error('a step was left to do');
  });

afterEach(() => vi.useRealTimers());

describe('making the cash list ahead of the tab', () => {
  it('waits for changes to settle, then works in slices until the list of the last document is made', () => {
    vi.useFakeTimers();
    let doc: Doc | null = null;
    let tell = () => {};
    let reads = 0;
    let clock = 0;
    const stop = keepCashListMade(
      (fn) => ((tell = fn), () => {}),
      () => (reads++, doc),
      () => clock++, // each reading of the clock is one ms later: a slice makes a few steps
    );
    doc = big(20000, '2026-01-01');
    tell();
    vi.advanceTimersByTime(SETTLE_MS - 1);
    // another document before the first slice: only the last one is made
    doc = big(20000, '2026-02-01');
    tell();
    expect(reads).toBe(3); // the start and the two changes: no slice yet
    vi.runAllTimers();
    expect(reads - 3).toBeGreaterThan(3);
    expect(ready(doc)).toBe(true);
    stop();
  });
});
