// The business document: one JSON object with all data of one factory.
// Record shapes belong to the modules that own them; this file holds the envelope.

/** Any record of a collection: an object with a numeric id; other fields belong to its owner. */
export interface Rec {
  id: number;
  [key: string]: unknown;
}

/** The business document. Open: unknown keys are carried along unchanged. */
export interface Doc {
  customers: Rec[];
  suppliers: Rec[];
  types: Rec[];
  invoices: Rec[];
  receipts: Rec[];
  purchases: Rec[];
  payouts: Rec[];
  cashbook: Rec[];
  next: number;
  [key: string]: unknown;
}

/** An edit: a pure function from one whole document to the next. Never mutates its input. */
export type Edit = (doc: Doc) => Doc;

export function emptyDoc(): Doc {
  return {
    customers: [],
    suppliers: [],
    types: [],
    invoices: [],
    receipts: [],
    purchases: [],
    payouts: [],
    cashbook: [],
    next: 1,
  };
}

/** A collection of the document, read as an empty list when missing or not a list. */
export function coll<T = Rec>(doc: Doc, key: string): T[] {
  const v = doc[key];
  return Array.isArray(v) ? (v as T[]) : [];
}

/**
 * Takes `n` new record ids from the document counter. Every creating edit goes through here:
 * the new records get `ids` (consecutive, starting at the current counter) and the edit stores
 * `next` as the document's new counter, e.g.
 *   const { ids, next } = takeIds(doc, 2);
 *   return { ...doc, rets: [...coll(doc, 'rets'), { id: ids[0], ... }], xst: [...], next };
 * A missing or unreadable counter counts as 1; the counter never goes down.
 */
export function takeIds(doc: Doc, n: number): { ids: number[]; next: number } {
  const raw = Number(doc.next);
  const first = Number.isFinite(raw) && raw >= 1 ? Math.floor(raw) : 1;
  const count = Math.max(0, Math.floor(n));
  const ids: number[] = [];
  for (let i = 0; i < count; i++) ids.push(first + i);
  return { ids, next: first + count };
}

/** Takes one new record id: the id and the document's new counter. */
export function takeId(doc: Doc): { id: number; next: number } {
  const { ids, next } = takeIds(doc, 1);
  return { id: ids[0], next };
}
