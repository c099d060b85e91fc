// The quotes in list order (by number, largest first), kept per `quotes` collection, and each
// quote's total, kept per record (an edit shares the records it did not replace).
import type { Doc, Rec } from '../../core/doc';
import { coll } from '../../core/doc';
import { invoiceTotals } from '../../core/invoice';
import { num } from '../../core/read';

const orderCache = new WeakMap<object, Rec[]>();
const totalCache = new WeakMap<Rec, number>();

/** The quotes by `no`, largest first; equal numbers keep the later record first. */
export function quoteOrder(doc: Doc): Rec[] {
  const list = coll(doc, 'quotes');
  let out = orderCache.get(list);
  if (!out) {
    out = list
      .map((q, i) => ({ q, i, no: num(q.no) }))
      .sort((a, b) => b.no - a.no || b.i - a.i)
      .map((x) => x.q);
    orderCache.set(list, out);
  }
  return out;
}

/** The quote's total (the invoice total of its lines, discount, VAT and transport). */
export function quoteTotal(q: Rec): number {
  let t = totalCache.get(q);
  if (t === undefined) {
    t = invoiceTotals(q).total;
    totalCache.set(q, t);
  }
  return t;
}
