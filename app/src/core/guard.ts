// Roles, the change guard and attribution. Every user has one role; the owner may do everything.
// The guard compares the document before and after one edit and refuses the edit as a whole;
// attribution marks added and changed records with the user name and collects activity lines.
import { coll, type Doc, type Rec } from './doc';
import { num } from './read';
import { returnPrices } from './returns';

export type Role = 'owner' | 'accountant' | 'adder' | 'viewer';

/** Keys only the owner may change. */
export const PROTECTED_KEYS = ['upr', 'udis', 'uopen', 'utabs', 'usz', 'invSt', 'stabs', 'stn'];

/** Collections whose records are attributed, in the order activity lines are written, with their words. */
export const ACTIVITY_KINDS: [string, string][] = [
  ['customers', 'عميل'],
  ['suppliers', 'مورد'],
  ['invoices', 'فاتورة'],
  ['receipts', 'دفعة عميل'],
  ['purchases', 'فاتورة مورد'],
  ['payouts', 'دفعة مورد'],
  ['cashbook', 'حركة خزنة'],
  ['employees', 'عامل'],
  ['attendance', 'حضور'],
  ['vehicles', 'سيارة'],
  ['types', 'صنف'],
];

/** Per-user flag of a document object such as `upr` or `udis`. */
function userFlag(doc: Doc, key: string, user: string): boolean {
  const map = doc[key];
  return !!map && typeof map === 'object' && (map as Record<string, unknown>)[user.toLowerCase()] === true;
}

export function mayChangePrices(doc: Doc, role: string, user: string): boolean {
  return role === 'owner' || userFlag(doc, 'upr', user);
}

export function mayChangeDiscounts(doc: Doc, role: string, user: string): boolean {
  return role === 'owner' || userFlag(doc, 'udis', user);
}

const json = (v: unknown): string => JSON.stringify(v === undefined ? null : v) ?? 'null';
const isObj = (v: unknown): v is Record<string, unknown> => !!v && typeof v === 'object' && !Array.isArray(v);
const text = (v: unknown): string => (v === undefined || v === null ? '' : String(v));

function trimmedTiers(v: unknown): string {
  const list = Array.isArray(v) ? v.map(num) : [];
  while (list.length && list[list.length - 1] === 0) list.pop();
  return JSON.stringify(list);
}

function byId(list: Rec[]): Map<number, Rec> {
  const m = new Map<number, Rec>();
  for (const r of list) if (isObj(r) && r.id !== undefined) m.set(Number(r.id), r);
  return m;
}

function knownPrices(doc: Doc): Set<number> {
  const set = new Set<number>([0]);
  for (const t of coll(doc, 'types')) {
    set.add(num(t.price));
    set.add(num(t.buy));
    if (Array.isArray(t.tiers)) t.tiers.forEach((p) => set.add(num(p)));
  }
  for (const c of coll(doc, 'customers')) {
    if (isObj(c.prices)) Object.values(c.prices).forEach((p) => set.add(num(p)));
  }
  return set;
}

/** Every `disc` below a record is 0 and every `price` is an object or a known price, as the rights require. */
function deepPasses(v: unknown, prices: boolean, discounts: boolean, known: Set<number>): boolean {
  if (Array.isArray(v)) return v.every((x) => deepPasses(x, prices, discounts, known));
  if (!isObj(v)) return true;
  for (const [k, x] of Object.entries(v)) {
    if (k === 'disc' && !discounts && num(x) !== 0) return false;
    if (k === 'price' && !prices && !(x && typeof x === 'object') && !known.has(num(x))) return false;
    if (!deepPasses(x, prices, discounts, known)) return false;
  }
  return true;
}

function pricesAndDiscounts(base: Doc, next: Doc, prices: boolean, discounts: boolean): boolean {
  if (!prices) {
    const old = byId(coll(base, 'types'));
    for (const t of coll(next, 'types')) {
      const o = old.get(Number(t.id));
      if (o === t) continue;
      if (o) {
        if (num(o.price) !== num(t.price) || num(o.buy) !== num(t.buy)) return false;
        if (trimmedTiers(o.tiers) !== trimmedTiers(t.tiers)) return false;
      } else if (num(t.price) !== 0 || num(t.buy) !== 0 || trimmedTiers(t.tiers) !== '[]') return false;
    }
  }
  const oldCust = byId(coll(base, 'customers'));
  for (const c of coll(next, 'customers')) {
    const o = oldCust.get(Number(c.id));
    if (o === c) continue;
    if (o) {
      if (!prices && (json(o.prices ?? {}) !== json(c.prices ?? {}) || num(o.tier) !== num(c.tier)))
        return false;
      if (
        !discounts &&
        (num(o.disc) !== num(c.disc) || text(o.dtype) !== text(c.dtype) || text(o.dsince) !== text(c.dsince))
      )
        return false;
    } else {
      const hasPrices = isObj(c.prices)
        ? Object.keys(c.prices).length > 0
        : c.prices != null && c.prices !== '';
      if (!prices && (hasPrices || ![0, 4].includes(num(c.tier)))) return false;
      if (!discounts && (num(c.disc) !== 0 || text(c.dtype) !== '' || text(c.dsince) !== '')) return false;
    }
  }
  if (!discounts && base.mdisc !== next.mdisc && json(base.mdisc) !== json(next.mdisc)) return false;

  const known = knownPrices(base);
  const custs = byId(coll(next, 'customers'));
  const supps = byId(coll(next, 'suppliers'));
  for (const key of ['invoices', 'quotes', 'purchases', 'rets']) {
    const old = byId(coll(base, key));
    for (const r of coll(next, key)) {
      const o = old.get(Number(r.id));
      if (o === r || (o && json(o) === json(r))) continue;
      if (!discounts && num(r.disc) !== 0) {
        if (key === 'purchases') return false;
        const party =
          r.custId !== undefined && r.custId !== null
            ? custs.get(Number(r.custId))
            : supps.get(Number(r.suppId));
        if (!party || party.dtype === 'month' || num(party.disc) !== num(r.disc)) return false;
      }
      const { disc: _own, ...rest } = r;
      // a return's row may also carry what the party paid for one piece, or the type's price of its piece
      const allowed = key === 'rets' && !prices ? new Set([...known, ...returnPrices(base, r)]) : known;
      if (!deepPasses(rest, prices, discounts, allowed)) return false;
    }
  }
  return true;
}

