// Stock: the available quantity of each item type, worked out from its last count and the purchases,
// returns and sales saved after it; the stock counts that set new starting points; and the movement
// rows of one item (purchases, sales, returns) with their footer.
//
// Nothing here is stored but the counts (`types[].qty/qid` and the `counts` list). A record counts
// for a type when its `id` is above the type's `qid`: ids come from the one document counter, so a
// larger id was created after the count. A sale written before a count and corrected after it keeps
// its id and so stays before the count.
//
// Units. A type's stock is kept in the unit its sales are counted in: cubic metres for a volume type
// (no unit, or "متر مكعب"), pieces for a width type (its lines are counted by pieces) and for a
// piece type without a unit, else the type's own unit. A return row's `qty` counts pieces; when it
// carries the measures of a volume piece (core/returns) and the type is a volume type, the stock
// moves by the pieces' volume. A row without measures moves the stock by its `qty`, as it always did.
import { texts } from './lang';
import { coll, type Doc, type Edit, type Rec } from './doc';
import { categoriesOf, CUBIC, sortTypes, typeMethod, type Category, type ItemType } from './items';
import { isUnitLine, isWidthLine, lineTotal, lineVolume, ZILAF, type Line } from './invoice';
import { round2, roundPound } from './money';
import { listChange } from './months';
import { pieceMeasure } from './returns';
import { num, str } from './read';

export const CUBIC_SHORT = 'م³';
export const PIECE = 'قطعة';
/** How many count records the document keeps. */
export const COUNTS_KEPT = 30;
/** Count filter: every type, types without category; any other value is a category id. */
export const ALL_TYPES = -1;
export const NO_CATEGORY = 0;

export type MoveKind = 'شراء' | 'بيع' | 'مرتجع عميل' | 'مرتجع مورد';

/** Whether a unit text means cubic metres: only "م³", "م3" and "متر مكعب". */
export function isCubic(unit: string): boolean {
  const u = unit.trim();
  return u === CUBIC_SHORT || u === 'م3' || u === CUBIC;
}

/** A unit as a footer or a sum groups it: the cubic-metre spellings as "م³", others trimmed. */
export function unitKey(unit: string): string {
  return isCubic(unit) ? CUBIC_SHORT : unit.trim();
}

/** Whether a type's sales are counted by volume (no unit of its own but cubic metre, method 1). */
function volumeType(type: ItemType | undefined, cats: Category[]): boolean {
  if (!type) return false;
  const unit = str(type.unit);
  return (unit === '' || unit === CUBIC) && typeMethod(type, cats) === 1;
}

/** The unit a type's available quantity is in: as the type stores it, else "م³" or "قطعة" by its method. */
export function stockUnit(type: ItemType, cats: Category[]): string {
  const m = typeMethod(type, cats);
  if (m === 2 || m === 3) return PIECE;
  const unit = str(type.unit).trim();
  if (unit && unit !== CUBIC) return unit;
  if (m === 4) return PIECE;
  return unit || CUBIC_SHORT;
}

/** What one sales line takes from the stock of its type, and in which unit. */
export function saleMove(line: Line, tpl: unknown, type: ItemType | undefined, cats: Category[]) {
  const counted =
    tpl === ZILAF || isWidthLine(line) || isUnitLine(line) || (!!type && !volumeType(type, cats));
  if (!counted) return { qty: lineVolume(line), unit: CUBIC_SHORT };
  let unit = str(line.u);
  if (!unit && tpl === ZILAF) unit = line.k ? 'كيلو' : PIECE;
  else if (!unit && isWidthLine(line)) unit = PIECE;
  else if (!unit) unit = type ? stockUnit(type, cats) : PIECE;
  return { qty: num(line.qty), unit };
}

/** What one return row moves in the stock of its type (always positive), and in which unit. */
export function retMove(item: Rec | Record<string, unknown>, type: ItemType | undefined, cats: Category[]) {
  const qty = num(item.qty);
  const piece = pieceMeasure(item);
  if (piece?.kind === 'vol' && (!type || volumeType(type, cats)))
    return { qty: qty * piece.per, unit: CUBIC_SHORT };
  return { qty, unit: type ? stockUnit(type, cats) : PIECE };
}

function list(v: unknown): Rec[] {
  return Array.isArray(v) ? (v as Rec[]).filter((x) => x && typeof x === 'object') : [];
}

function baseline(t: ItemType): number {
  return num((t as Rec).qid);
}

/** One row of a record that names an item: the record (purchase, return, invoice) and its row. */
export interface Ref {
  rec: Rec;
  row: Rec;
}

