// The invoice list's rows, kept per document: a new document rebuilds the rows only when invoices,
// customers, receipts or tab names changed, and reuses the totals of every invoice record that the
// edit did not replace (edits share unchanged records).
import type { Doc, Rec } from '../../core/doc';
import { invoiceTotals, type Totals } from '../../core/invoice';
import { listRows, repayRows, type ListRow } from '../../core/invlist';

const totalsCache = new WeakMap<Rec, Totals>();

export function cachedTotals(inv: Rec): Totals {
  let t = totalsCache.get(inv);
  if (!t) {
    t = invoiceTotals(inv);
    totalsCache.set(inv, t);
  }
  return t;
}

let last: { keys: unknown[]; rows: ListRow[] } | null = null;

/** The list rows of a document, in list order. */
export function rowsOf(doc: Doc): ListRow[] {
  const keys = [doc.invoices, doc.customers, doc.receipts, doc.stn];
  if (last && last.keys.every((k, i) => k === keys[i])) return last.rows;
  // only receipts changed (a payment was recorded): the order and the totals stay
  const onlyReceipts = last && last.keys.every((k, i) => i === 2 || k === keys[i]);
  const rows = onlyReceipts && last ? repayRows(last.rows, doc) : listRows(doc, cachedTotals);
  last = { keys, rows };
  return rows;
}