/**
 * The change guard for every role but the owner: protected settings unchanged, prices and discounts
 * only with the user's rights. Any error while checking counts as a refusal.
 */
export function guardAllows(base: Doc, next: Doc, prices: boolean, discounts: boolean): boolean {
  try {
    for (const k of PROTECTED_KEYS) if (base[k] !== next[k] && json(base[k]) !== json(next[k])) return false;
    return pricesAndDiscounts(base, next, prices, discounts);
  } catch {
    return false;
  }
}

/** Whether `b` still contains everything of `a`: nothing existing changed or went away. */
export function containsAll(a: unknown, b: unknown, key = '', depth = 0): boolean {
  if (a === b || a === undefined || a === null) return true;
  if (typeof a === 'number' && typeof b === 'number') return key === 'next' && b >= a;
  if (Array.isArray(a)) {
    if (!Array.isArray(b) || b.length < a.length || (depth > 1 && b.length !== a.length)) return false;
    let ids: Map<string, unknown> | null = null;
    return a.every((x, i) => {
      if (isObj(x) && x.id !== undefined) {
        if (!ids) {
          ids = new Map();
          for (const y of b)
            if (isObj(y) && y.id !== undefined && !ids.has(String(y.id))) ids.set(String(y.id), y);
        }
        const key2 = String(x.id);
        return ids.has(key2) && containsAll(x, ids.get(key2), '', depth + 1);
      }
      return containsAll(x, b[i], '', depth + 1);
    });
  }
  if (isObj(a)) {
    if (!isObj(b)) return false;
    return Object.keys(a).every((k) => containsAll(a[k], b[k], k, depth + 1));
  }
  return false;
}

/** What one edit may do for a role: '' when allowed, 'prices' or 'adder' naming the refusal. */
export function checkEdit(role: string, user: string, base: Doc, next: Doc): '' | 'prices' | 'adder' {
  if (role === 'owner') return '';
  if (!guardAllows(base, next, mayChangePrices(base, role, user), mayChangeDiscounts(base, role, user)))
    return 'prices';
  if (role === 'adder') {
    try {
      if (!containsAll(base, next)) return 'adder';
    } catch {
      return 'adder';
    }
  }
  return '';
}

/** A record's label in activity lines: name, else "#" and its number, else its amount, else its id. */
export function recordLabel(r: Rec): string {
  if (r.name !== undefined && r.name !== null && r.name !== '') return String(r.name);
  if (r.no !== undefined && r.no !== null && r.no !== '') return '#' + r.no;
  if (r.amount !== undefined && r.amount !== null) return String(r.amount);
  return String(r.id);
}

function withoutMarks(r: Rec): string {
  const { by: _b, eby: _e, ...rest } = r;
  return JSON.stringify(rest);
}

/**
 * Marks the records an edit added (`by`) and changed (`eby`) with the user name and appends one
 * activity line per added, changed or removed record to `lines`. Returns the marked document.
 */
export function attribute(old: Doc, next: Doc, user: string, lines: string[]): Doc {
  if (!user) return next;
  let out = next;
  for (const [key, word] of ACTIVITY_KINDS) {
    const list = next[key];
    if (!Array.isArray(list) || list === old[key]) continue;
    const before = new Map<string, Rec>();
    for (const r of coll(old, key)) if (isObj(r) && r.id !== undefined) before.set(String(r.id), r);
    let marked: Rec[] | null = null;
    const seen = new Set<string>();
    list.forEach((r: Rec, i: number) => {
      if (!isObj(r) || r.id === undefined) return;
      const id = String(r.id);
      seen.add(id);
      const o = before.get(id);
      if (!o) {
        lines.push('أضاف ' + word + ' ' + recordLabel(r));
        marked ??= list.slice();
        marked[i] = { ...r, by: user };
      } else if (o !== r && withoutMarks(o) !== withoutMarks(r)) {
        lines.push('عدّل ' + word + ' ' + recordLabel(r));
        marked ??= list.slice();
        const by = r.by ?? o.by;
        marked[i] = by === undefined ? { ...r, eby: user } : { ...r, by, eby: user };
      }
    });
    for (const [id, o] of before) if (!seen.has(id)) lines.push('حذف ' + word + ' ' + recordLabel(o));
    if (marked) out = { ...out, [key]: marked };
  }
  return out;
}
