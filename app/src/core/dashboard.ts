// The owner's dashboard: this month at a glance. Each card takes its figure from the screen that
// owns it, so the two never disagree:
//   - sales, profit and expenses from the income statement over the first of the month to today
//     (purchase-price basis), purchases as its purchases less supplier returns;
//   - the cash balance from the cash book's box; the stock value from the available quantities ×
//     purchase prices;
//   - customer debt from the party balances, positive balances only, with customers' credit apart;
//   - the ageing from each credit invoice's open amount, by calendar days.
// Computed from the loaded document, once per document and day (the last result is kept). Whatever
// adds up a whole collection goes through its months (core/months) and the per-invoice figures of
// core/income, so after an edit only the months the edit touched are added up again.
import { daysBetween, formatDay, parseDay } from './dates';
import { coll, type Doc, type Rec } from './doc';
import { incomeStatement, invoiceFigures, typesByName, type Income } from './income';
import { lineTotal, receiptSums, type Line } from './invoice';
import { foldAll, foldRange, inRange, monthTotals, sumFold, type Fold } from './months';
import { CURRENCY, roundPound } from './money';
import { lang } from './lang';
import { num, numOrNull, str } from './read';
import { categoriesOf, type ItemType } from './items';
import { availableAll, stockUnit } from './stock';
import { invTotal, balances } from './statement';

/** The cards by id, in the order of their switches. */
export const CARDS = [
  'sales',
  'profit',
  'cash',
  'invValue',
  'purchases',
  'expenses',
  'top',
  'topPur',
  'byType',
  'months',
  'today',
  'salesmen',
  'debts',
  'aging',
] as const;
export type CardId = (typeof CARDS)[number];

/** The cards switched off (document setting `dash.hidden`). */
export function hiddenCards(doc: Doc): Set<string> {
  const d = doc.dash;
  const h = d && typeof d === 'object' ? (d as Record<string, unknown>).hidden : undefined;
  return new Set(Array.isArray(h) ? h.filter((x): x is string => typeof x === 'string') : []);
}

/** Switches one card on or off; touches nothing but `dash`. */
export function setCardShown(id: CardId, shown: boolean): (doc: Doc) => Doc {
  return (doc) => {
    const hidden = hiddenCards(doc);
    if (shown) hidden.delete(id);
    else hidden.add(id);
    const dash = doc.dash && typeof doc.dash === 'object' && !Array.isArray(doc.dash) ? doc.dash : {};
    return { ...doc, dash: { ...dash, hidden: CARDS.filter((c) => hidden.has(c)) } };
  };
}

export interface NameValue {
  name: string;
  value: number;
}

export interface Aging {
  /** open amounts in the buckets 0–30, 31–60, 61–90 and over 90 days */
  buckets: [number, number, number, number];
  counts: [number, number, number, number];
  total: number;
  count: number;
  /** open invoices whose date does not read */
  undated: { count: number; amount: number };
}

export interface Dash {
  /** this month YYYY-MM and the range the month's cards cover */
  month: string;
  from: string;
  to: string;
  income: Income;
  sales: number;
  profit: number;
  /** invoice lines of the month without a purchase price (their cost is counted 0) */
  missing: number;
  purchases: number;
  expenses: number;
  cash: number;
  stockValue: number;
  /** names with a positive available quantity, largest value first */
  stock: { name: string; qty: number; unit: string; value: number }[];
  collected: number;
  top: { no: string; name: string; date: string; total: number }[];
  topPur: { no: string; name: string; date: string; amount: number }[];
  byType: NameValue[];
  months: { month: string; sales: number; purchases: number }[];
  salesmen: NameValue[];
  custDebt: number;
  custCredit: number;
  suppDebt: number;
  suppCredit: number;
  aging: Aging;
}

const DASH = '—';

function nameMap(list: Rec[]): Map<number, string> {
  const m = new Map<number, string>();
  for (const r of list) if (r && typeof r.id === 'number') m.set(r.id, str(r.name));
  return m;
}

const lines = (r: Rec, key: string): Rec[] =>
  Array.isArray(r[key]) ? (r[key] as Rec[]).filter((x) => x && typeof x === 'object') : [];

const dayOf = (v: unknown) => (typeof v === 'string' ? v.slice(0, 10) : '');

