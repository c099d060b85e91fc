// The discount job that runs whenever the shown document changes: first the repair of cash invoices
// whose paid amount was stored before their discount (records of `fixes`), then the monthly
// discounts of the customers with a standing monthly discount (records of `mdisc`) for the three
// months before this one. Each part returns the very same document when it has nothing to do.
//
// Speed: the job runs on every change of the document, so it must not walk 40,000 invoices each
// time. The cash invoices that need a repair are found once per invoices array (an edit that leaves
// the invoices alone keeps the answer); the repair records and the monthly records are indexed once
// per array; a month's purchases of one customer are read from the invoices grouped by customer.
import { parseDay } from './dates';
import { coll, takeIds, type Doc, type Rec } from './doc';
import { invoiceTotal } from './invoice';
import { round2, roundPound } from './money';
import { num, str } from './read';
import { groupBy, invTotal } from './statement';

/** The reason stored with every cash-invoice repair. */
export const FIX_WHY = 'المدفوع = الإجمالي قبل الخصم';

/** A customer without `dsince` has monthly discounts from this month on. */
export const MONTHLY_FROM = '2026-11';

// ---- cash-invoice repair ----

const candidateCache = new WeakMap<Rec[], Rec[]>();

/**
 * Cash invoices with a discount whose `down` is their undiscounted total instead of their total
 * (within 0.5), in stored order; once per invoices array.
 */
function wronglyPaid(invoices: Rec[]): Rec[] {
  let out = candidateCache.get(invoices);
  if (out) return out;
  out = [];
  for (const inv of invoices) {
    if (!inv || inv.cash !== true || !(num(inv.disc) > 0)) continue;
    const down = num(inv.down);
    if (Math.abs(down - invTotal(inv)) <= 0.5) continue;
    if (Math.abs(down - invoiceTotal({ ...inv, disc: 0 })) > 0.5) continue;
    out.push(inv);
  }
  candidateCache.set(invoices, out);
  return out;
}

const fixedCache = new WeakMap<Rec[], Set<number>>();

function repairedIds(fixes: Rec[]): Set<number> {
  let s = fixedCache.get(fixes);
  if (!s) {
    s = new Set();
    for (const f of fixes) if (f && f.invId != null) s.add(Number(f.invId));
    fixedCache.set(fixes, s);
  }
  return s;
}

/**
 * Repairs cash invoices whose paid amount is the total before the discount: `down` becomes the
 * total and a repair record is appended, once per invoice (an invoice with a repair record is never
 * touched again). `now` is the moment stored in `at`.
 */
export function repairCashInvoices(doc: Doc, now: string): Doc {
  const invoices = coll(doc, 'invoices');
  const found = wronglyPaid(invoices);
  if (!found.length) return doc;
  const done = repairedIds(coll(doc, 'fixes'));
  const todo = found.filter((inv) => !done.has(Number(inv.id)));
  if (!todo.length) return doc;
  const { ids, next } = takeIds(doc, todo.length);
  const repaired = new Map<Rec, Rec>();
  const fixes = todo.map((inv, i) => {
    const to = invTotal(inv);
    repaired.set(inv, { ...inv, down: to });
    return {
      id: ids[i],
      no: inv.no,
      from: num(inv.down),
      to,
      invId: inv.id,
      at: now,
      why: FIX_WHY,
      seen: false,
    };
  });
  return {
    ...doc,
    invoices: invoices.map((inv) => repaired.get(inv) ?? inv),
    fixes: [...coll(doc, 'fixes'), ...fixes],
    next,
  };
}

// ---- monthly discounts ----

/** The `count` months before month YYYY-MM, oldest first ("2027-01", 3 gives 2026-10, 2026-11, 2026-12). */
export function monthsBefore(month: string, count: number): string[] {
  const p = parseDay(month + '-01');
  if (!p) return [];
  const out: string[] = [];
  for (let k = count; k >= 1; k--) {
    const i = p[0] * 12 + (p[1] - 1) - k;
    out.push(String(Math.floor(i / 12)).padStart(4, '0') + '-' + String((i % 12) + 1).padStart(2, '0'));
  }
  return out;
}

const madeCache = new WeakMap<Rec[], Set<string>>();

/** "custId|month" of every monthly record, void ones included; once per mdisc array. */
function madeMonths(mdisc: Rec[]): Set<string> {
  let s = madeCache.get(mdisc);
  if (!s) {
    s = new Set();
    for (const m of mdisc) if (m) s.add(Number(m.custId) + '|' + str(m.month));
    madeCache.set(mdisc, s);
  }
  return s;
}

