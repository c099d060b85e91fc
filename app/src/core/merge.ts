// Record-level three-way merge of the business document: the last copy both sides agreed on (base),
// the local copy and the hosted copy. The local edit wins for a record changed on both sides, and
// such records are reported; nothing is deleted silently and the id counter never goes back.
//
// Every top-level list of records with ids is merged record by record (the eleven money and party
// collections first, then the others: quotes, categories, staff, attendance, plans...), so work
// entered on another machine is never replaced by a whole local list. Two copies take ids from their
// own counters, so a record created on each side may carry the same id: the local one then takes a
// fresh id above both counters, the local records that point to it follow, and it is reported.
import type { Doc, Rec } from './doc';
import { numOrNull } from './read';

/** The collections merged first, in this order; every other list of records follows. */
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
  /** the id the local record had before it took a fresh one (a record created on both sides) */
  from?: unknown;
}

type AnyDoc = Record<string, unknown>;

/** Where records point to other records: collection, field, and the collection pointed to. */
const REFS: { coll: string; field: string; to: string | ((r: Rec) => string) }[] = [
  { coll: 'types', field: 'cat', to: 'categories' },
  { coll: 'invoices', field: 'custId', to: 'customers' },
  { coll: 'quotes', field: 'custId', to: 'customers' },
  { coll: 'receipts', field: 'invId', to: 'invoices' },
  { coll: 'receipts', field: 'custId', to: 'customers' },
  { coll: 'purchases', field: 'suppId', to: 'suppliers' },
  { coll: 'payouts', field: 'suppId', to: 'suppliers' },
  { coll: 'cashbook', field: 'custId', to: 'customers' },
  { coll: 'cashbook', field: 'suppId', to: 'suppliers' },
  { coll: 'cashbook', field: 'empId', to: 'employees' },
  { coll: 'cashbook', field: 'planId', to: 'advplan' },
  { coll: 'cashbook', field: 'invId', to: 'invoices' },
  { coll: 'rets', field: 'pid', to: (r) => (r.kind === 's' ? 'suppliers' : 'customers') },
  { coll: 'xst', field: 'pid', to: (r) => (r.kind === 'suppliers' ? 'suppliers' : 'customers') },
  { coll: 'xst', field: 'ret', to: 'rets' },
  { coll: 'mdisc', field: 'custId', to: 'customers' },
  { coll: 'fixes', field: 'invId', to: 'invoices' },
  { coll: 'attendance', field: 'empId', to: 'employees' },
  { coll: 'advances', field: 'empId', to: 'employees' },
  { coll: 'advplan', field: 'empId', to: 'employees' },
  { coll: 'advded', field: 'empId', to: 'employees' },
  { coll: 'advded', field: 'planId', to: 'advplan' },
];

const text = (v: unknown): string => JSON.stringify(v) ?? 'undefined';
const isObj = (v: unknown): v is AnyDoc => !!v && typeof v === 'object' && !Array.isArray(v);
const asDoc = (d: unknown): AnyDoc => (isObj(d) ? d : {});
const counter = (v: unknown): number => numOrNull(v) ?? 1;
const has = (v: unknown): boolean => v !== undefined && v !== null && v !== '';
const hasId = (r: unknown): r is Rec => isObj(r) && r.id !== undefined && r.id !== null;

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

/** Added to the label of a record created on both sides under one id. */
export const RENUMBERED_NOTE = ' (اتعمل على الجهازين بنفس الرقم، الاتنين اتحفظوا)';

function index(list: unknown): Map<string, Rec> {
  const m = new Map<string, Rec>();
  if (!Array.isArray(list)) return m;
  for (const r of list) if (hasId(r)) m.set(String(r.id), r);
  return m;
}

/** A non-empty list whose elements are all records with ids. */
const isRecordList = (v: unknown): boolean => Array.isArray(v) && v.length > 0 && v.every(hasId);

/**
 * The keys merged record by record: the eleven collections, then every other key that holds a list
 * of records on some side and a list (or nothing) on the others.
 */
function recordKeys(B: AnyDoc, L: AnyDoc, H: AnyDoc): string[] {
  const keys = [...MERGED];
  const seen = new Set(keys);
  for (const d of [H, L, B]) {
    for (const k of Object.keys(d)) {
      if (seen.has(k)) continue;
      const vals = [B[k], L[k], H[k]];
      if (vals.some(isRecordList) && vals.every((v) => v === undefined || v === null || Array.isArray(v))) {
        keys.push(k);
        seen.add(k);
      }
    }
  }
  return keys;
}

/**
 * Local records created since the base whose id the host gave to a different record take fresh
 * ids from `first` on; the local records (new or changed since the base) that point to them follow.
 * Returns the renumbered local document and, per collection, old id → new id.
 */
