// Invoice lines and totals. Signatures fixed here so that other modules can build on them;
// the rules themselves live in this module.
import type { Rec } from './doc';

/** Totals of an invoice; computed whenever needed, never stored. */
export interface Totals {
  vol: number;
  sub: number;
  afterDisc: number;
  vat: number;
  total: number;
}

/** Totals of a sales invoice, quote or purchase, with the rounding points of the pricing rules. */
export function invoiceTotals(_inv: Rec, _types?: Rec[], _categories?: Rec[]): Totals {
  throw new Error('invoiceTotals: not built yet');
}
