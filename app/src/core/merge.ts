// Record-level three-way merge of the business document: the last copy both sides agreed on (base),
// the local copy and the hosted copy. The local edit wins for a record changed on both sides, and
// such records are reported; nothing is deleted silently and the id counter never goes back.
import type { Doc, Rec } from './doc';
import { numOrNull } from './read';

/** The collections merged record by record, in this order. */
export const MERGED = [
  'customers',
  'suppliers',
  'types',
  'invoices',
  'receipts',
  'purchases',
  'payouts',
  'cashbook',
  'rets',
  'xst',
  'mdisc',
];

export interface Conflict {
  coll: string;
  id: unknown;
  label: string;
  /** the local record, or null when it was deleted locally */
  local: Rec | null;
  server: Rec;
}

type AnyDoc = Record<string, unknown>;

const text = (v: unknown): string => JSON.stringify(v) ?? 'undefined';
const isObj = (v: unknown): v is AnyDoc => !!v && typeof v === 'object' && !Array.isArray(v);
const asDoc = (d: unknown): AnyDoc => (isObj(d) ? d : {});
const counter = (v: unknown): number => numOrNull(v) ?? 1;
const has = (v: unknown): boolean => v !== undefined && v !== null && v !== '';

/** A record's label in the list of records edited in two places. */
export function conflictLabel(coll: string, r: Rec): string {
  if (coll === 'invoices') return 'فاتورة ' + (has(r.no) ? r.no : r.id);
  if (coll === 'customers' || coll === 'suppliers') return String(has(r.name) ? r.name : r.id);
  if (coll === 'cashbook') {
    const what = has(r.note) ? r.note : has(r.cat) ? r.cat : 'حركة';
    return what + ' ' + (has(r.amount) ? r.amount : '');
  }
  if (coll === 'receipts' || coll === 'purchases' || coll === 'payouts') {
    return String(has(r.note) ? r.note : has(r.no) ? r.no : r.id);
  }
  return String(has(r.name) ? r.name : has(r.no) ? r.no : r.id);
}

function index(list: unknown): Map<string, Rec> {
  const m = new Map<string, Rec>();
  if (!Array.isArray(list)) return m;
  for (const r of list) if (isObj(r) && r.id !== undefined && r.id !== null) m.set(String(r.id), r as Rec);
  return m;
}

/**
 * Merges the local and the hosted document against their common base. Missing documents count as
 * empty; without a base (an empty one) nothing is deleted. None of the inputs is changed.
 */
export function mergeDocs(
  base: unknown,
  local: unknown,
  hosted: unknown,
): { doc: Doc; conflicts: Conflict[] } {
  const B = asDoc(base);
  const L = asDoc(local);
  const H = asDoc(hosted);
  const result: AnyDoc = structuredClone(H);
  const withBase = Object.keys(B).length > 0;
  const conflicts: Conflict[] = [];

  for (const key of MERGED) {
    const b = index(B[key]);
    const h = index(H[key]);
    const out: Rec[] = Array.isArray(result[key]) ? (result[key] as Rec[]) : [];
    const pos = new Map<string, number>();
    out.forEach((r, i) => {
      if (isObj(r) && r.id !== undefined && r.id !== null && !pos.has(String(r.id))) pos.set(String(r.id), i);
    });
    const at = (id: string) => pos.get(id) ?? -1;
    const put = (id: string, r: Rec) => {
      const i = at(id);
      if (i >= 0) out[i] = r;
      else pos.set(id, out.push(r) - 1);
    };
    const gone = new Set<number>();
    for (const lr of Array.isArray(L[key]) ? (L[key] as unknown[]) : []) {
      if (!isObj(lr) || lr.id === undefined || lr.id === null) continue;
      const id = String(lr.id);
      const br = b.get(id);
      if (br && text(br) === text(lr)) continue;
      const hr = h.get(id);
      const copy = structuredClone(lr) as Rec;
      if (!hr) {
        if (at(id) < 0) put(id, copy);
        continue;
      }
      if (br && text(hr) !== text(br)) {
        conflicts.push({
          coll: key,
          id: lr.id,
          label: conflictLabel(key, lr as Rec),
          local: copy,
          server: hr,
        });
      }
      put(id, copy);
    }
    if (withBase) {
      const l = index(L[key]);
      for (const [id, br] of b) {
        if (l.has(id)) continue;
        const hr = h.get(id);
        if (!hr) continue;
        if (text(hr) === text(br)) {
          const i = at(id);
          if (i >= 0) gone.add(i);
        } else {
          conflicts.push({ coll: key, id: br.id, label: conflictLabel(key, hr), local: null, server: hr });
        }
      }
    }
    const kept = gone.size ? out.filter((_, i) => !gone.has(i)) : out;
    if (kept.length || Array.isArray(result[key]) || Array.isArray(L[key])) result[key] = kept;
  }

  for (const key of Object.keys(L)) {
    if (MERGED.includes(key) || key === 'next') continue;
    const lv = text(L[key]);
    if (lv === text(B[key]) || lv === text(H[key])) continue;
    result[key] = structuredClone(L[key]);
  }
  result.next = Math.max(counter(H.next), counter(L.next));
  return { doc: result as Doc, conflicts };
}
