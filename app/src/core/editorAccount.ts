// Figures the invoice editor shows from the whole document: the next number of a series, party
// balances (the previous balance), the party suggestions and the credit-limit warning.
//
// The document can hold tens of thousands of invoices, so nothing here walks them per keystroke:
// tables are memoised on the identity of the collections they read (an edit shares unchanged
// collections, so the tables are rebuilt only when those collections change), and each invoice's
// own figure is cached on the record object itself, which an edit keeps when the invoice is unchanged.
import type { Doc, Rec } from './doc';
import { coll, displayCode } from './doc';
import { invTotal } from './statement';
import { type EditorForm, type Series } from './editor';
import { paidOn, receiptSums } from './invoice';
import { num } from './read';

/** A one-slot memo keyed on the identity of a few inputs. */
function memo<A extends readonly unknown[], R>(fn: (...args: A) => R): (...args: A) => R {
  let last: A | null = null;
  let value: R;
  return (...args: A) => {
    if (last && last.length === args.length && last.every((a, i) => a === args[i])) return value;
    value = fn(...args);
    last = args;
    return value;
  };
}

// ---------------------------------------------------------------------------------------------
// Numbering

const lastBySeries = new WeakMap<Rec[], Map<string, number>>();

function lastNumbers(invoices: Rec[]): Map<string, number> {
  let m = lastBySeries.get(invoices);
  if (!m) {
    m = new Map();
    for (const inv of invoices) {
      const ser = typeof inv.ser === 'string' ? inv.ser : '';
      const no = num(inv.no);
      if (no > (m.get(ser) ?? 0)) m.set(ser, no);
    }
    lastBySeries.set(invoices, m);
  }
  return m;
}

/** Delivery notes are numbered like the invoices of their tab, counting from 0 instead of 2000. */
export const NOTE_BASE = 0;

/**
 * The number the next sales invoice of a series takes: the tab's start number (`invSt`, "n" for the
 * normal tab) when set and not below the series' last number + 1; otherwise the larger of `base` and
 * the last number, plus 1. The first invoice of a factory without start numbers is 2001.
 */
export function invoiceNo(doc: Doc, ser: Series, base = 2000): number {
  const last = lastNumbers(coll(doc, 'invoices')).get(ser) ?? 0;
  const starts = doc.invSt && typeof doc.invSt === 'object' ? (doc.invSt as Record<string, unknown>) : {};
  const start = Math.floor(num(starts[ser || 'n']));
  if (start > 0) return Math.max(start, last + 1);
  return Math.max(base, last) + 1;
}

/** The number of the next sales statement: the largest quote number plus 1 (the first is 1). */
export function quoteNo(doc: Doc): number {
  let last = 0;
  for (const q of coll(doc, 'quotes')) last = Math.max(last, num(q.no));
  return last + 1;
}

// ---------------------------------------------------------------------------------------------
// Balances

const add = (m: Map<number, number>, id: unknown, v: number) => {
  if (typeof id !== 'number') return;
  m.set(id, (m.get(id) ?? 0) + v);
};

function statementEntries(m: Map<number, number>, xst: Rec[], kind: string): void {
  for (const x of xst) if (x.kind === kind) add(m, x.pid, num(x.debit) - num(x.credit));
}

// Each part of a balance is kept apart, so that an edit of the parties themselves (a phone, an
// opening balance) does not walk the invoices again.
const openByCustomer = memo((invoices: Rec[], receipts: Rec[]) => {
  const m = new Map<number, number>();
  const sums = receiptSums(receipts);
  for (const inv of invoices) add(m, inv.custId, invTotal(inv) - paidOn(inv, sums));
  return m;
});

const customerCredits = memo((cashbook: Rec[], mdisc: Rec[], xst: Rec[]) => {
  const m = new Map<number, number>();
  for (const row of cashbook) if (row.kind === 'in') add(m, row.custId, -num(row.amount));
  for (const d of mdisc) if (!d.void) add(m, d.custId, -num(d.amount));
  statementEntries(m, xst, 'customers');
  return m;
});

const supplierMoves = memo((purchases: Rec[], payouts: Rec[], cashbook: Rec[], xst: Rec[]) => {
  const m = new Map<number, number>();
  for (const p of purchases) add(m, p.suppId, num(p.amount) - num(p.paid));
  for (const p of payouts) add(m, p.suppId, -num(p.amount));
  for (const row of cashbook) if (row.kind === 'out') add(m, row.suppId, -num(row.amount));
  statementEntries(m, xst, 'suppliers');
  return m;
});

