// Returns: goods a customer brings back ("مرتجع عميل", kind "c") or the factory sends back to a
// supplier ("مرتجع مورد", kind "s"). A saved return is two records written in one edit: the return
// in `rets` and the credit it puts on the party's account in `xst` (with `ret` = the return's id).
//
// Quantities. A return row's `qty` counts pieces (or units), like the sales lines it is checked
// against. A row of a volume or width item may carry the measures of its pieces, in the field names
// of an invoice line: `w`, `l`, `h` in cm for a volume piece, `w` and the width mode `m` (2 or 3)
// for a width piece. They come from the sold line the user picks, or are typed. With them:
// - stock moves by the pieces' volume in m³ for a volume piece (10 pieces of 100×200×10 = 2 m³),
//   and by the pieces themselves for a width piece (width lines leave stock in pieces): `retMove`
//   of core/stock;
// - the default price is what the party actually paid for one piece on the picked line, after the
//   line's and the invoice's discounts; typed measures price the piece at the type's price per m³
//   (or per metre of width) × the piece's volume (or width).
// A stored row without measures reads as before: `qty` of the type's own unit, priced as typed.
//
// Availability. A customer may return what his sales lines of the item hold in pieces, less his
// earlier customer returns of it; a supplier return is checked in the unit of the supplier's
// purchase items (m³ for volume lines, pieces for width lines, the line's unit else), so a
// measured volume row counts its m³ there. Rows of one item are summed before the check.
import { texts } from './lang';
import { coll, takeIds, type Doc, type Edit, type Rec } from './doc';
import { isUnitLine, isWidthLine, isZilaf, unitPrice, type Line } from './invoice';
import { CUBIC, findByCode, typeMethod, type Category, type ItemType } from './items';
import { roundTo } from './money';
import { num, readNumber, str } from './read';

export type RetKind = 'c' | 's';

/** One returned row as stored (an element of a return's `items`). */
export interface RetItem {
  name: string;
  /** pieces, or units of the type's own unit */
  qty: number;
  /** price of one piece (or unit) */
  price: number;
  code?: string;
  /** piece measures, cm: volume pieces carry w, l, h; width pieces w and m */
  w?: number;
  l?: number;
  h?: number;
  m?: number;
}

/** The statement entry's text, kept in the document in Arabic (the screens show it in English). */
export const RET_ENTRY = { c: 'مرتجع عميل رقم ', s: 'مرتجع مورد رقم ' } as const;

export const RET_TEXT = texts(
  'returns.RET_TEXT',
  {
    tooMuch: (name: string, avail: string) =>
      '«' + name + '» الكمية أكبر من المتاح، المتاح للارتجاع ' + avail + ' فقط.',
    notBought: (name: string, party: string) =>
      '«' + name + '» مش على فواتير ' + party + '، المتاح للارتجاع 0 فقط.',
    savedC: '✓ تم حفظ المرتجع، اتخصم من الحساب ورجع للمخزن',
    savedS: '✓ تم حفظ المرتجع، اتخصم من الحساب واتخصم من المخزن',
  },
  {
    tooMuch: (name: string, avail: string) =>
      '«' + name + '» the quantity is more than available; only ' + avail + ' can be returned.',
    notBought: (name: string, party: string) =>
      '«' + name + '» is not on the invoices of ' + party + '; 0 can be returned.',
    savedC: '✓ Return saved, taken off the account and back in stock',
    savedS: '✓ Return saved, taken off the account and out of stock',
  },
);

const EPS = 0.000000001;

function itemsOf(r: Rec): Rec[] {
  return Array.isArray(r.items) ? (r.items as Rec[]).filter((x) => x && typeof x === 'object') : [];
}

function linesOf(r: Rec): Line[] {
  return Array.isArray(r.lines) ? (r.lines as Line[]).filter((x) => x && typeof x === 'object') : [];
}

const pos = (v: unknown): number => {
  const n = num(v);
  return n > 0 ? n : 0;
};

