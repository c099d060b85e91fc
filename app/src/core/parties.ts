// The customers and suppliers registry: codes, the list, movements, archive, delete, linking, the code box.
import { texts } from './lang';
import { coll, displayCode, nextCustomerCode, takeId, type Doc, type Edit, type Rec } from './doc';
import { codeText, nameForm as nameKey, normDigits, num, phoneText, readNumber } from './read';
import { RETAIL, TIER_NAMES, TIER_ORDER } from './items';
import { balances, groupBy, linkedParty, otherKind, type PartyKind } from './statement';

export type { PartyKind } from './statement';

/** The price tiers in the order they are offered; each label reads in the interface's language. */
export const TIERS: readonly { v: number; readonly label: string }[] = TIER_ORDER.map((v) => ({
  v,
  get label() {
    return TIER_NAMES[v];
  },
}));

/** Label of a customer's price tier; "قطاعي" when none is stored. */
export function tierLabel(tier: unknown): string {
  return TIERS.find((t) => t.v === num(tier))?.label ?? TIER_NAMES[RETAIL];
}

const codeCache = new WeakMap<object, { byId: Map<number, number>; byCode: Map<number, Rec[]> }>();

function codeIndex(list: Rec[]) {
  let ix = codeCache.get(list);
  if (!ix) {
    const byId = new Map<number, number>();
    const byCode = new Map<number, Rec[]>();
    list.forEach((p, i) => {
      if (!p) return;
      const c = displayCode(p, i);
      byId.set(p.id, c);
      const arr = byCode.get(c);
      if (arr) arr.push(p);
      else byCode.set(c, [p]);
    });
    ix = { byId, byCode };
    codeCache.set(list, ix);
  }
  return ix;
}

/** Display code of a party by id: its stored code, else its 1-based position in its list. */
export function partyCode(doc: Doc, kind: PartyKind, id: number): number {
  return codeIndex(coll(doc, kind)).byId.get(id) ?? 0;
}

export { nextCustomerCode };

/** Parties of the kind whose display code equals `code`, in stored order. */
export function partiesByCode(doc: Doc, kind: PartyKind, code: number): Rec[] {
  return codeIndex(coll(doc, kind)).byCode.get(code) ?? [];
}

/**
 * The code box: the typed text, digit-normalised and stripped to digits, and the first party of the
 * kind whose display code equals it (archived ones only when `withArchived`).
 */
export function codeBoxPick(
  doc: Doc,
  kind: PartyKind,
  typed: string,
  withArchived = false,
): { digits: string; party: Rec | null } {
  const digits = codeText(typed);
  if (!digits) return { digits, party: null };
  const hits = partiesByCode(doc, kind, Number(digits)).filter((p) => withArchived || !p.arch);
  // a code typed with leading zeros ("07") is not the code 7 as text
  const party = hits.length && String(Number(digits)) === digits ? hits[0] : null;
  return { digits, party };
}

// ---- movements ----

/** Whether any money or goods record refers to a party id: the collections walked once for many ids. */
export function partyInUse(doc: Doc, kind: PartyKind): (id: number) => boolean {
  if (kind === 'customers') {
    const inv = groupBy(coll(doc, 'invoices'), 'custId');
    const cb = groupBy(coll(doc, 'cashbook'), 'custId');
    const md = groupBy(coll(doc, 'mdisc'), 'custId');
    const x = groupBy(coll(doc, 'xst'), 'pid');
    return (id) =>
      inv.has(id) ||
      cb.has(id) ||
      (md.get(id) ?? []).some((m) => !m.void) ||
      (x.get(id) ?? []).some((e) => e.kind === 'customers');
  }
  const pu = groupBy(coll(doc, 'purchases'), 'suppId');
  const po = groupBy(coll(doc, 'payouts'), 'suppId');
  const cb = groupBy(coll(doc, 'cashbook'), 'suppId');
  const x = groupBy(coll(doc, 'xst'), 'pid');
  return (id) =>
    pu.has(id) || po.has(id) || cb.has(id) || (x.get(id) ?? []).some((e) => e.kind === 'suppliers');
}