function table(parties: Rec[], parts: Map<number, number>[]): Map<number, number> {
  const m = new Map<number, number>();
  for (const p of parties) {
    if (typeof p.id !== 'number') continue;
    let v = num(p.opening);
    for (const part of parts) v += part.get(p.id) ?? 0;
    m.set(p.id, v);
  }
  return m;
}

const customerTable = memo((customers: Rec[], open: Map<number, number>, credits: Map<number, number>) =>
  table(customers, [open, credits]),
);
const supplierTable = memo((suppliers: Rec[], moves: Map<number, number>) => table(suppliers, [moves]));

/** Own balances of all customers or all suppliers by id (positive: the customer owes / we owe the supplier). */
export function balances(doc: Doc, kind: 'customers' | 'suppliers'): Map<number, number> {
  if (kind === 'customers')
    return customerTable(
      coll(doc, 'customers'),
      openByCustomer(coll(doc, 'invoices'), coll(doc, 'receipts')),
      customerCredits(coll(doc, 'cashbook'), coll(doc, 'mdisc'), coll(doc, 'xst')),
    );
  return supplierTable(
    coll(doc, 'suppliers'),
    supplierMoves(coll(doc, 'purchases'), coll(doc, 'payouts'), coll(doc, 'cashbook'), coll(doc, 'xst')),
  );
}

/**
 * The previous balance ("حساب سابق") of the form's party: 0 for a quote; a supplier's own balance;
 * for the correction of an invoice of the same customer its stored `prev` moved by the change of the
 * customer's opening balance since it was saved; otherwise the customer's balance over his other
 * invoices, receipts, credits and monthly discounts.
 */
export function prevBalance(doc: Doc, form: EditorForm): number {
  if (form.mode === 'quote' || form.partyId === null) return 0;
  if (form.mode === 'supplier') return balances(doc, 'suppliers').get(form.partyId) ?? 0;
  const cust = coll(doc, 'customers').find((c) => c.id === form.partyId);
  if (!cust) return 0;
  if (form.editId !== null) {
    const orig = coll(doc, 'invoices').find((i) => i.id === form.editId);
    if (orig && orig.custId === form.partyId) return num(orig.prev) - num(orig.op) + num(cust.opening);
  }
  // a new invoice, or a correction moved to another customer: all of his invoices are "other" ones
  return balances(doc, 'customers').get(cust.id) ?? 0;
}

// ---------------------------------------------------------------------------------------------
// Parties

export interface Suggestion {
  id: number;
  code: number;
  name: string;
  phone: string;
  bal: number;
}

/**
 * Up to 8 parties that are not archived whose name contains the trimmed text, in list order,
 * and whether an "add" button belongs under them (no party bears exactly the trimmed text).
 */
export function suggestions(
  doc: Doc,
  kind: 'customers' | 'suppliers',
  typed: string,
): { list: Suggestion[]; canAdd: boolean } {
  const t = typed.trim();
  if (!t) return { list: [], canAdd: false };
  const parties = coll(doc, kind);
  const bal = balances(doc, kind);
  const list: Suggestion[] = [];
  let exact = false;
  for (let i = 0; i < parties.length; i++) {
    const p = parties[i];
    const name = typeof p.name === 'string' ? p.name : '';
    if (name.trim() === t) exact = true;
    if (list.length < 8 && !p.arch && name.includes(t)) {
      list.push({
        id: p.id,
        code: displayCode(p, i),
        name,
        phone: typeof p.phone === 'string' ? p.phone.trim() : '',
        bal: bal.get(p.id) ?? 0,
      });
    }
  }
  return { list, canAdd: !exact };
}

// ---------------------------------------------------------------------------------------------
// Credit limit

export interface CreditWarning {
  account: number;
  limit: number;
  excess: number;
}

/**
 * A customer's account after the invoice (total + previous balance − paid now) against his credit
 * limit: a warning when the limit is above 0 and the account exceeds it by more than half a piastre.
 */
export function creditWarning(customer: Rec | undefined, account: number): CreditWarning | null {
  const limit = num(customer?.limit);
  if (!(limit > 0) || !(account > limit + 0.005)) return null;
  return { account, limit, excess: account - limit };
}