/** The month `n` months before month `y`-`m` as [year, month]. */
function monthBack(y: number, m: number, n: number): [number, number] {
  const t = y * 12 + (m - 1) - n;
  return [Math.floor(t / 12), (t % 12) + 1];
}

/** The four ageing buckets of an age in days. */
export function bucketOf(days: number): 0 | 1 | 2 | 3 {
  return days <= 30 ? 0 : days <= 60 ? 1 : days <= 90 ? 2 : 3;
}

type OpenByDay = Map<string, { amount: number; count: number }>;
const openFolds = new WeakMap<Map<number, number>, Fold<OpenByDay>>();

/** The open amounts of credit invoices by date text, for one receipts sum map (kept per month). */
function openFold(sums: Map<number, number>): Fold<OpenByDay> {
  let fold = openFolds.get(sums);
  if (!fold) {
    const put = (t: OpenByDay, day: string, amount: number, count: number) => {
      const e = t.get(day);
      if (e) {
        e.amount += amount;
        e.count += count;
      } else t.set(day, { amount, count });
    };
    fold = {
      zero: () => new Map(),
      add: (t, inv) => {
        if (inv.cash === true) return;
        const id = numOrNull(inv.id);
        const open = roundPound(invTotal(inv) - num(inv.down) - (id === null ? 0 : (sums.get(id) ?? 0)));
        if (open > 0) put(t, dayOf(inv.date), open, 1);
      },
      merge: (t, p) => {
        for (const [day, e] of p) put(t, day, e.amount, e.count);
      },
    };
    openFolds.set(sums, fold);
  }
  return fold;
}

/** Open amounts of the credit invoices by age on `today` (calendar days, never clock hours). */
export function aging(doc: Doc, today: string): Aging {
  const open = foldAll(doc, 'invoices', openFold(receiptSums(coll(doc, 'receipts'))));
  const out: Aging = {
    buckets: [0, 0, 0, 0],
    counts: [0, 0, 0, 0],
    total: 0,
    count: 0,
    undated: { count: 0, amount: 0 },
  };
  for (const [day, e] of open) {
    out.total += e.amount;
    out.count += e.count;
    const days = daysBetween(day, today);
    if (days === null) {
      out.undated.count += e.count;
      out.undated.amount += e.amount;
      continue;
    }
    const b = bucketOf(Math.max(0, days));
    out.buckets[b] += e.amount;
    out.counts[b] += e.count;
  }
  return out;
}

// The cash box's balance: every movement the cash book lists (core/cashbook, cashMoves) added up,
// each collection through its months, so an edit adds up again only the months it touched.
const byId = (value: (r: Rec) => number) => sumFold((r) => (typeof r.id === 'number' ? value(r) : 0));
const CASH_FOLDS: [string, Fold<{ v: number }>][] = [
  ['invoices', byId((inv) => Math.max(0, num(inv.down)))],
  ['receipts', byId((r) => num(r.amount))],
  ['purchases', byId((p) => -Math.max(0, num(p.paid)))],
  ['payouts', byId((p) => -num(p.amount))],
  ['cashbook', byId((c) => (c.kind === 'in' ? num(c.amount) : -num(c.amount)))],
];

/** The cash box's balance now, as the cash book's last running balance has it. */
export function cashBalance(doc: Doc): number {
  return CASH_FOLDS.reduce((s, [key, fold]) => s + foldAll(doc, key, fold).v, 0);
}

/** The stock on hand valued at purchase price: available quantity × `buy`, positive quantities only. */
export function stockValue(doc: Doc): {
  value: number;
  list: { name: string; qty: number; unit: string; value: number }[];
} {
  const available = availableAll(doc);
  const cats = categoriesOf(doc);
  const list: { name: string; qty: number; unit: string; value: number }[] = [];
  let value = 0;
  for (const t of coll(doc, 'types')) {
    if (!t || typeof t !== 'object') continue;
    const qty = available.get(t.id) ?? 0;
    if (!(qty > 0)) continue;
    const v = roundPound(qty * Math.max(0, num(t.buy)));
    value += v;
    list.push({ name: str(t.name), qty, unit: stockUnit(t as ItemType, cats), value: v });
  }
  list.sort((a, b) => b.value - a.value);
  return { value, list };
}

const salesman = (inv: Rec) => str(inv.eby) || str(inv.by) || DASH;