/**
 * A customer's purchases in a month: his sales invoices dated in the month, each at its total less
 * its transport, less the amounts of his returns dated in the month (goods that came back earn no
 * discount).
 */
export function monthBase(doc: Doc, custId: number, month: string): number {
  let base = 0;
  for (const inv of groupBy(coll(doc, 'invoices'), 'custId').get(custId) ?? [])
    if (str(inv.date).startsWith(month)) base += invTotal(inv) - num(inv.transport);
  for (const r of groupBy(coll(doc, 'rets'), 'pid').get(custId) ?? [])
    if (r.kind === 'c' && str(r.date).startsWith(month)) base -= num(r.amount);
  return round2(base);
}

// The last run that found nothing to credit: what it read, and the customer-months it found empty.
// While only the invoices change, and none of the changed ones belongs to such a customer-month,
// the answer stays "nothing" without reading his invoices again.
let quiet: {
  customers: Rec[];
  invoices: Rec[];
  rets: unknown;
  mdisc: unknown;
  today: string;
  open: Set<string>;
} | null = null;

/**
 * The records of `next` that are not in `prev` at the same place, with the records of `prev` they
 * replaced; null when `next` is not `prev` with records replaced or appended (a deletion, or too
 * many changes to be worth it). A walk over the two arrays by identity: no record is read.
 */
function changedRecords(prev: Rec[], next: Rec[]): Rec[] | null {
  if (next.length < prev.length) return null;
  const out: Rec[] = [];
  for (let i = 0; i < next.length; i++)
    if (prev[i] !== next[i]) {
      if (i < prev.length && prev[i]) out.push(prev[i]);
      if (next[i]) out.push(next[i]);
      if (out.length > 64) return null;
    }
  return out;
}

/**
 * Credits each customer with a standing monthly discount for the three months before `today`'s
 * month, oldest month first and customers in stored order: one record per customer and month,
 * never again once a record of that month exists (an undone one included), none for a month before
 * his `dsince` or whose purchases come to 0 or less.
 */
export function applyMonthlyDiscounts(doc: Doc, today: string): Doc {
  const customers = coll(doc, 'customers');
  const invoices = coll(doc, 'invoices');
  const q = quiet;
  if (q && q.customers === customers && q.today === today && q.rets === doc.rets && q.mdisc === doc.mdisc) {
    if (q.invoices === invoices) return doc;
    const changed = changedRecords(q.invoices, invoices);
    if (changed && !changed.some((inv) => q.open.has(Number(inv.custId) + '|' + str(inv.date).slice(0, 7)))) {
      q.invoices = invoices;
      return doc;
    }
  }
  quiet = null;
  const custs = customers.filter((c) => c && !c.arch && c.dtype === 'month' && num(c.disc) > 0);
  const months = monthsBefore(today.slice(0, 7), 3);
  const made = madeMonths(coll(doc, 'mdisc'));
  const add: Omit<Rec, 'id'>[] = [];
  // the customer-months still without a record: only an invoice of one of them can change the answer
  const open = new Set<string>();
  for (const month of months)
    for (const c of custs) {
      const since = /^\d{4}-\d{2}$/.test(str(c.dsince)) ? str(c.dsince) : MONTHLY_FROM;
      const key = Number(c.id) + '|' + month;
      if (month < since || made.has(key)) continue;
      const base = monthBase(doc, Number(c.id), month);
      if (!(base > 0)) {
        open.add(key);
        continue;
      }
      const pct = num(c.disc);
      add.push({
        custId: c.id,
        month,
        base,
        pct,
        amount: roundPound((base * pct) / 100),
        date: today,
        auto: true,
        seen: false,
      });
    }
  if (!add.length) {
    quiet = { customers, invoices, rets: doc.rets, mdisc: doc.mdisc, today, open };
    return doc;
  }
  const { ids, next } = takeIds(doc, add.length);
  return { ...doc, mdisc: [...coll(doc, 'mdisc'), ...add.map((r, i) => ({ id: ids[i], ...r }))], next };
}

/**
 * The whole job: the repair, then, for a user who may change discounts, the monthly discounts on the
 * repaired document. Without that right the monthly part is left out (the change guard would refuse
 * the whole edit, repair included).
 */
export function discountJob(doc: Doc, today: string, now: string, discounts: boolean): Doc {
  const repaired = repairCashInvoices(doc, now);
  return discounts ? applyMonthlyDiscounts(repaired, today) : repaired;
}
