// The discount job that runs whenever the shown document changes: first the repair of cash invoices
// whose paid amount was stored before their discount (records of `fixes`), then the monthly
// discounts of the customers with a standing monthly discount (records of `mdisc`) for the three
// months before this one. Each part returns the very same document when it has nothing to do.
//
// Speed: the job runs on every change of the document, so it must not walk 40,000 invoices each
// time. Both parts keep what they found in the last invoices array and, when the new array is the
// old one with a few records replaced or appended (a walk by identity that reads no record), look
// only at those: each invoice is judged for the repair once per record, and the monthly part looks
// again only when a changed invoice belongs to a customer-month it found nothing to credit in.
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

const wrongCache = new WeakMap<Rec, boolean>();

/** A cash invoice with a discount whose `down` is its undiscounted total instead of its total (within 0.5). */
function paidBeforeDiscount(inv: Rec): boolean {
  if (!inv || inv.cash !== true || !(num(inv.disc) > 0)) return false;
  let w = wrongCache.get(inv);
  if (w === undefined) {
    const down = num(inv.down);
    w = Math.abs(down - invTotal(inv)) > 0.5 && Math.abs(down - invoiceTotal({ ...inv, disc: 0 })) <= 0.5;
    wrongCache.set(inv, w);
  }
  return w;
}

/**
 * The records of `next` that are not in `prev` at the same place (`came`) and the records of `prev`
 * they replaced (`gone`); null when `next` is not `prev` with records replaced or appended (a
 * deletion, or too many changes to be worth it). A walk over the two arrays by identity: no record
 * is read.
 */
function changedRecords(prev: Rec[], next: Rec[]): { gone: Rec[]; came: Rec[] } | null {
  if (next.length < prev.length) return null;
  const gone: Rec[] = [];
  const came: Rec[] = [];
  for (let i = 0; i < next.length; i++)
    if (prev[i] !== next[i]) {
      if (i < prev.length && prev[i]) gone.push(prev[i]);
      if (next[i]) came.push(next[i]);
      if (came.length > 64) return null;
    }
  return { gone, came };
}

// The cash invoices paid before their discount in the last invoices array looked at.
let lastPaid: { invoices: Rec[]; found: Set<Rec> } | null = null;

/**
 * The cash invoices paid before their discount: kept from the last invoices array and brought up
 * to date from the invoices that changed (a full look after a deletion or many changes).
 */
function wronglyPaid(invoices: Rec[]): Set<Rec> {
  const last = lastPaid;
  if (last && last.invoices === invoices) return last.found;
  const changed = last ? changedRecords(last.invoices, invoices) : null;
  let found: Set<Rec>;
  if (last && changed) {
    found = new Set(last.found);
    for (const r of changed.gone) found.delete(r);
    for (const r of changed.came) if (paidBeforeDiscount(r)) found.add(r);
  } else {
    found = new Set();
    for (const inv of invoices) if (paidBeforeDiscount(inv)) found.add(inv);
  }
  lastPaid = { invoices, found };
  return found;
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
  if (!found.size) return doc;
  const done = repairedIds(coll(doc, 'fixes'));
  if ([...found].every((inv) => done.has(Number(inv.id)))) return doc;
  // in stored order
  const todo = invoices.filter((inv) => found.has(inv) && !done.has(Number(inv.id)));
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
    const touches = (inv: Rec) => q.open.has(Number(inv.custId) + '|' + str(inv.date).slice(0, 7));
    if (changed && !changed.gone.some(touches) && !changed.came.some(touches)) {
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