/** The rows that name one item, by kind of record, in stored order. */
export interface NameRefs {
  buys: Ref[];
  rets: Ref[];
  sales: Ref[];
}

let refsMemo: { keys: unknown[]; map: Map<string, NameRefs> } | null = null;

/**
 * Every purchase item, return item and sales line, by the item name it carries: one walk over the
 * three collections, kept until one of them changes. Availability and the movement panels read it.
 */
export function refsByName(doc: Doc): Map<string, NameRefs> {
  const keys = [doc.invoices, doc.purchases, doc.rets];
  if (refsMemo && refsMemo.keys.every((k, i) => k === keys[i])) return refsMemo.map;
  const map = new Map<string, NameRefs>();
  const put = (name: unknown, field: keyof NameRefs, rec: Rec, row: Rec) => {
    if (typeof name !== 'string') return;
    let e = map.get(name);
    if (!e) map.set(name, (e = { buys: [], rets: [], sales: [] }));
    e[field].push({ rec, row });
  };
  for (const p of coll(doc, 'purchases'))
    if (p && typeof p === 'object') for (const it of list(p.items)) put(it.name, 'buys', p, it);
  for (const r of coll(doc, 'rets'))
    if (r && typeof r === 'object') for (const it of list(r.items)) put(it.name, 'rets', r, it);
  for (const inv of coll(doc, 'invoices'))
    if (inv && typeof inv === 'object') for (const l of list(inv.lines)) put(l.dens, 'sales', inv, l);
  refsMemo = { keys, map };
  return map;
}

interface AvailMemo {
  keys: unknown[];
  /** quantities before rounding, by type id */
  raw: Map<number, number>;
  avail: Map<number, number>;
}
let memo: AvailMemo | null = null;

/** Beyond this many changed invoices the quantities are worked out again from every record. */
const SALES_CHANGE_LIMIT = 200;

/**
 * The last quantities with a change of invoices applied: what the removed invoices took from
 * stock goes back, what the added ones take comes off. Null when too many invoices changed.
 */
function afterSalesChange(doc: Doc, last: AvailMemo, oldInvoices: Rec[]): AvailMemo['raw'] | null {
  const change = listChange(oldInvoices, coll(doc, 'invoices'), SALES_CHANGE_LIMIT);
  if (!change) return null;
  const cats = categoriesOf(doc);
  const byName = new Map<string, ItemType[]>();
  for (const t of coll<ItemType>(doc, 'types'))
    if (t && typeof t === 'object' && typeof t.name === 'string')
      byName.set(t.name, [...(byName.get(t.name) ?? []), t]);
  const raw = new Map(last.raw);
  const apply = (inv: Rec, sign: number) => {
    if (!inv || typeof inv !== 'object') return;
    for (const l of list(inv.lines)) {
      const ts = typeof l.dens === 'string' ? byName.get(l.dens) : undefined;
      if (ts)
        for (const t of ts)
          if (num(inv.id) > baseline(t) && raw.has(t.id))
            raw.set(t.id, raw.get(t.id)! + sign * saleMove(l as Line, inv.tpl, t, cats).qty);
    }
  };
  for (const inv of change.removed) apply(inv, 1);
  for (const inv of change.added) apply(inv, -1);
  return raw;
}

/**
 * The available quantity of every type, by type id, kept until the types, the categories or the
 * records that move stock change. Each type reads only the rows of its own name. An edit of a few
 * invoices only (the usual save) moves the last quantities by what those invoices take.
 */
export function availableAll(doc: Doc): Map<number, number> {
  const keys = [doc.types, doc.categories, doc.invoices, doc.purchases, doc.rets];
  if (memo && memo.keys.every((k, i) => k === keys[i])) return memo.avail;
  const last = memo;
  const onlySales = !!last && last.keys.every((k, i) => i === 2 || k === keys[i]);
  let raw =
    onlySales && Array.isArray(last!.keys[2]) ? afterSalesChange(doc, last!, last!.keys[2] as Rec[]) : null;
  if (!raw) {
    raw = new Map();
    const refs = refsByName(doc);
    const cats = categoriesOf(doc);
    for (const t of coll<ItemType>(doc, 'types')) {
      if (!t || typeof t !== 'object') continue;
      let q = num((t as Rec).qty);
      const base = baseline(t);
      const e = typeof t.name === 'string' ? refs.get(t.name) : undefined;
      if (e) {
        for (const { rec, row } of e.buys) if (num(rec.id) > base) q += num(row.qty);
        for (const { rec, row } of e.rets) {
          if (num(rec.id) <= base) continue;
          const sign = rec.kind === 'c' ? 1 : rec.kind === 's' ? -1 : 0;
          if (sign) q += sign * retMove(row, t, cats).qty;
        }
        for (const { rec, row } of e.sales)
          if (num(rec.id) > base) q -= saleMove(row as Line, rec.tpl, t, cats).qty;
      }
      raw.set(t.id, q);
    }
  }
  const avail = new Map<number, number>();
  for (const [id, q] of raw) avail.set(id, round2(q));
  memo = { keys, raw, avail };
  return avail;
}