/** The measure of one returned piece: m³ for a volume piece, metres of width for a width piece, else null. */
export function pieceMeasure(row: object): {
  kind: 'vol' | 'width';
  per: number;
} | null {
  const item = row as Record<string, unknown>;
  const w = pos(item.w);
  if (!w) return null;
  if (item.m === 2 || item.m === 3) return { kind: 'width', per: w / 100 };
  const l = pos(item.l);
  const h = pos(item.h);
  return l && h ? { kind: 'vol', per: (w * l * h) / 1000000 } : null;
}

/** Return records of a kind, in stored order. */
export function returnsOf(doc: Doc, kind: RetKind): Rec[] {
  return coll(doc, 'rets').filter((r) => r && r.kind === kind);
}

/** The earlier returns of a kind as the list shows them: newest date first, then largest id. */
export function returnList(doc: Doc, kind: RetKind): Rec[] {
  return returnsOf(doc, kind).sort((a, b) =>
    str(a.date) < str(b.date) ? 1 : str(a.date) > str(b.date) ? -1 : num(b.id) - num(a.id),
  );
}

/** The next return number of a kind: one more than the largest `no` of that kind (1 for the first). */
export function nextReturnNo(doc: Doc, kind: RetKind): number {
  let high = 0;
  for (const r of returnsOf(doc, kind)) if (num(r.no) > high) high = num(r.no);
  return Math.floor(high) + 1;
}

/** What one checked row counts in the availability check of a kind. */
function checkQty(kind: RetKind, item: object): number {
  const qty = num((item as Record<string, unknown>).qty);
  if (kind === 'c') return qty;
  const m = pieceMeasure(item);
  return m && m.kind === 'vol' ? qty * m.per : qty;
}

/** What the party may still return of each item (trimmed name → quantity), before any new row. */
export function availableToReturn(doc: Doc, kind: RetKind, pid: number): Map<string, number> {
  const out = new Map<string, number>();
  const add = (name: unknown, q: number) => {
    const k = str(name).trim();
    out.set(k, (out.get(k) ?? 0) + q);
  };
  if (kind === 'c') {
    for (const inv of coll(doc, 'invoices'))
      if (inv && Number(inv.custId) === pid) for (const l of linesOf(inv)) add(l.dens, num(l.qty));
  } else {
    for (const p of coll(doc, 'purchases'))
      if (p && Number(p.suppId) === pid) for (const it of itemsOf(p)) add(it.name, num(it.qty));
  }
  for (const r of returnsOf(doc, kind))
    if (Number(r.pid) === pid) for (const it of itemsOf(r)) add(it.name, -checkQty(kind, it));
  return out;
}

/** A quantity as the refusal message shows it: at most 3 decimals, no trailing zeros. */
export function qtyText(x: number): string {
  return String(roundTo(Math.max(0, x), 3));
}

/**
 * The availability check: rows summed per trimmed item name, in the order the items first appear;
 * the first item whose sum exceeds what the party may return gives the refusal message. '' when
 * every item is within it.
 */
export function checkAvailable(doc: Doc, kind: RetKind, pid: number, rows: RetItem[]): string {
  const avail = availableToReturn(doc, kind, pid);
  const want = new Map<string, number>();
  for (const r of rows) {
    const k = r.name.trim();
    want.set(k, (want.get(k) ?? 0) + checkQty(kind, r));
  }
  const party = coll(doc, kind === 'c' ? 'customers' : 'suppliers').find((p) => p && p.id === pid);
  for (const [name, q] of want) {
    const a = Math.max(0, avail.get(name) ?? 0);
    if (q > a + EPS)
      return a > 0 ? RET_TEXT.tooMuch(name, qtyText(a)) : RET_TEXT.notBought(name, str(party?.name));
  }
  return '';
}

// ---- the form ----

/** One row of the form as typed. Measures are typed text; `m` is the width mode of a width item. */
export interface RetRow {
  code: string;
  name: string;
  qty: string;
  price: string;
  w: string;
  l: string;
  h: string;
  m?: number;
  /** the sold line the measures came from ("recordId:lineIndex"), '' when typed */
  from: string;
}

export const EMPTY_ROW: RetRow = { code: '', name: '', qty: '', price: '', w: '', l: '', h: '', from: '' };