function renumber(
  keys: string[],
  B: AnyDoc,
  L: AnyDoc,
  H: AnyDoc,
  first: number,
): { local: AnyDoc; moved: Map<string, Map<string, number>>; next: number } {
  const moved = new Map<string, Map<string, number>>();
  let next = first;
  /** whether the record points to a record that moved: the same text then means another record */
  const pointsToMoved = (key: string, r: Rec): boolean =>
    REFS.some((ref) => {
      if (ref.coll !== key) return false;
      const v = r[ref.field];
      const to = typeof ref.to === 'string' ? ref.to : ref.to(r);
      return v !== undefined && v !== null && !!moved.get(to)?.has(String(v));
    }) ||
    (key === 'customers' && isObj(r.prices) && Object.keys(r.prices).some((k) => moved.get('types')?.has(k)));
  // Rounds until nothing more moves: a record that follows a moved one may collide in its turn.
  for (let grew = true; grew;) {
    grew = false;
    for (const key of keys) {
      if (!Array.isArray(L[key])) continue;
      const b = index(B[key]);
      const h = index(H[key]);
      for (const r of L[key] as unknown[]) {
        if (!hasId(r)) continue;
        const id = String(r.id);
        const hr = h.get(id);
        if (b.has(id) || !hr || moved.get(key)?.has(id)) continue;
        if (text(hr) === text(r) && !pointsToMoved(key, r)) continue;
        if (!moved.has(key)) moved.set(key, new Map());
        moved.get(key)!.set(id, next++);
        grew = true;
      }
    }
  }
  if (!moved.size) return { local: L, moved, next };
  const local: AnyDoc = { ...L };
  for (const key of keys) {
    if (!Array.isArray(L[key])) continue;
    const b = index(B[key]);
    const refs = REFS.filter((x) => x.coll === key);
    const own = moved.get(key);
    const types = key === 'customers' ? moved.get('types') : undefined;
    if (!own && !refs.length && !types) continue;
    local[key] = (L[key] as unknown[]).map((r) => {
      if (!hasId(r)) return r;
      const br = b.get(String(r.id));
      if (br && text(br) === text(r)) return r; // unchanged since the base: points to old records only
      let out: Rec = r;
      const nid = own?.get(String(r.id));
      if (nid !== undefined && !br) out = { ...out, id: nid };
      for (const ref of refs) {
        const to = typeof ref.to === 'string' ? ref.to : ref.to(r);
        const v = r[ref.field];
        const target = v === undefined || v === null ? undefined : moved.get(to)?.get(String(v));
        if (target !== undefined) out = { ...out, [ref.field]: target };
      }
      // A customer's own prices are keyed by the item type's id.
      if (types && isObj(out.prices) && Object.keys(out.prices).some((k) => types.has(k))) {
        const prices: AnyDoc = {};
        for (const [k, v] of Object.entries(out.prices)) prices[String(types.get(k) ?? k)] = v;
        out = { ...out, prices };
      }
      return out;
    });
  }
  return { local, moved, next };
}

/**
 * Merges the local and the hosted document against their common base. Missing documents count as
 * empty; without a base (an empty one) nothing hosted is deleted or renumbered, and a record that
 * differs on both sides keeps the local form and is reported. None of the inputs is changed.
 */