/** The available quantity of one type. */
export function available(doc: Doc, type: ItemType): number {
  return availableAll(doc).get(type.id) ?? 0;
}

// ---- stock counts ----

export interface CountRec extends Rec {
  date: string;
  cat: number;
  n: number;
}

/** The types a count filter shows, by display code. */
export function typesOfFilter(doc: Doc, cat: number): ItemType[] {
  const all = coll<ItemType>(doc, 'types').filter((t) => t && typeof t === 'object');
  const cats = new Set(categoriesOf(doc).map((c) => c.id));
  const hit =
    cat === ALL_TYPES
      ? all
      : cat === NO_CATEGORY
        ? all.filter((t) => t.cat === undefined || !cats.has(t.cat))
        : all.filter((t) => t.cat === cat);
  return sortTypes(hit);
}

/** A count box's text as a number, or null when it is blank or not a number. */
export function countValue(text: string | undefined): number | null {
  if (text === undefined) return null;
  const t = text.trim();
  if (!t || !/^(\d+\.?\d*|\.\d+)$/.test(t)) return null;
  return Number(t);
}

/** Types whose typed count differs from the available quantity. */
export function changedCount(
  typed: Record<number, string>,
  avail: Map<number, number>,
  shown: ItemType[],
): number {
  let n = 0;
  for (const t of shown) {
    const v = countValue(typed[t.id]);
    if (v !== null && v !== (avail.get(t.id) ?? 0)) n++;
  }
  return n;
}

/**
 * Saves a count: every shown type with a typed number gets `qty` and `qid` = the counter; a count
 * record is appended (the last 30 stay) and the counter grows by one. Types that are gone by the
 * time the edit runs are left out of `n`.
 */
export function saveCount(counted: { id: number; qty: number }[], cat: number, today: string): Edit {
  return (doc) => {
    const next = Math.max(1, Math.floor(num(doc.next)) || 1);
    const want = new Map(counted.map((c) => [c.id, c.qty]));
    let n = 0;
    const types = coll<Rec>(doc, 'types').map((t) => {
      if (!t || typeof t !== 'object' || !want.has(t.id)) return t;
      n++;
      return { ...t, qty: want.get(t.id), qid: next };
    });
    const rec: CountRec = { id: next, date: today, cat, n };
    const counts = [...coll(doc, 'counts'), rec].slice(-COUNTS_KEPT);
    return { ...doc, types, counts, next: next + 1 };
  };
}

const FILTER_TEXT = texts(
  'stock.FILTER_TEXT',
  { all: 'كل الأصناف', none: 'بدون فئة' },
  { all: 'All items', none: 'No category' },
);

/** The label of a count filter: "كل الأصناف", "بدون فئة" or the category's name. */
export function filterLabel(doc: Doc, cat: number): string {
  if (cat === ALL_TYPES) return FILTER_TEXT.all;
  if (cat === NO_CATEGORY) return FILTER_TEXT.none;
  return categoriesOf(doc).find((c) => c.id === cat)?.name ?? '';
}

/** The last `n` count records, newest first. */
export function lastCounts(doc: Doc, n = 5): CountRec[] {
  return coll<CountRec>(doc, 'counts')
    .filter((c) => c && typeof c === 'object')
    .slice(-n)
    .reverse();
}

// ---- movements of one item ----

export interface MoveRow {
  date: string;
  id: number;
  kind: MoveKind;
  party: string;
  pid: number;
  price: number;
  total: number;
  /** line discount in percent (sales) */
  disc: number;
  no: string;
  qty: number;
  unit: string;
  by: string;
}

export interface MoveFilter {
  from?: string;
  to?: string;
  /** only these parties' rows: sales and customer returns ('c') or purchases and supplier returns ('s') */
  parties?: { side: 'c' | 's'; ids: Set<number> };
}

function names(list: Rec[]): Map<number, string> {
  const m = new Map<number, string>();
  for (const p of list) if (p && typeof p === 'object') m.set(p.id, str(p.name));
  return m;
}

/**
 * Every movement row of the item named `name` (its type, or a bare name no type bears), filtered,
 * newest date first, ties by record id, largest first.
 */
