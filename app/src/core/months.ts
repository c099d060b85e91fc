// Records of a dated collection grouped by the month of their date, kept across edits.
//
// The reports add up tens of thousands of records for a range of dates. Walking a whole collection
// after every edit is what made them slow, so the records are grouped by month, and whatever a
// report adds up for one month (a fold) is kept per month array. An edit replaces, adds or removes a
// few records: the new grouping is made from the last one of the same collection by finding what
// changed (the records differ from the last list only between a common head and a common tail, as
// an edit leaves the untouched records where they were), and only the months the changed records
// belong to get new arrays. Every other month keeps its array and with it its kept folds.
//
// A record's month is the first seven characters of its date text ('YYYY-MM'); a record whose date
// is not text is kept under ''. Dates are compared as text, as the reports always did: a range takes
// a month by its kept totals when the month's earliest and latest dates both lie inside it, else it
// tests the month's records one by one.
import { coll, type Doc, type Rec } from './doc';

/** What changed from list `a` to list `b`, or null when more than `limit` records did. */
export function listChange(
  a: readonly Rec[],
  b: readonly Rec[],
  limit: number,
): { removed: Rec[]; added: Rec[] } | null {
  const n = Math.min(a.length, b.length);
  let head = 0;
  while (head < n && a[head] === b[head]) head++;
  let tail = 0;
  while (tail < n - head && a[a.length - 1 - tail] === b[b.length - 1 - tail]) tail++;
  if (a.length - head - tail + (b.length - head - tail) > limit) return null;
  return { removed: a.slice(head, a.length - tail), added: b.slice(head, b.length - tail) };
}

/** Beyond this many changed records the grouping is made again from the whole list. */
const CHANGE_LIMIT = 200;

const monthOf = (r: Rec) => (typeof r.date === 'string' ? r.date.slice(0, 7) : '');
const isRec = (r: unknown): r is Rec => !!r && typeof r === 'object';

const grouped = new WeakMap<Rec[], Map<string, Rec[]>>();
/** The last grouping made of each collection key, the starting point of the next one. */
const lastOf = new Map<string, { list: Rec[]; by: Map<string, Rec[]> }>();

function group(list: Rec[]): Map<string, Rec[]> {
  const by = new Map<string, Rec[]>();
  for (const r of list) {
    if (!isRec(r)) continue;
    const m = monthOf(r);
    const arr = by.get(m);
    if (arr) arr.push(r);
    else by.set(m, [r]);
  }
  return by;
}

/** `by` with the change applied: new arrays for the touched months only (null when it does not fit). */
function regroup(by: Map<string, Rec[]>, removed: Rec[], added: Rec[]): Map<string, Rec[]> | null {
  const out = new Map(by);
  // the arrays made here, which the added records may still go into
  const made = new Set<Rec[]>();
  const gone = new Map<string, Map<Rec, number>>();
  for (const r of removed) {
    if (!isRec(r)) continue;
    const m = monthOf(r);
    let g = gone.get(m);
    if (!g) gone.set(m, (g = new Map()));
    g.set(r, (g.get(r) ?? 0) + 1);
  }
  for (const [m, g] of gone) {
    const arr = out.get(m);
    if (!arr) return null;
    let left = [...g.values()].reduce((s, c) => s + c, 0);
    const kept = arr.filter((r) => {
      const c = g.get(r);
      if (!c) return true;
      g.set(r, c - 1);
      left--;
      return false;
    });
    // a removed record that was not where its date says: the last grouping was not of this list
    if (left !== 0) return null;
    if (kept.length) {
      out.set(m, kept);
      made.add(kept);
    } else out.delete(m);
  }
  for (const r of added) {
    if (!isRec(r)) continue;
    const m = monthOf(r);
    let arr = out.get(m);
    if (!arr || !made.has(arr)) {
      arr = arr ? [...arr] : [];
      out.set(m, arr);
      made.add(arr);
    }
    arr.push(r);
  }
  return out;
}

/**
 * The records of collection `key` by month. Within a month the records of an unchanged month keep
 * the collection's order; a changed month has its added records at its end.
 */
export function byMonth(doc: Doc, key: string): Map<string, Rec[]> {
  const list = coll(doc, key);
  let by = grouped.get(list);
  if (by) return by;
  const last = lastOf.get(key);
  const change = last ? listChange(last.list, list, CHANGE_LIMIT) : null;
  by = (last && change && regroup(last.by, change.removed, change.added)) || group(list);
  grouped.set(list, by);
  lastOf.set(key, { list, by });
  return by;
}