export function mergeDocs(
  base: unknown,
  local: unknown,
  hosted: unknown,
): { doc: Doc; conflicts: Conflict[] } {
  const B = asDoc(base);
  const H = asDoc(hosted);
  const withBase = Object.keys(B).length > 0;
  const keys = recordKeys(B, asDoc(local), H);
  const fresh = Math.max(counter(H.next), counter(asDoc(local).next));
  const {
    local: L,
    moved,
    next,
  } = withBase
    ? renumber(keys, B, asDoc(local), H, fresh)
    : { local: asDoc(local), moved: new Map<string, Map<string, number>>(), next: fresh };
  const result: AnyDoc = structuredClone(H);
  const conflicts: Conflict[] = [];

  for (const key of keys) {
    const b = index(B[key]);
    const h = index(H[key]);
    const out: unknown[] = Array.isArray(result[key]) ? (result[key] as unknown[]) : [];
    const pos = new Map<string, number>();
    out.forEach((r, i) => {
      if (hasId(r) && !pos.has(String(r.id))) pos.set(String(r.id), i);
    });
    const at = (id: string) => pos.get(id) ?? -1;
    const put = (id: string, r: Rec) => {
      const i = at(id);
      if (i >= 0) out[i] = r;
      else pos.set(id, out.push(r) - 1);
    };
    const back = new Map<string, string>();
    for (const [old, nid] of moved.get(key) ?? []) back.set(String(nid), old);
    const gone = new Set<number>();
    for (const lr of Array.isArray(L[key]) ? (L[key] as unknown[]) : []) {
      if (!hasId(lr)) continue;
      const id = String(lr.id);
      const br = b.get(id);
      if (br && text(br) === text(lr)) continue;
      const copy = structuredClone(lr);
      const old = back.get(id);
      if (old !== undefined) {
        const server = h.get(old)!;
        put(id, copy);
        conflicts.push({
          coll: key,
          id: lr.id,
          label: conflictLabel(key, lr) + RENUMBERED_NOTE,
          local: copy,
          server,
          from: server.id,
        });
        continue;
      }
      const hr = h.get(id);
      if (!hr) {
        if (at(id) < 0) put(id, copy);
        continue;
      }
      if (text(hr) === text(lr)) continue;
      // Changed on both sides since the base, or, without a base, different on the two sides.
      if ((br && text(hr) !== text(br)) || !withBase) {
        conflicts.push({ coll: key, id: lr.id, label: conflictLabel(key, lr), local: copy, server: hr });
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

  // Settings and other values: the local value wins when it changed; a key the local copy deleted
  // goes when the host still has the base's value.
  const listKeys = new Set(keys);
  const others = new Set([...Object.keys(L), ...(withBase ? Object.keys(B) : [])]);
  for (const key of others) {
    if (listKeys.has(key) || key === 'next') continue;
    if (!(key in L)) {
      if (key in H && text(H[key]) === text(B[key])) delete result[key];
      continue;
    }
    const lv = text(L[key]);
    if (lv === text(B[key]) || lv === text(H[key])) continue;
    result[key] = structuredClone(L[key]);
  }
  result.next = Math.max(counter(H.next), counter(L.next), next);
  renumberVisible(result, B, H, conflicts);
  return { doc: result as Doc, conflicts };
}

/** Added to the label of a record whose number another machine had already given. */
export const NUMBER_NOTE = (from: unknown) => ' (كان رقم ' + String(from) + ' واتاخد على جهاز تاني)';

/**
 * The numbered records, each numbered within its group: sales invoices per series (delivery notes
 * included), quotes, returns per kind. Purchases carry the supplier's own number and are left alone.
 */
const NUMBERED: { coll: string; group: (r: Rec) => string }[] = [
  { coll: 'invoices', group: (r) => (typeof r.ser === 'string' ? r.ser : '') },
  { coll: 'quotes', group: () => '' },
  { coll: 'rets', group: (r) => String(r.kind ?? '') },
];

/**
 * Two machines number their new records from the same last number, so both may write invoice 2015.
 * A record new on this device (neither in the base nor on the host) whose number another record of
 * its group already has takes the group's highest number + 1; it is reported with its old number,
 * and the device's corrections of its paid amount (`fixes`) follow. Changes `result` in place.
 */
function renumberVisible(result: AnyDoc, B: AnyDoc, H: AnyDoc, conflicts: Conflict[]): void {
  for (const { coll, group } of NUMBERED) {
    const list = result[coll];
    if (!Array.isArray(list)) continue;
    const b = index(B[coll]);
    const h = index(H[coll]);
    const isNew = (r: Rec) => !b.has(String(r.id)) && !h.has(String(r.id));
    const used = new Map<string, Set<string>>();
    const high = new Map<string, number>();
    const use = (r: Rec) => {
      const g = group(r);
      (used.get(g) ?? used.set(g, new Set()).get(g)!).add(String(r.no));
    };
    for (const r of list) {
      if (!hasId(r) || !has(r.no)) continue;
      const g = group(r);
      high.set(g, Math.max(high.get(g) ?? 0, Math.floor(numOrNull(r.no) ?? 0)));
      if (!isNew(r)) use(r);
    }
    const changed = new Map<string, number>();
    list.forEach((r: unknown, i) => {
      if (!hasId(r) || !has(r.no) || !isNew(r)) return;
      const g = group(r);
      if (!used.get(g)?.has(String(r.no))) return use(r);
      const server = list.find(
        (x: unknown) => hasId(x) && x !== r && group(x) === g && String(x.no) === String(r.no),
      ) as Rec;
      const no = (high.get(g) ?? 0) + 1;
      high.set(g, no);
      const moved = { ...r, no };
      list[i] = moved;
      use(moved);
      if (coll === 'invoices') changed.set(String(r.id), no);
      const label = conflictLabel(coll, moved) + NUMBER_NOTE(r.no);
      // A record that also took a fresh id is reported once, with both notes.
      const known = conflicts.find((c) => c.coll === coll && String(c.id) === String(r.id));
      if (known) {
        known.label = label + RENUMBERED_NOTE;
        known.local = moved;
      } else conflicts.push({ coll, id: r.id, label, local: moved, server });
    });
    if (changed.size && Array.isArray(result.fixes)) {
      const f = index(H.fixes);
      const fb = index(B.fixes);
      result.fixes = result.fixes.map((x: unknown) =>
        hasId(x) && !f.has(String(x.id)) && !fb.has(String(x.id)) && changed.has(String(x.invId))
          ? { ...x, no: changed.get(String(x.invId)) }
          : x,
      );
    }
  }
}