export function moveRows(doc: Doc, name: string, filter: MoveFilter = {}): MoveRow[] {
  const cats = categoriesOf(doc);
  const type = coll<ItemType>(doc, 'types').find((t) => t && t.name === name);
  const from = filter.from ?? '';
  const to = filter.to ?? '';
  const side = filter.parties?.side;
  const ids = filter.parties?.ids;
  const inRange = (r: Rec) => {
    const d = str(r.date);
    return (!from || d >= from) && (!to || d <= to);
  };
  const rows: MoveRow[] = [];
  const cust = names(coll(doc, 'customers'));
  const supp = names(coll(doc, 'suppliers'));
  const base = (r: Rec, kind: MoveKind, pid: number, people: Map<number, string>) => ({
    date: str(r.date),
    id: num(r.id),
    kind,
    pid,
    party: people.get(pid) ?? '',
    by: str(r.by),
  });
  const e = refsByName(doc).get(name);
  if (!e) return rows;
  if (side !== 'c')
    for (const { rec: p, row: it } of e.buys) {
      if (!inRange(p)) continue;
      const pid = num(p.suppId);
      if (ids && !ids.has(pid)) continue;
      const qty = num(it.qty);
      const price = num(it.price);
      rows.push({
        ...base(p, 'شراء', pid, supp),
        price,
        total: roundPound(qty * price),
        disc: 0,
        no: str(p.no),
        qty,
        unit: str(it.unit),
      });
    }
  if (side !== 's')
    for (const { rec: inv, row: l } of e.sales) {
      if (!inRange(inv)) continue;
      const pid = num(inv.custId);
      if (ids && !ids.has(pid)) continue;
      const mv = saleMove(l as Line, inv.tpl, type, cats);
      rows.push({
        ...base(inv, 'بيع', pid, cust),
        price: num(l.price),
        total: lineTotal(l as Line, inv.tpl),
        disc: num(l.disc),
        no: str(inv.no),
        qty: mv.unit === CUBIC_SHORT ? round2(mv.qty) : mv.qty,
        unit: mv.unit,
      });
    }
  for (const { rec: r, row: it } of e.rets) {
    if (!inRange(r)) continue;
    const c = r.kind === 'c';
    if (!c && r.kind !== 's') continue;
    if (side && side !== r.kind) continue;
    const pid = num(r.pid);
    if (ids && !ids.has(pid)) continue;
    const mv = retMove(it, type, cats);
    const price = num(it.price);
    rows.push({
      ...base(r, c ? 'مرتجع عميل' : 'مرتجع مورد', pid, c ? cust : supp),
      price,
      total: roundPound(num(it.qty) * price),
      disc: 0,
      no: str(r.no),
      qty: round2(mv.qty),
      unit: mv.unit,
    });
  }
  return rows.sort((a, b) => (a.date < b.date ? 1 : a.date > b.date ? -1 : b.id - a.id));
}

/** A quantity per unit: the figures of one footer, never adding different units. */
export interface UnitSum {
  unit: string;
  qty: number;
}

export interface MovePanel {
  /** the newest `limit` rows */
  rows: MoveRow[];
  /** all matching rows */
  count: number;
  /** footer over all matching rows of the summed kind (with a label only) */
  foot: { qty: UnitSum[]; total: number } | null;
}

/** Rows shown by a panel: 60, or 400 when a filter is given. */
export const MOVE_LIMIT = 60;
export const MOVE_LIMIT_FILTERED = 400;

/** What a movement panel's footer sums: the item's sales or its purchases. */
export type FootKind = 'sales' | 'purchases';

/**
 * The movement panel: the footer (when asked for) sums every matching row of one kind, then the
 * list is cut to `limit`.
 */
export function movePanel(all: MoveRow[], limit: number, footKind?: FootKind): MovePanel {
  let foot: MovePanel['foot'] = null;
  if (footKind) {
    const kind: MoveKind = footKind === 'purchases' ? 'شراء' : 'بيع';
    const by = new Map<string, number>();
    let total = 0;
    for (const r of all) {
      if (r.kind !== kind) continue;
      const k = unitKey(r.unit);
      by.set(k, (by.get(k) ?? 0) + r.qty);
      total += r.total;
    }
    foot = { qty: [...by].map(([unit, qty]) => ({ unit, qty: round2(qty) })), total };
  }
  return { rows: all.slice(0, limit), count: all.length, foot };
}

/** A quantity with its unit as a panel shows it: the unit as stored, cubic spellings as "م³". */
export function qtyText(qty: number, unit: string, fmt: (n: number) => string): string {
  const u = unitKey(unit);
  return fmt(qty) + (u ? ' ' + u : '');
}
