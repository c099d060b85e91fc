// The change set between two versions of the business document, so that a save hands over only
// what changed instead of the whole document. Edits keep every record they do not change as the
// same object, so unchanged keys and records are recognised by identity without comparing content.
//
// A change set:
//   keys   the new document's top-level keys, in order (a key not listed is gone)
//   set    changed keys with their whole new value
//   coll   changed record collections (lists of objects with a numeric `id`, no id twice), as
//          put:   records added or changed, whole, in the new list's order
//          del:   ids removed
//          order: the new list's ids, only when applying put/del in place would give another order
//          (a changed record keeps its place, removed records leave, added records go to the end)

export interface CollChange {
  put: Record<string, unknown>[];
  del: number[];
  order?: number[];
}

export interface ChangeSet {
  keys: string[];
  set: Record<string, unknown>;
  coll: Record<string, CollChange>;
}

type Obj = Record<string, unknown>;
type Recs = { id: number }[];

/** True for a list of objects that all have a numeric id, none twice (ids in `ids` when given). */
export function isRecordList(v: unknown, ids?: Map<number, unknown>): v is Recs {
  if (!Array.isArray(v)) return false;
  const seen = ids ?? new Map<number, unknown>();
  for (const r of v) {
    if (!r || typeof r !== 'object' || Array.isArray(r)) return false;
    const id = (r as Obj).id;
    if (typeof id !== 'number' || !Number.isFinite(id) || seen.has(id)) return false;
    seen.set(id, r);
  }
  return true;
}

/** The change of one record list, or null when the lists are not both record lists. */
function collChange(before: unknown, after: unknown): CollChange | null {
  const old = new Map<number, unknown>();
  if (!isRecordList(before, old)) return null;
  const next = after as Recs;
  const now = new Set<number>();
  if (!isRecordList(after)) return null;
  const put: Obj[] = [];
  const added: number[] = [];
  for (const r of next) {
    now.add(r.id);
    const was = old.get(r.id);
    if (was === r) continue;
    put.push(r as Obj);
    if (was === undefined) added.push(r.id);
  }
  const del: number[] = [];
  for (const r of before as Recs) if (!now.has(r.id)) del.push(r.id);
  // The order applying in place gives: the old ids still there, then the added ones.
  let same = true;
  let i = 0;
  for (const r of before as Recs) {
    if (!now.has(r.id)) continue;
    if (next[i]?.id !== r.id) {
      same = false;
      break;
    }
    i++;
  }
  if (same) for (const id of added) if (next[i++]?.id !== id) same = false;
  const out: CollChange = { put, del };
  if (!same) out.order = next.map((r) => r.id);
  return out;
}

/** What changed from `before` to `after`; empty (no set, no coll, same keys) when nothing did. */
export function diffDocs(before: Obj, after: Obj): ChangeSet {
  const keys = Object.keys(after);
  const set: Obj = {};
  const coll: Record<string, CollChange> = {};
  for (const k of keys) {
    const a = after[k];
    const b = Object.prototype.hasOwnProperty.call(before, k) ? before[k] : undefined;
    if (a === b) continue;
    const c = b === undefined ? null : collChange(b, a);
    if (c) {
      if (c.put.length || c.del.length || c.order) coll[k] = c;
    } else set[k] = a;
  }
  return { keys, set, coll };
}

/** True when the change set changes nothing of `before`. */
export function isEmptyChange(before: Obj, change: ChangeSet): boolean {
  if (Object.keys(change.set).length || Object.keys(change.coll).length) return false;
  const old = Object.keys(before);
  return old.length === change.keys.length && old.every((k, i) => change.keys[i] === k);
}

/** Applies one collection change to a record list. */
function applyColl(list: Recs, c: CollChange): Obj[] {
  const put = new Map<number, Obj>();
  for (const r of c.put) put.set(r.id as number, r);
  const gone = new Set(c.del);
  const out: Obj[] = [];
  const had = new Set<number>();
  for (const r of list) {
    if (gone.has(r.id)) continue;
    had.add(r.id);
    out.push(put.get(r.id) ?? (r as Obj));
  }
  for (const r of c.put) if (!had.has(r.id as number)) out.push(r);
  if (!c.order) return out;
  const byId = new Map<number, Obj>();
  for (const r of out) byId.set(r.id as number, r);
  return c.order.map((id) => byId.get(id)).filter((r): r is Obj => r !== undefined);
}

/** The document `change` makes of `before` (which stays as it is). */
export function applyChange(before: Obj, change: ChangeSet): Obj {
  const out: Obj = {};
  for (const k of change.keys) {
    if (Object.prototype.hasOwnProperty.call(change.set, k)) out[k] = change.set[k];
    else if (change.coll[k]) out[k] = applyColl((before[k] as Recs) ?? [], change.coll[k]);
    else out[k] = before[k];
  }
  return out;
}