/** What a type's rows measure: 'vol' volume pieces, 'width' width pieces (with the mode), 'unit' else. */
export function measureKind(
  type: ItemType | undefined,
  cats: Category[],
): { kind: 'vol' | 'width' | 'unit'; m?: number } {
  if (!type) return { kind: 'unit' };
  const method = typeMethod(type, cats);
  if (method === 2 || method === 3) return { kind: 'width', m: method };
  if (method === 4) return { kind: 'unit' };
  const unit = str(type.unit);
  return unit === '' || unit === CUBIC ? { kind: 'vol' } : { kind: 'unit' };
}

/** A row's typed number, 0 when it does not read as one. */
const read = (t: string): number => readNumber(t) ?? 0;

/** The row as stored, or null when it is not valid (no item, or a quantity not above 0). */
export function rowItem(row: RetRow): RetItem | null {
  const name = row.name.trim();
  const qty = read(row.qty);
  if (!name || !(qty > 0)) return null;
  const item: RetItem = { name, qty, price: read(row.price) };
  const code = row.code.trim();
  if (code) item.code = code;
  const w = read(row.w);
  if (w > 0 && (row.m === 2 || row.m === 3)) {
    item.w = w;
    item.m = row.m;
  } else if (w > 0 && read(row.l) > 0 && read(row.h) > 0) {
    item.w = w;
    item.l = read(row.l);
    item.h = read(row.h);
  }
  return item;
}

/** The valid rows of a form, as stored. */
export function validItems(rows: RetRow[]): RetItem[] {
  return rows.map(rowItem).filter((x): x is RetItem => x !== null);
}

/** The form's total: quantity × price over the valid rows, not rounded. */
export function returnTotal(items: RetItem[]): number {
  return items.reduce((s, it) => s + it.qty * it.price, 0);
}

/** The type's price a return row starts from: sale price for customers; purchase price, else sale price, for suppliers. */
export function typePrice(type: ItemType | undefined, kind: RetKind): number {
  if (!type) return 0;
  if (kind === 's' && pos(type.buy)) return pos(type.buy);
  return pos(type.price);
}

/**
 * The default price of a row: the type's price, times the piece's volume or width when the row has
 * measures (the type's price is per m³ or per metre). '' when there is no price.
 */
export function defaultPrice(type: ItemType | undefined, kind: RetKind, row: RetRow): string {
  const p = typePrice(type, kind);
  if (!p) return '';
  const m = pieceMeasure({ w: read(row.w), l: read(row.l), h: read(row.h), m: row.m });
  return String(roundTo(m ? p * m.per : p, 2));
}

/** A sold (or bought) line of the party's that a return row can take its measures and price from. */
export interface SoldLine {
  /** "recordId:lineIndex" */
  key: string;
  date: string;
  /** invoice number (customers) or the supplier's number (suppliers), as text */
  no: string;
  qty: number;
  w?: number;
  l?: number;
  h?: number;
  m?: number;
  /** what the party paid for one piece: after the line's and the invoice's discounts, 2 decimals */
  price: number;
}

function lineMeasures(l: Line): Pick<SoldLine, 'w' | 'l' | 'h' | 'm'> {
  if (isUnitLine(l)) return {};
  if (isWidthLine(l)) return { w: num(l.w), m: l.m };
  return { w: num(l.w), l: num(l.l), h: num(l.h) };
}

/**
 * The party's lines of an item, newest first (by date, then record id, then line order): a customer's
 * sales-invoice lines, or a supplier's purchase lines. Only lines with piece measures are offered
 * (unit lines and delivery-note lines carry none).
 */
export function soldLines(doc: Doc, kind: RetKind, pid: number, name: string): SoldLine[] {
  const want = name.trim();
  if (!want) return [];
  const recs =
    kind === 'c'
      ? coll(doc, 'invoices').filter((r) => r && Number(r.custId) === pid)
      : coll(doc, 'purchases').filter((r) => r && Number(r.suppId) === pid);
  const out: (SoldLine & { id: number; i: number })[] = [];
  for (const r of recs) {
    if (kind === 'c' && isZilaf(r)) continue;
    const disc = num(r.disc);
    linesOf(r).forEach((l, i) => {
      if (str(l.dens).trim() !== want || isUnitLine(l)) return;
      const qty = num(l.qty);
      const piece = unitPrice(l) * (1 - disc / 100);
      out.push({
        key: r.id + ':' + i,
        id: num(r.id),
        i,
        date: str(r.date),
        no: str(r.no).trim(),
        qty,
        ...lineMeasures(l),
        price: roundTo(piece, 2),
      });
    });
  }
  out.sort((a, b) => (a.date < b.date ? 1 : a.date > b.date ? -1 : b.id - a.id || a.i - b.i));
  return out.map(({ id: _id, i: _i, ...rest }) => rest);
}

