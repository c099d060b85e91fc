// The saved purchases (supplier invoices) as the suppliers section's "الفواتير السابقة" lists them:
// one row per purchase with its figures, the filters, order and sums, and the lines a purchase's
// sheet shows when it was saved without priced lines.
import { coll, displayCode, type Doc, type Rec } from './doc';
import type { Line } from './invoice';
import { listTitle } from './invlist';
import { num, str } from './read';

export interface PurchaseRow {
  rec: Rec;
  date: string;
  /** the supplier's own invoice number, trimmed; may be empty */
  no: string;
  suppName: string;
  code: string;
  cash: boolean;
  amount: number;
  paid: number;
  rem: number;
}

let kept: { purchases: unknown; suppliers: unknown; rows: PurchaseRow[] } | null = null;

/**
 * Every purchase as a list row: newest date first, then the largest id. Kept until the purchases
 * or the suppliers change (an edit elsewhere, or opening the list again, costs nothing).
 */
export function purchaseRows(doc: Doc): PurchaseRow[] {
  if (kept && kept.purchases === doc.purchases && kept.suppliers === doc.suppliers) return kept.rows;
  const rows = buildRows(doc);
  kept = { purchases: doc.purchases, suppliers: doc.suppliers, rows };
  return rows;
}

function buildRows(doc: Doc): PurchaseRow[] {
  const supps = new Map<number, { name: string; code: string }>();
  coll(doc, 'suppliers').forEach((s, i) => {
    if (s && typeof s === 'object')
      supps.set(Number(s.id), { name: str(s.name), code: String(displayCode(s, i)) });
  });
  const rows: PurchaseRow[] = [];
  for (const p of coll(doc, 'purchases')) {
    if (!p || typeof p !== 'object') continue;
    const s = supps.get(Number(p.suppId));
    const amount = num(p.amount);
    const paid = num(p.paid);
    rows.push({
      rec: p,
      date: str(p.date),
      no: str(p.no).trim(),
      suppName: s?.name ?? '',
      code: s?.code ?? '',
      cash: p.cash === true,
      amount,
      paid,
      rem: amount - paid,
    });
  }
  return rows.sort((a, b) => (a.date < b.date ? 1 : a.date > b.date ? -1 : num(b.rec.id) - num(a.rec.id)));
}

export type PurchaseKind = '' | 'cash' | 'credit';

export interface PurchaseFilter {
  /** supplier name, display code or the supplier's invoice number */
  text: string;
  from: string;
  to: string;
  kind: PurchaseKind;
}

export const NO_PURCHASE_FILTER: PurchaseFilter = { text: '', from: '', to: '', kind: '' };

/**
 * The rows that pass the filters, in list order: the number or the supplier's name contains the
 * trimmed text, or the supplier's display code equals it; dates inclusive; cash or credit.
 */
export function filterPurchases(rows: PurchaseRow[], f: PurchaseFilter): PurchaseRow[] {
  const t = f.text.trim();
  if (!t && !f.from && !f.to && !f.kind) return rows;
  return rows.filter(
    (r) =>
      (t === '' || r.no.includes(t) || r.suppName.includes(t) || r.code === t) &&
      (f.from === '' || r.date >= f.from) &&
      (f.to === '' || r.date <= f.to) &&
      (f.kind === '' || (f.kind === 'cash') === r.cash),
  );
}

export interface PurchaseSums {
  count: number;
  amount: number;
  paid: number;
  rem: number;
}

export function purchaseSums(rows: PurchaseRow[]): PurchaseSums {
  const s: PurchaseSums = { count: rows.length, amount: 0, paid: 0, rem: 0 };
  for (const r of rows) {
    s.amount += r.amount;
    s.paid += r.paid;
    s.rem += r.rem;
  }
  return s;
}

/** The list's heading, with the date bounds when any is given: the invoice list's own heading. */
export const purchaseTitle = listTitle;

/** The name a purchase is shared under: "فاتورة-شراء-" + its number, or its record id without one. */
export function purchaseFileName(rec: Rec): string {
  return 'فاتورة-شراء-' + (str(rec.no).trim() || str(rec.id));
}

/**
 * The lines a purchase's sheet shows: its stored lines; else its summary items as unit lines
 * (quantity, name, price, the item's unit or "وحدة"); else one unit line of quantity 1 with the note
 * as the item and the amount as the price.
 */
export function purchaseLines(rec: Rec): Line[] {
  const lines = Array.isArray(rec.lines)
    ? (rec.lines as Line[]).filter((l) => l && typeof l === 'object')
    : [];
  if (lines.length) return lines;
  const items = Array.isArray(rec.items)
    ? (rec.items as Rec[]).filter((x) => x && typeof x === 'object')
    : [];
  if (items.length)
    return items.map((it) => ({
      qty: num(it.qty),
      dens: str(it.name),
      price: num(it.price),
      u: str(it.unit).trim() || 'وحدة',
    }));
  return [{ qty: 1, dens: str(rec.note), price: num(rec.amount), u: 'وحدة' }];
}