// ---- folds: what a report adds up, kept per month ----

/** A sum over records: a fresh total, how one record adds to it, and how two totals add up. */
export interface Fold<T> {
  zero(): T;
  add(total: T, r: Rec): void;
  merge(total: T, part: T): void;
}

const keptFolds = new WeakMap<Rec[], Map<Fold<unknown>, unknown>>();

/** The fold of one month's records, kept while the month's array and the fold are the same. */
function monthTotal<T>(recs: Rec[], fold: Fold<T>): T {
  let kept = keptFolds.get(recs);
  if (!kept) keptFolds.set(recs, (kept = new Map()));
  let t = kept.get(fold as Fold<unknown>) as T | undefined;
  if (t === undefined) {
    t = fold.zero();
    for (const r of recs) fold.add(t, r);
    kept.set(fold as Fold<unknown>, t);
  }
  return t;
}

/** A record's date as the reports compare it: its first ten characters, '' when it is not text. */
const dayText = (d: unknown) => (typeof d === 'string' ? d.slice(0, 10) : '');

/** Whether a record's date (its first ten characters) lies from `from` to `to`, both included. */
export function dateIn(d: unknown, from: string, to: string): boolean {
  const s = dayText(d);
  return s !== '' && s >= from && s <= to;
}

const spans = new WeakMap<Rec[], { min: string; max: string }>();

/** The earliest and latest date text of one month's records ('' for none), kept per month array. */
function spanOf(recs: Rec[]): { min: string; max: string } {
  let span = spans.get(recs);
  if (!span) {
    let min = '';
    let max = '';
    for (const r of recs) {
      const s = dayText(r.date);
      if (s === '') continue;
      if (min === '' || s < min) min = s;
      if (s > max) max = s;
    }
    span = { min, max };
    spans.set(recs, span);
  }
  return span;
}

/**
 * Each month of collection `key` against the range `from`..`to`: `whole` for a month whose every
 * record lies inside, `edge` for one that lies partly inside (its records are then tested one by one).
 */
function eachMonth(
  doc: Doc,
  key: string,
  from: string,
  to: string,
  whole: (recs: Rec[]) => void,
  edge: (recs: Rec[]) => void,
): void {
  for (const recs of byMonth(doc, key).values()) {
    // the month '' holds the records without a date text, which no range takes
    const { min, max } = spanOf(recs);
    if (min === '' || max < from || min > to) continue;
    if (min >= from && max <= to) whole(recs);
    else edge(recs);
  }
}

/**
 * The fold of the records of collection `key` dated `from` to `to` (YYYY-MM-DD, both included):
 * months wholly inside the range by their kept totals, months partly inside record by record.
 */
export function foldRange<T>(doc: Doc, key: string, from: string, to: string, fold: Fold<T>): T {
  const total = fold.zero();
  eachMonth(
    doc,
    key,
    from,
    to,
    (recs) => fold.merge(total, monthTotal(recs, fold)),
    (recs) => {
      for (const r of recs) if (dateIn(r.date, from, to)) fold.add(total, r);
    },
  );
  return total;
}

/** The fold of every record of collection `key`, whatever its date. */
export function foldAll<T>(doc: Doc, key: string, fold: Fold<T>): T {
  const total = fold.zero();
  for (const recs of byMonth(doc, key).values()) fold.merge(total, monthTotal(recs, fold));
  return total;
}

/** The kept fold of each month of collection `key`, whatever its dates (undated records included). */
export function monthTotals<T>(doc: Doc, key: string, fold: Fold<T>): T[] {
  return [...byMonth(doc, key).values()].map((recs) => monthTotal(recs, fold));
}

/** The records of collection `key` dated `from` to `to`, month by month. */
export function inRange(doc: Doc, key: string, from: string, to: string): Rec[] {
  const out: Rec[] = [];
  eachMonth(
    doc,
    key,
    from,
    to,
    (recs) => {
      for (const r of recs) out.push(r);
    },
    (recs) => {
      for (const r of recs) if (dateIn(r.date, from, to)) out.push(r);
    },
  );
  return out;
}

/** A fold that adds one number per record. */
export function sumFold(value: (r: Rec) => number): Fold<{ v: number }> {
  return {
    zero: () => ({ v: 0 }),
    add: (t, r) => {
      t.v += value(r);
    },
    merge: (t, p) => {
      t.v += p.v;
    },
  };
}
