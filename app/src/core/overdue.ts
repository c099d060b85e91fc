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
import { balances, groupBy, invTotal, prepareBalances } from './statement';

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
 * The date the current debt began, when it began after the last payment (or, without a payment,
 * after the opening balance): `balance` is the balance at the end of that day, `tail` the changes
 * dated after it, walked in date order. The debt begins on the first date after which the balance
 * is 1 or more, and ends whenever it falls below 1. "" when it was already running at the start.
 */
function debtStart(balance: number, tail: [string, number][]): string {
  let bal = balance;
  tail.sort((a, b) => (a[0] < b[0] ? -1 : a[0] > b[0] ? 1 : 0));
  let start = bal >= 1 ? 'before' : '';
  for (let i = 0; i < tail.length;) {
    const date = tail[i][0];
    for (; i < tail.length && tail[i][0] === date; i++) bal += tail[i][1];
    if (bal < 1) start = '';
    else if (!start) start = date;
  }
  return start === 'before' ? '' : start;
}

/** Customers looked at between two pauses of overdueSteps. */
const CUSTOMER_STRIDE = 64;

/** The overdue customers on `today` (YYYY-MM-DD), most days first. */
export function overdueCustomers(doc: Doc, today: string): OverdueRow[] {
  const steps = overdueSteps(doc, today);
  for (;;) {
    const r = steps.next();
    if (r.done) return r.value;
  }
}

/**
 * The same list made in steps: the generator pauses (yield) every few thousand money records and
 * every CUSTOMER_STRIDE customers, so that a screen can make it in idle slices.
 */
export function* overdueSteps(doc: Doc, today: string): Generator<void, OverdueRow[], void> {
  while (!prepareBalances(doc, 'customers', () => true)) yield;
  const owed = balances(doc, 'customers');
  const invoices = groupBy(coll(doc, 'invoices'), 'custId');
  yield;
  const receipts = groupBy(coll(doc, 'receipts'), 'invId');
  yield;
  const cashbook = groupBy(coll(doc, 'cashbook'), 'custId');
  const mdisc = groupBy(coll(doc, 'mdisc'), 'custId');
  const xst = customerEntries(doc);
  yield;
  const out: OverdueRow[] = [];
  let n = 0;
  for (const c of coll(doc, 'customers')) {
    if (++n % CUSTOMER_STRIDE === 0) yield;
    if (!c || c.arch || typeof c.id !== 'number') continue;
    const balance = owed.get(c.id) ?? 0;
    if (balance < 1) continue;
    // the last payment first: someone who paid within the last 7 days is not listed whatever his debt
    let paidOn = '';
    let soldOn = '';
    const invs = invoices.get(c.id) ?? [];
    for (const inv of invs) {
      if (inv.cash !== true) {
        soldOn = later(soldOn, str(inv.date));
        if (num(inv.down) > 0) paidOn = later(paidOn, str(inv.date));
      }
      for (const r of receipts.get(inv.id) ?? []) paidOn = later(paidOn, str(r.date));
    }
    const cash = (cashbook.get(c.id) ?? []).filter((r) => r.kind === 'in');
    for (const r of cash) paidOn = later(paidOn, str(r.date));
    const entries = xst.get(c.id) ?? [];
    for (const x of entries) if (num(x.credit) > 0 && x.ret == null) paidOn = later(paidOn, str(x.date));
    if (paidOn && (daysBetween(paidOn, today) ?? 0) <= OVERDUE_DAYS) continue;

    // his dated changes: those up to the last payment only summed, the later ones kept to be walked
    let bal = num(c.opening);
    const tail: [string, number][] = [];
    const add = (date: unknown, delta: number) => {
      const d = str(date);
      if (d > paidOn) tail.push([d, delta]);
      else bal += delta;
    };
    for (const inv of invs) {
      add(inv.date, invTotal(inv) - num(inv.down));
      for (const r of receipts.get(inv.id) ?? []) add(r.date, -num(r.amount));
    }
    for (const r of cash) add(r.date, -num(r.amount));
    for (const m of mdisc.get(c.id) ?? []) if (!m.void) add(m.date, -num(m.amount));
    for (const x of entries) add(x.date, num(x.debit) - num(x.credit));
    const since = later(paidOn, debtStart(bal, tail)) || soldOn;
    if (!since) continue;
    const days = daysBetween(since, today);
    if (days === null || days <= OVERDUE_DAYS) continue;
    out.push({ id: c.id, name: str(c.name), balance, since, paid: paidOn !== '', days });
  }
  return out.sort((a, b) => b.days - a.days);
}
