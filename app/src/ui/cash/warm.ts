// The cash list is made ahead of the cash tab: after every change of the document the page brings
// the list up to date while it is idle, in slices of a few milliseconds (a small change patches the
// kept list in a few slices; the first list, or a large change, takes a few dozen), then the view the
// tab opens on, so that opening the tab finds them made. Opening the tab before the slices are done
// finishes the list there.
import { cashMoves, filterMoves, moveAt, NO_CASH_FILTER, prepareMoves } from '../../core/cashbook';
import type { Doc } from '../../core/doc';

/** Rows of a page of the list. */
export const PAGE = 100;
/** How long one slice may work, ms. */
export const SLICE_MS = 6;
/** The wait after a change before the first slice, ms: edits that come in a burst cost one update. */
export const SETTLE_MS = 200;

/**
 * Keeps the cash list of the current document made: `subscribe` tells of every change of the
 * store, `current` gives its document. Returns the function that stops it.
 */
export function keepCashListMade(
  subscribe: (fn: () => void) => () => void,
  current: () => Doc | null,
  now: () => number = () => performance.now(),
): () => void {
  let seen: Doc | null = null;
  let timer: ReturnType<typeof setTimeout> | undefined;
  const slice = () => {
    timer = undefined;
    const doc = current();
    if (!doc) return;
    const t0 = now();
    timer = setTimeout(prepareMoves(doc, () => now() - t0 >= SLICE_MS) ? view : slice, 0);
  };
  // what the tab opens on, in a slice of its own: the view without filters and its first page's rows
  const view = () => {
    timer = undefined;
    const doc = current();
    if (!doc) return;
    if (!prepareMoves(doc, () => true)) {
      timer = setTimeout(slice, 0);
      return;
    }
    const list = cashMoves(doc);
    for (const i of filterMoves(list, NO_CASH_FILTER).rows.slice(0, PAGE)) moveAt(list, i);
  };
  const changed = () => {
    const doc = current();
    if (!doc || doc === seen) return;
    seen = doc;
    clearTimeout(timer);
    timer = setTimeout(slice, SETTLE_MS);
  };
  const off = subscribe(changed);
  changed();
  return () => {
    off();
    clearTimeout(timer);
  };
}
