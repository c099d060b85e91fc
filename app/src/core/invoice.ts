// Invoice lines and totals: how a line is measured and priced, how the totals of an invoice are
// formed and where they are rounded. Amounts stay in double precision; whole-pound rounding happens
// only where noted (each line amount before summing, and the final total).
import type { Rec } from './doc';
import { roundPound } from './money';
import { num as n, numOrNull } from './read';

/** Totals of an invoice; computed whenever needed, never stored. */
export interface Totals {
  /** total volume in m³ (volume lines only), not rounded */
  vol: number;
  /** sum of the rounded line amounts */
  sub: number;
  /** after the invoice discount, not rounded */
  afterDisc: number;
  /** VAT amount, not rounded */
  vat: number;
  /** amount due for this invoice, whole pounds */
  total: number;
}

/** An invoice line as stored (of invoices, quotes, purchases and delivery notes). */
export interface Line {
  dens?: string;
  qty?: number;
  w?: number;
  l?: number;
  h?: number;
  price?: number;
  disc?: number;
  code?: string;
  /** unit of a unit line */
  u?: string;
  /** width mode 2 or 3 of a width line */
  m?: number;
  /** kilogram line of a delivery note */
  k?: boolean;
}

export const VAT_RATE = 0.14;
/** The template whose invoices are delivery notes priced by width or kilogram. */
export const ZILAF = 'zilaf';

export function isUnitLine(line: Line): boolean {
  return typeof line.u === 'string' && line.u !== '';
}

export function isWidthLine(line: Line): boolean {
  return !isUnitLine(line) && (line.m === 2 || line.m === 3);
}

/** Measure of one piece: 0 for a unit line, metres of width for a width line, else m³. */
export function lineMeasure(line: Line): number {
  if (isUnitLine(line)) return 0;
  if (isWidthLine(line)) return n(line.w) / 100;
  return (n(line.w) * n(line.l) * n(line.h)) / 1000000;
}

/** Volume of the line in m³: 0 for width and unit lines. */
export function lineVolume(line: Line): number {
  if (isWidthLine(line)) return 0;
  return lineMeasure(line) * n(line.qty);
}

/** Price of one piece (or one unit) after the line discount; not rounded. */
export function unitPrice(line: Line): number {
  const per = isUnitLine(line) ? 1 : lineMeasure(line);
  return per * n(line.price) * (1 - n(line.disc) / 100);
}

/** Line amount: unit price after discount × count; not rounded. */
export function lineAmount(line: Line): number {
  return unitPrice(line) * n(line.qty);
}

/** Line amount of a delivery-note ("zilaf") invoice: per kilogram, or price × width in metres, × count. */
export function zilafAmount(line: Line): number {
  return zilafPiece(line) * n(line.qty);
}

/** Price of one piece of a delivery-note line: the kilogram price, or price × width in metres. */
export function zilafPiece(line: Line): number {
  return line.k ? n(line.price) : (n(line.price) * n(line.w)) / 100;
}

export function isZilaf(inv: Rec): boolean {
  return inv.tpl === ZILAF;
}

/** The rounded amount of a line as every sum and display uses it, by the invoice's template. */
export function lineTotal(line: Line, tpl?: unknown): number {
  return roundPound(tpl === ZILAF ? zilafAmount(line) : lineAmount(line));
}

function linesOf(inv: Rec): Line[] {
  return Array.isArray(inv.lines) ? (inv.lines as Line[]).filter((l) => l && typeof l === 'object') : [];
}

/**
 * Totals of a sales invoice, quote or purchase. The item types and categories are not needed:
 * a line carries its own unit (`u`) and width mode (`m`); the parameters stay for callers that pass them.
 */
export function invoiceTotals(inv: Rec, _types?: Rec[], _categories?: Rec[]): Totals {
  const lines = linesOf(inv);
  const transport = n(inv.transport);
  if (isZilaf(inv)) {
    const sub = lines.reduce((s, l) => s + roundPound(zilafAmount(l)), 0);
    return { vol: 0, sub, afterDisc: sub, vat: 0, total: roundPound(sub + transport) };
  }
  const sub = lines.reduce((s, l) => s + roundPound(lineAmount(l)), 0);
  const afterDisc = sub * (1 - n(inv.disc) / 100);
  const vat = inv.vat === true ? afterDisc * VAT_RATE : 0;
  const vol = lines.reduce((s, l) => s + lineVolume(l), 0);
  return { vol, sub, afterDisc, vat, total: roundPound(afterDisc + vat + transport) };
}

/**
 * The amount due of an invoice alone: `invoiceTotals(inv).total` with the same sums in the same
 * order, in one loop without the volume and without intermediate arrays (balances add it up for
 * every invoice of the document).
 */
export function invoiceTotal(inv: Rec): number {
  const lines = Array.isArray(inv.lines) ? (inv.lines as Line[]) : [];
  const zilaf = isZilaf(inv);
  let sub = 0;
  for (const l of lines) {
    if (!l || typeof l !== 'object') continue;
    sub = sub + roundPound(zilaf ? zilafAmount(l) : lineAmount(l));
  }
  const transport = n(inv.transport);
  if (zilaf) return roundPound(sub + transport);
  const afterDisc = sub * (1 - n(inv.disc) / 100);
  const vat = inv.vat === true ? afterDisc * VAT_RATE : 0;
  return roundPound(afterDisc + vat + transport);
}

const sumsCache = new WeakMap<Rec[], Map<number, number>>();

/** The receipts' amounts summed per invoice id (`invId`), once per receipts collection. */
export function receiptSums(receipts: Rec[]): Map<number, number> {
  let sums = sumsCache.get(receipts);
  if (!sums) {
    sums = new Map();
    for (const r of receipts) {
      const k = r && typeof r === 'object' ? numOrNull(r.invId) : null;
      if (k !== null) sums.set(k, (sums.get(k) ?? 0) + n(r.amount));
    }
    sumsCache.set(receipts, sums);
  }
  return sums;
}

/** The receipts tied to an invoice, summed (its down payment not included). */
export function receiptsOn(inv: Rec, sums: Map<number, number>): number {
  const id = numOrNull(inv.id);
  return id === null ? 0 : (sums.get(id) ?? 0);
}

/** Paid on an invoice: its down payment plus the receipts tied to it (`sums` from `receiptSums`). */
export function paidOn(inv: Rec, sums: Map<number, number>): number {
  return n(inv.down) + receiptsOn(inv, sums);
}
