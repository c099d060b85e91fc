// The invoice list's rows, kept per document: a new document rebuilds the rows only when invoices,
// customers or tab names changed, and reuses the totals of every invoice record that the edit did
// not replace (edits share unchanged records). When only receipts changed (a payment), the paid
// amounts are read again and the order is kept.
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

interface Kept {
  invoices: unknown;
  customers: unknown;
  receipts: unknown;
  stn: unknown;
  rows: ListRow[];
}
let last: Kept | null = null;

/** Same records in the same order (a collection copied by an edit that changed none of them). */
function sameRecords(a: unknown, b: unknown): boolean {
  if (a === b) return true;
  if (!Array.isArray(a) || !Array.isArray(b) || a.length !== b.length) return false;
  for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
  return true;
}

/** The list rows of a document, in list order. */
export function rowsOf(doc: Doc): ListRow[] {
  const k = last;
  let rows: ListRow[];
  if (k && k.customers === doc.customers && k.stn === doc.stn && sameRecords(k.invoices, doc.invoices)) {
    rows = k.receipts === doc.receipts ? k.rows : repayRows(k.rows, doc);
  } else {
    rows = listRows(doc, cachedTotals);
  }
  last = { invoices: doc.invoices, customers: doc.customers, receipts: doc.receipts, stn: doc.stn, rows };
  return rows;
}