/** A row after the user picked one of the party's lines: its measures and what was paid for one piece. */
export function takeLine(row: RetRow, line: SoldLine): RetRow {
  return {
    ...row,
    w: line.w ? String(line.w) : '',
    l: line.l ? String(line.l) : '',
    h: line.h ? String(line.h) : '',
    m: line.m,
    price: String(line.price),
    from: line.key,
  };
}

/** A row after a code was typed: the type of that code with its price, else only the code text. */
export function typeCode(
  row: RetRow,
  text: string,
  types: ItemType[],
  cats: Category[],
  kind: RetKind,
): RetRow {
  const t = findByCode(types, text);
  if (!t) return { ...row, code: text };
  return pickType({ ...row, code: text }, t, cats, kind, false);
}

/** A row after an item was chosen: its name, code (unless kept) and default price; measures cleared. */
export function pickType(
  row: RetRow,
  type: ItemType | undefined,
  cats: Category[],
  kind: RetKind,
  setCode = true,
): RetRow {
  const mk = measureKind(type, cats);
  const next: RetRow = {
    ...row,
    name: type ? str(type.name) : '',
    code: setCode ? (type && type.code !== undefined ? str(type.code) : '') : row.code,
    w: '',
    l: '',
    h: '',
    m: mk.m,
    from: '',
  };
  next.price = defaultPrice(type, kind, next);
  return next;
}

/**
 * The prices a row of this return may carry without the right to change prices: what the party paid
 * for one piece on his lines of the item, and the type's price of the row's piece (by its measures).
 */
export function returnPrices(doc: Doc, ret: Rec): number[] {
  const kind: RetKind = ret.kind === 's' ? 's' : 'c';
  const pid = num(ret.pid);
  const types = coll<ItemType>(doc, 'types');
  const out: number[] = [];
  for (const it of itemsOf(ret)) {
    const name = str(it.name);
    for (const l of soldLines(doc, kind, pid, name)) out.push(l.price);
    const p = typePrice(
      types.find((t) => t.name === name),
      kind,
    );
    const m = pieceMeasure(it);
    if (p && m) out.push(roundTo(p * m.per, 2));
  }
  return out;
}

// ---- edits ----

export interface ReturnInput {
  kind: RetKind;
  pid: number;
  date: string;
  items: RetItem[];
  note: string;
}

/** Saves a return and its account credit in one edit: ids `next` and `next` + 1. */
export function saveReturn(input: ReturnInput): Edit {
  return (doc) => {
    const { ids, next } = takeIds(doc, 2);
    const no = nextReturnNo(doc, input.kind);
    const amount = returnTotal(input.items);
    const ret: Rec = {
      id: ids[0],
      kind: input.kind,
      pid: input.pid,
      date: input.date,
      no,
      items: input.items,
      amount,
      note: input.note.trim(),
    };
    const entry: Rec = {
      id: ids[1],
      kind: input.kind === 'c' ? 'customers' : 'suppliers',
      pid: input.pid,
      date: input.date,
      text: (input.kind === 'c' ? RET_ENTRY.c : RET_ENTRY.s) + no,
      debit: 0,
      credit: amount,
      ret: ids[0],
    };
    return { ...doc, rets: [...coll(doc, 'rets'), ret], xst: [...coll(doc, 'xst'), entry], next };
  };
}

/** Deletes a return and every statement entry it made, in one edit. */
export function deleteReturn(id: number): Edit {
  return (doc) => {
    const rets = coll(doc, 'rets');
    if (!rets.some((r) => r && r.id === id)) return doc;
    return {
      ...doc,
      rets: rets.filter((r) => !r || r.id !== id),
      xst: coll(doc, 'xst').filter((x) => !x || x.ret === undefined || num(x.ret) !== id),
    };
  };
}