/** The salesman of a customer's latest invoice dated on or before `date`, else of his latest, else "—". */
export function salesmanOf(invoices: Rec[], date: string): string {
  let before: Rec | undefined;
  let latest: Rec | undefined;
  const later = (a: Rec | undefined, b: Rec) =>
    !a || dayOf(b.date) > dayOf(a.date) || (dayOf(b.date) === dayOf(a.date) && b.id > a.id);
  for (const inv of invoices) {
    if (later(latest, inv)) latest = inv;
    if (dayOf(inv.date) <= date && later(before, inv)) before = inv;
  }
  const inv = before ?? latest;
  return inv ? salesman(inv) : DASH;
}

/** The `n` largest of a list by `by`, largest first; equal ones in list order (one pass). */
export function top<T>(list: T[], n: number, by: (x: T) => number): T[] {
  const out: { x: T; v: number }[] = [];
  for (const x of list) {
    const v = by(x);
    if (out.length === n && !(v > out[n - 1].v)) continue;
    let i = out.length;
    while (i > 0 && out[i - 1].v < v) i--;
    out.splice(i, 0, { x, v });
    if (out.length > n) out.pop();
  }
  return out.map((e) => e.x);
}

const add = (map: Map<string, number>, k: string, v: number) => map.set(k, (map.get(k) ?? 0) + v);

const itemSums = new WeakMap<Rec, Map<string, number>>();

/** An invoice's line amounts by item name ("—" for none), kept per invoice record. */
function itemsOf(inv: Rec): Map<string, number> {
  let m = itemSums.get(inv);
  if (!m) {
    m = new Map();
    for (const l of lines(inv, 'lines')) add(m, str(l.dens).trim() || DASH, lineTotal(l as Line, inv.tpl));
    itemSums.set(inv, m);
  }
  return m;
}

interface SalesBy {
  byType: Map<string, number>;
  bySalesman: Map<string, number>;
}
const salesByFolds = new WeakMap<Map<string, Rec>, Fold<SalesBy>>();

/** Sales by item and by salesman (one fold per types map, kept per month). */
function salesByFold(types: Map<string, Rec>): Fold<SalesBy> {
  let fold = salesByFolds.get(types);
  if (!fold) {
    fold = {
      zero: () => ({ byType: new Map(), bySalesman: new Map() }),
      add: (t, inv) => {
        for (const [name, v] of itemsOf(inv)) add(t.byType, name, v);
        // a salesman's sales as net sales count them: after the invoice discount, with transport, without tax
        const f = invoiceFigures(inv, types);
        add(t.bySalesman, salesman(inv), f.afterDisc + f.transport);
      },
      merge: (t, p) => {
        for (const [k, v] of p.byType) add(t.byType, k, v);
        for (const [k, v] of p.bySalesman) add(t.bySalesman, k, v);
      },
    };
    salesByFolds.set(types, fold);
  }
  return fold;
}

/** Invoices by customer id, kept per month (the whole list is never grouped again after an edit). */
const byCustomerFold: Fold<Map<number, Rec[]>> = {
  zero: () => new Map(),
  add: (t, inv) => {
    const c = num(inv.custId);
    const list = t.get(c);
    if (list) list.push(inv);
    else t.set(c, [inv]);
  },
  merge: (t, p) => {
    for (const [c, list] of p) t.set(c, [...(t.get(c) ?? []), ...list]);
  },
};

/** Every invoice of customer `c`, month by month. */
function invoicesOfCustomer(doc: Doc, c: number): Rec[] {
  const out: Rec[] = [];
  for (const m of monthTotals(doc, 'invoices', byCustomerFold)) {
    const list = m.get(c);
    if (list) for (const inv of list) out.push(inv);
  }
  return out;
}

function sorted(m: Map<string, number>): NameValue[] {
  return [...m].map(([name, value]) => ({ name, value })).sort((a, b) => b.value - a.value);
}

let last: { doc: Doc; today: string; dash: Dash } | null = null;

