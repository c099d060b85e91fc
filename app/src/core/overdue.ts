// The overdue customers: who owes at least one pound and has not paid for more than 7 days, longest
// first. Days are calendar days (dates.daysBetween), so a daylight-saving change never loses one.
//
// What counts as a payment: a down payment of a credit sale, a receipt on one of his invoices, a
// cash-book receipt from him, a statement entry with a credit that is not a return. A cash sale's
// down payment is its own price, and a return gives goods back: neither says he paid his debt.
//
// Speed: invoices are grouped by customer and receipts by invoice once per collection (statement.ts
// keeps the groups), so the list costs one pass over the money records.
import { daysBetween } from './dates';
import { coll, type Doc, type Rec } from './doc';
import { num, str } from './read';
import { balances, groupBy, invTotal } from './statement';

/** The number of days without a payment after which a customer is listed. */
export const OVERDUE_DAYS = 7;

export interface OverdueRow {
  id: number;
  name: string;
  /** his own balance */
  balance: number;
  /** the date the days are counted from */
  since: string;
  /** a payment was found; when not, the date is that of a sale (shown with " (فاتورة)") */
  paid: boolean;
  days: number;
}

const later = (a: string, b: string) => (b > a ? b : a);

/** Statement entries of customers grouped by customer, once per xst array. */
const xstCache = new WeakMap<Rec[], Map<number, Rec[]>>();
function customerEntries(doc: Doc): Map<number, Rec[]> {
  const list = coll(doc, 'xst');
  let g = xstCache.get(list);
  if (!g) {
    g = new Map();
    for (const x of list) {
      if (!x || x.kind !== 'customers') continue;
      const k = Number(x.pid);
      if (!Number.isFinite(k)) continue;
      const arr = g.get(k);
      if (arr) arr.push(x);
      else g.set(k, [x]);
    }
    xstCache.set(list, g);
  }
  return g;
}

/**
 * The date the current debt began: his dated changes walked in date order from the opening balance;
 * the debt begins on the first date after which the balance is 1 or more, and ends whenever it falls
 * below 1. "" when he owes nothing now or his debt dates from the opening balance.
 */
function debtStart(opening: number, changes: [string, number][]): string {
  changes.sort((a, b) => (a[0] < b[0] ? -1 : a[0] > b[0] ? 1 : 0));
  let bal = opening;
  let start = opening >= 1 ? 'opening' : '';
  for (let i = 0; i < changes.length;) {
    const date = changes[i][0];
    for (; i < changes.length && changes[i][0] === date; i++) bal += changes[i][1];
    if (bal < 1) start = '';
    else if (!start) start = date;
  }
  return start === 'opening' ? '' : start;
}

/** The overdue customers on `today` (YYYY-MM-DD), most days first. */
export function overdueCustomers(doc: Doc, today: string): OverdueRow[] {
  const bal = balances(doc, 'customers');
  const invoices = groupBy(coll(doc, 'invoices'), 'custId');
  const receipts = groupBy(coll(doc, 'receipts'), 'invId');
  const cashbook = groupBy(coll(doc, 'cashbook'), 'custId');
  const mdisc = groupBy(coll(doc, 'mdisc'), 'custId');
  const xst = customerEntries(doc);
  const out: OverdueRow[] = [];
  for (const c of coll(doc, 'customers')) {
    if (!c || c.arch || typeof c.id !== 'number') continue;
    const balance = bal.get(c.id) ?? 0;
    if (balance < 1) continue;
    let paidOn = '';
    let soldOn = '';
    const changes: [string, number][] = [];
    for (const inv of invoices.get(c.id) ?? []) {
      const date = str(inv.date);
      const down = num(inv.down);
      if (inv.cash !== true) {
        soldOn = later(soldOn, date);
        if (down > 0) paidOn = later(paidOn, date);
      }
      changes.push([date, invTotal(inv) - down]);
      for (const r of receipts.get(inv.id) ?? []) {
        paidOn = later(paidOn, str(r.date));
        changes.push([str(r.date), -num(r.amount)]);
      }
    }
    for (const r of cashbook.get(c.id) ?? [])
      if (r.kind === 'in') {
        paidOn = later(paidOn, str(r.date));
        changes.push([str(r.date), -num(r.amount)]);
      }
    for (const m of mdisc.get(c.id) ?? []) if (!m.void) changes.push([str(m.date), -num(m.amount)]);
    for (const x of xst.get(c.id) ?? []) {
      if (num(x.credit) > 0 && x.ret == null) paidOn = later(paidOn, str(x.date));
      changes.push([str(x.date), num(x.debit) - num(x.credit)]);
    }
    const since = later(paidOn, debtStart(num(c.opening), changes)) || soldOn;
    if (!since) continue;
    const days = daysBetween(since, today);
    if (days === null || days <= OVERDUE_DAYS) continue;
    out.push({ id: c.id, name: str(c.name), balance, since, paid: paidOn !== '', days });
  }
  return out.sort((a, b) => b.days - a.days);
}