/** Whether any money or goods record refers to the party; such a party is archived, never deleted. */
export function hasMovements(doc: Doc, kind: PartyKind, id: number): boolean {
  return partyInUse(doc, kind)(id);
}

// ---- the registry list ----

export const PAGE = 40;
export const SEARCH_FROM = 12;

export interface ListView {
  rows: Rec[];
  /** matching rows not yet shown */
  more: number;
  archivedCount: number;
  showSearch: boolean;
}

/** Whether a party matches a search text: its name or phone holds it, or (customers) it is its code. */
function finder(doc: Doc, kind: PartyKind, q: string): (p: Rec) => boolean {
  const qDigits = normDigits(q);
  return (p) =>
    String(p.name ?? '').includes(q) ||
    normDigits(String(p.phone ?? '')).includes(qDigits) ||
    (kind === 'customers' && String(partyCode(doc, kind, p.id)) === qDigits);
}

/**
 * The parties a picker offers for a typed text, archived ones included: the first `max` in list order
 * whose name or phone holds the trimmed text or (customers) whose code it is; none for an empty text.
 */
export function pickParties(doc: Doc, kind: PartyKind, typed: string, max = 8): Rec[] {
  const q = typed.trim();
  if (!q) return [];
  const found = finder(doc, kind, q);
  const out: Rec[] = [];
  for (const p of coll(doc, kind)) {
    if (out.length >= max) break;
    if (p && typeof p === 'object' && found(p)) out.push(p);
  }
  return out;
}

/** The list as the registry shows it: active or archived view, search, the first `shown` rows. */
export function listView(
  doc: Doc,
  kind: PartyKind,
  opts: { archived: boolean; query: string; shown: number },
): ListView {
  const all = coll(doc, kind).filter((p) => p && typeof p === 'object');
  const archivedCount = all.filter((p) => p.arch).length;
  const showSearch = all.length > SEARCH_FROM;
  const q = showSearch ? opts.query.trim() : '';
  const found = finder(doc, kind, q);
  const match = all.filter((p) => !!p.arch === opts.archived && (!q || found(p)));
  return {
    rows: match.slice(0, opts.shown),
    more: Math.max(0, match.length - opts.shown),
    archivedCount,
    showSearch,
  };
}

// ---- edits ----

function replaceParty(doc: Doc, kind: PartyKind, id: number, f: (p: Rec) => Rec): Doc {
  const list = coll(doc, kind);
  const i = list.findIndex((p) => p && p.id === id);
  if (i < 0) return doc;
  const next = list.slice();
  next[i] = f(list[i]);
  return { ...doc, [kind]: next };
}

function without(p: Rec, key: string): Rec {
  const { [key]: _drop, ...rest } = p;
  return rest as Rec;
}

export interface NewParty {
  name: string;
  phone: string;
  /** the previous-balance box as typed */
  opening: string;
  /** customers only */
  tier?: number;
}

/** Adds a party at the end of its list; the code is the next free one of the document being edited. */
export function addParty(kind: PartyKind, input: NewParty): Edit {
  return (doc) => {
    const name = input.name.trim();
    if (!name) return doc;
    const { id, next } = takeId(doc);
    const rec: Rec = { id, name, phone: phoneText(input.phone) };
    const opening = readNumber(input.opening);
    if (opening) rec.opening = opening;
    if (kind === 'customers') {
      rec.code = nextCustomerCode(doc);
      if (input.tier) rec.tier = input.tier;
    }
    return { ...doc, [kind]: [...coll(doc, kind), rec], next };
  };
}

/**
 * Another party of the list with the same name (compared trimmed, blanks made single, in lower
 * case), or undefined. Names need not be unique: the screens warn, they do not refuse.
 */
export function sameNameParty(doc: Doc, kind: PartyKind, name: string, exceptId?: number): Rec | undefined {
  const n = nameKey(name);
  if (!n) return undefined;
  return coll(doc, kind).find((p) => p && p.id !== exceptId && nameKey(String(p.name ?? '')) === n);
}

