// The business document: one JSON object with all data of one factory.
// Record shapes belong to the modules that own them; this file holds the envelope.
import { num } from './read';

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

/**
 * A document with nothing entered yet: no list of the document holds a record (settings, the
 * counter and lists of plain names such as the cash handlers do not count).
 */
export function isEmptyDoc(doc: Doc): boolean {
  return !Object.values(doc).some((v) => Array.isArray(v) && v.some((x) => x && typeof x === 'object'));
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
  const raw = num(doc.next);
  const first = raw >= 1 ? Math.floor(raw) : 1;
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

/**
 * A picture address the program may show: one it made itself from a file (a data: address of an
 * image, or a blob: address of this page). Anything else, above all an outside address whose
 * fetching would break the promise of no network, reads as no picture ('').
 */
export function pictureAddress(v: unknown): string {
  if (typeof v !== 'string') return '';
  return /^(data:image\/|blob:)/i.test(v.trim()) ? v : '';
}

/** The picture addresses a document stores: the factory logos, the logo of each invoice tab, the entry picture. */
function cleanPictures(doc: Doc): Doc {
  const bad = (v: unknown) => typeof v === 'string' && v !== '' && pictureAddress(v) === '';
  let out = doc;
  const brand = doc.brand;
  if (brand && typeof brand === 'object' && !Array.isArray(brand)) {
    const b = brand as Record<string, unknown>;
    let nb: Record<string, unknown> | null = null;
    for (const k of ['logo', 'logo2']) if (bad(b[k])) (nb ??= { ...b })[k] = '';
    const logos = b.logos;
    if (logos && typeof logos === 'object' && !Array.isArray(logos)) {
      const l = logos as Record<string, unknown>;
      const keep = Object.keys(l).filter((k) => !bad(l[k]));
      if (keep.length !== Object.keys(l).length)
        (nb ??= { ...b }).logos = Object.fromEntries(keep.map((k) => [k, l[k]]));
    }
    if (nb) out = { ...out, brand: nb };
  }
  const entry = doc.entry;
  if (
    entry &&
    typeof entry === 'object' &&
    !Array.isArray(entry) &&
    bad((entry as Record<string, unknown>).img)
  )
    out = { ...out, entry: { ...(entry as object), img: '' } };
  return out;
}

/**
 * A stored document (or nothing) as the application works on it: default keys filled in, customer
 * codes repaired, picture addresses the program did not make dropped.
 */
export function loadDoc(stored: unknown): Doc {
  const laid: Doc = cleanPictures(
    stored && typeof stored === 'object' && !Array.isArray(stored)
      ? ({ ...emptyDoc(), ...(stored as object) } as Doc)
      : emptyDoc(),
  );
  const customers = laid.customers;
  if (!Array.isArray(customers)) return laid;
  const fixed = normaliseCodes(customers);
  return fixed === customers ? laid : { ...laid, customers: fixed };
}

function wholeCode(v: unknown): number {
  const n = num(v);
  return Number.isInteger(n) && n > 0 ? n : 0;
}

/**
 * Gives every customer a unique positive whole-number `code`: the first holder of a code keeps it,
 * the others take their 1-based position when free, else one above the highest code. Returns the
 * same list when nothing changes; changed customers are copies, the rest stay the same objects.
 */
export function normaliseCodes(list: Rec[]): Rec[] {
  const taken = new Set<number>();
  const codes: number[] = new Array(list.length).fill(0);
  let high = 0;
  list.forEach((c, i) => {
    if (!c || typeof c !== 'object') return;
    const code = wholeCode(c.code);
    if (code && !taken.has(code)) {
      taken.add(code);
      codes[i] = code;
      if (code > high) high = code;
    }
  });
  let out: Rec[] | null = null;
  list.forEach((c, i) => {
    if (!c || typeof c !== 'object') return;
    let code = codes[i];
    if (!code) {
      code = taken.has(i + 1) ? high + 1 : i + 1;
      taken.add(code);
      if (code > high) high = code;
    }
    if (c.code !== code) {
      out ??= list.slice();
      out[i] = { ...c, code };
    }
  });
  return out ?? list;
}

/** A customer's or supplier's shown code: its stored `code` when set (non-zero), else its 1-based position. */
export function displayCode(rec: Rec, index: number): number {
  const n = num(rec?.code);
  return n !== 0 ? n : index + 1;
}

/** The code a new customer gets: one more than the highest shown code (1 with no customers). */
export function nextCustomerCode(doc: Doc): number {
  let high = 0;
  coll(doc, 'customers').forEach((c, i) => {
    const code = displayCode(c, i);
    if (code > high) high = code;
  });
  return high + 1;
}