/** Every figure of the dashboard on `today`; the last result is kept for the same document and day. */
export function dashboard(doc: Doc, today: string): Dash {
  if (last && last.doc === doc && last.today === today) return last.dash;
  const [y, m] = parseDay(today) ?? [2000, 1, 1];
  const month = today.slice(0, 7);
  const from = formatDay(y, m, 1);
  const income = incomeStatement(doc, from, today, 'buy');
  const types = typesByName(doc);
  const custNames = nameMap(coll(doc, 'customers'));
  const suppNames = nameMap(coll(doc, 'suppliers'));

  // this month's invoices: the biggest, sales by item and by salesman
  const monthInv = inRange(doc, 'invoices', from, today);
  const { byType, bySalesman } = foldRange(doc, 'invoices', from, today, salesByFold(types));
  // this month's customer returns come off their items and off the salesman of the customer's last sale
  const monthRets = inRange(doc, 'rets', from, today).filter((r) => r.kind === 'c');
  for (const r of monthRets) {
    const amount = num(r.amount);
    const items = lines(r, 'items');
    const weights = items.map((it) => num(it.qty) * num(it.price));
    const all = weights.reduce((s, w) => s + w, 0);
    items.forEach((it, i) =>
      add(
        byType,
        str(it.name).trim() || DASH,
        -(all > 0 ? (amount * weights[i]) / all : amount / items.length),
      ),
    );
    add(bySalesman, salesmanOf(invoicesOfCustomer(doc, num(r.pid)), dayOf(r.date)), -amount);
  }

  // six months, oldest first: net sales and purchases as the income statement counts them
  const months: Dash['months'] = [];
  for (let k = 5; k >= 0; k--) {
    const [yy, mm] = monthBack(y, m, k);
    const mFrom = formatDay(yy, mm, 1);
    const mTo = k === 0 ? today : formatDay(yy, mm, new Date(Date.UTC(yy, mm, 0)).getUTCDate());
    const s = k === 0 ? income : incomeStatement(doc, mFrom, mTo, 'purchases');
    months.push({
      month: mFrom.slice(0, 7),
      sales: s.net,
      purchases: Math.max(0, s.purchases - s.supplierReturns),
    });
  }

  // today's collection: money in from customers dated today
  let collected = 0;
  for (const inv of inRange(doc, 'invoices', today, today)) collected += Math.max(0, num(inv.down));
  for (const r of inRange(doc, 'receipts', today, today)) collected += num(r.amount);
  for (const c of inRange(doc, 'cashbook', today, today))
    if (c.kind === 'in' && c.custId != null && c.custId !== '') collected += num(c.amount);

  const stock = stockValue(doc);
  let custDebt = 0,
    custCredit = 0,
    suppDebt = 0,
    suppCredit = 0;
  for (const b of balances(doc, 'customers').values())
    if (b > 0) custDebt += b;
    else custCredit -= b;
  for (const b of balances(doc, 'suppliers').values())
    if (b > 0) suppDebt += b;
    else suppCredit -= b;

  const dash: Dash = {
    month,
    from,
    to: today,
    income,
    sales: income.net,
    profit: income.netProfit,
    missing: income.missing,
    purchases: Math.max(0, income.purchases - income.supplierReturns),
    expenses: income.totalExpenses,
    cash: cashBalance(doc),
    stockValue: stock.value,
    stock: stock.list,
    collected,
    top: top(monthInv, 5, invTotal).map((i) => ({
      no: str(i.no) || DASH,
      name: custNames.get(num(i.custId)) || DASH,
      date: dayOf(i.date),
      total: invTotal(i),
    })),
    topPur: top(inRange(doc, 'purchases', from, today), 5, (p) => num(p.amount)).map((p) => ({
      no: str(p.no) || DASH,
      name: suppNames.get(num(p.suppId)) || DASH,
      date: dayOf(p.date),
      amount: num(p.amount),
    })),
    byType: sorted(byType),
    months,
    salesmen: sorted(bySalesman),
    custDebt,
    custCredit,
    suppDebt,
    suppCredit,
    aging: aging(doc, today),
  };
  last = { doc, today, dash };
  return dash;
}

/** Money on the dashboard: whole pounds with thousands separators and "ج.م" (English "EGP"), kept left to right. */
export function dashMoney(v: number): string {
  const r = roundPound(v);
  const digits = Math.abs(r)
    .toString()
    .replace(/\B(?=(\d{3})+(?!\d))/g, ',');
  return '\u2066' + (r < 0 ? '-' : '') + digits + '\u00a0' + CURRENCY[lang()].trim() + '\u2069';
}