export const PARTY_MSG = texts(
  'parties.PARTY_MSG',
  {
    badCode: 'اكتب كود صحيح (رقم أكبر من صفر)',
    usedCode: (code: number, name: string) => 'الكود ' + code + ' مستخدم للعميل: ' + name,
  },
  {
    badCode: 'Enter a valid code (a number above zero)',
    usedCode: (code: number, name: string) => 'Code ' + code + ' is used by the customer: ' + name,
  },
);

/** Checks a customer code typed on the card: an error message, or '' when it may be saved. */
export function checkCode(doc: Doc, id: number, typed: string): string {
  const digits = codeText(typed);
  const code = digits ? Number(digits) : 0;
  if (!(code > 0)) return PARTY_MSG.badCode;
  const other = partiesByCode(doc, 'customers', code).find((p) => p.id !== id);
  return other ? PARTY_MSG.usedCode(code, String(other.name ?? '')) : '';
}

export interface Details {
  name: string;
  phone: string;
  /** customers: the code box as typed */
  code?: string;
  /** customers: 0 or absent for none */
  tier?: number;
}

/**
 * Saves a party's details. For a customer the code is checked again on the document being edited:
 * an invalid or taken code leaves the document as it is.
 */
export function saveDetails(kind: PartyKind, id: number, d: Details): Edit {
  return (doc) => {
    const name = d.name.trim();
    if (!name) return doc;
    if (kind === 'customers' && checkCode(doc, id, d.code ?? '')) return doc;
    return replaceParty(doc, kind, id, (p) => {
      let r: Rec = { ...p, name, phone: phoneText(d.phone) };
      if (kind === 'customers') {
        r.code = Number(codeText(d.code ?? ''));
        if (d.tier) r.tier = d.tier;
        else r = without(r, 'tier');
      }
      return r;
    });
  };
}

/** Writes the opening balance; a box that does not read as a number saves 0. */
export function saveOpening(kind: PartyKind, id: number, typed: string): Edit {
  return (doc) => replaceParty(doc, kind, id, (p) => ({ ...p, opening: readNumber(typed) ?? 0 }));
}

/** Writes a customer's credit limit; a box that does not read as a number saves 0 (no limit). */
export function saveLimit(id: number, typed: string): Edit {
  return (doc) => replaceParty(doc, 'customers', id, (p) => ({ ...p, limit: readNumber(typed) ?? 0 }));
}

/** Archives an active party, restores an archived one. */
export function toggleArchive(kind: PartyKind, id: number): Edit {
  return (doc) => replaceParty(doc, kind, id, (p) => (p.arch ? without(p, 'arch') : { ...p, arch: true }));
}

/** Deletes a party without movements; a party with movements stays (it can only be archived). */
export function deleteParty(kind: PartyKind, id: number): Edit {
  return (doc) => {
    if (hasMovements(doc, kind, id)) return doc;
    const list = coll(doc, kind);
    const party = list.find((p) => p && p.id === id);
    if (!party) return doc;
    return { ...doc, [kind]: list.filter((p) => p !== party) };
  };
}

/** Links a customer and a supplier who are the same person (both records point at each other). */
export function linkParties(custId: number, suppId: number): Edit {
  return (doc) => {
    const c = coll(doc, 'customers').find((p) => p && p.id === custId);
    const s = coll(doc, 'suppliers').find((p) => p && p.id === suppId);
    if (!c || !s) return doc;
    let out = doc;
    // a party linked elsewhere is first released on the other side, so links stay symmetric
    for (const [kind, p, want] of [
      ['customers', c, suppId],
      ['suppliers', s, custId],
    ] as const) {
      const old = linkedParty(doc, kind, p);
      if (old && old.id !== want && Number(old.link) === p.id)
        out = replaceParty(out, otherKind(kind), old.id, (o) => without(o, 'link'));
    }
    out = replaceParty(out, 'customers', custId, (p) => ({ ...p, link: suppId }));
    return replaceParty(out, 'suppliers', suppId, (p) => ({ ...p, link: custId }));
  };
}

/** Removes the link from both records. */
export function unlinkParty(kind: PartyKind, id: number): Edit {
  return (doc) => {
    const p = coll(doc, kind).find((r) => r && r.id === id);
    if (!p || p.link == null) return doc;
    const other = linkedParty(doc, kind, p);
    let out = replaceParty(doc, kind, id, (r) => without(r, 'link'));
    if (other && Number(other.link) === id)
      out = replaceParty(out, otherKind(kind), other.id, (r) => without(r, 'link'));
    return out;
  };
}

function nameForm(s: unknown): string {
  return String(s ?? '').trim();
}

/** Parties of the other kind that may be linked: not linked, not archived, in stored order. */
export function linkCandidates(doc: Doc, kind: PartyKind): Rec[] {
  return coll(doc, otherKind(kind)).filter((p) => p && p.link == null && !p.arch);
}

/** The suggested link: a candidate with exactly the same trimmed name, when there is one. */
export function linkSuggestion(doc: Doc, kind: PartyKind, party: Rec): Rec | undefined {
  const name = nameForm(party.name);
  if (!name) return undefined;
  return linkCandidates(doc, kind).find((p) => nameForm(p.name) === name);
}

/** The credit-limit state of a customer: the limit, and whether the own balance passes it. */
export function limitState(doc: Doc, cust: Rec): { limit: number; over: boolean } {
  const limit = num(cust.limit);
  const bal = balances(doc, 'customers').get(cust.id) ?? 0;
  return { limit, over: limit > 0 && bal - limit > 0.005 };
}

/** Invoices of a customer, in stored order. */
export function invoicesOf(doc: Doc, custId: number): Rec[] {
  return groupBy(coll(doc, 'invoices'), 'custId').get(custId) ?? [];
}

/** Purchases of a supplier, in stored order. */
export function purchasesOf(doc: Doc, suppId: number): Rec[] {
  return groupBy(coll(doc, 'purchases'), 'suppId').get(suppId) ?? [];
}

/** Payouts to a supplier, in stored order. */
export function payoutsOf(doc: Doc, suppId: number): Rec[] {
  return groupBy(coll(doc, 'payouts'), 'suppId').get(suppId) ?? [];
}

// ---- the customer's standing discount ----

export type DiscKind = 'inv' | 'month';

/**
 * Saves a customer's discount: the percentage held between 0 and 100 (0 when not a number) and its
 * kind; a monthly discount starts with the current month unless the customer already had one running.
 */
export function saveDiscount(id: number, typed: string, kind: DiscKind, month: string): Edit {
  return (doc) =>
    replaceParty(doc, 'customers', id, (p) => {
      const pct = Math.min(100, Math.max(0, readNumber(typed) ?? 0));
      const r: Rec = { ...p, disc: pct, dtype: kind };
      if (kind === 'month' && (p.dtype !== 'month' || !p.dsince)) r.dsince = month;
      return r;
    });
}

/** A customer's monthly discounts, largest id first. */
export function monthlyOf(doc: Doc, custId: number): Rec[] {
  return [...(groupBy(coll(doc, 'mdisc'), 'custId').get(custId) ?? [])].sort((a, b) => b.id - a.id);
}

/** Undoes a monthly discount: the record stays, marked void, so its month is never made again. */
export function voidMonthly(id: number): Edit {
  return (doc) => {
    const list = coll(doc, 'mdisc');
    const i = list.findIndex((m) => m && m.id === id);
    if (i < 0 || list[i].void) return doc;
    const out = list.slice();
    out[i] = { ...list[i], void: true };
    return { ...doc, mdisc: out };
  };
}

/** May the user change prices and price tiers; may the user change discounts (the change guard's rules). */
export { mayChangePrices as mayPrice, mayChangeDiscounts as mayDiscount } from './guard';
