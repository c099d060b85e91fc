// The income statement of a date range and the estimated profit of one invoice.
//
// Net sales are the invoices after their discounts, plus transport, less monthly discounts and
// customer returns; tax is never revenue. Cost of sales is either the estimated cost of what was sold
// (each line's measure × count × its type's purchase price, less the cost of what came back) or the
// period's purchases less supplier returns. Expenses are the cash box's spending by category, except
// supplier payments, advances and salary payments, plus the salaries due for the range (payroll's
// accrual): an advance is part of a salary, so counting the cash row too would count it twice.
//
// Item types are matched to lines by exact name. Every walk reads a type through one map per types
// collection; each invoice's totals and cost are kept per invoice record and types collection, and
// the sums of a month per month (core/months), so an edit recomputes only the invoices it replaced
// and the months they lie in.
import { salaryAccrual } from './payroll';
import { pieceMeasure } from './returns';
import { CAT_ADVANCE, CAT_OTHER, CAT_SALARY, CAT_SUPPLIER, CATS } from './cashbook';
import { addDays, formatDay, parseDay } from './dates';
import { coll, type Doc, type Rec } from './doc';
import { invoiceTotals, isUnitLine, isZilaf, lineMeasure, lineTotal, type Line } from './invoice';
import { fmtNum, roundTo } from './money';
import { foldRange, sumFold, type Fold } from './months';
import { num, str } from './read';

export type CostBasis = 'buy' | 'purchases';

// ---- item types by name ----

const typeMaps = new WeakMap<Rec[], Map<string, Rec>>();

/** The item types by exact name (the first of a name wins), kept per types collection. */
export function typesByName(doc: Doc): Map<string, Rec> {
  const list = coll(doc, 'types');
  let m = typeMaps.get(list);
  if (!m) {
    m = new Map();
    for (const t of list) if (t && typeof t === 'object' && !m.has(str(t.name))) m.set(str(t.name), t);
    typeMaps.set(list, m);
  }
  return m;
}

/** The purchase price of a type, or null when there is no type or it has none. */
function buyOf(type: Rec | undefined): number | null {
  if (!type) return null;
  const b = type.buy;
  if (b === undefined || b === null || b === '') return null;
  const v = num(b);
  return v > 0 ? v : null;
}

/**
 * Measure of one piece for costing: 1 for a unit line; on a delivery note 1 for a kilogram line and
 * metres of width otherwise; else m³ of a volume line or metres of a width line.
 */
export function costMeasure(line: Line, inv: Rec): number {
  if (isUnitLine(line)) return 1;
  if (isZilaf(inv)) return line.k ? 1 : num(line.w) / 100;
  return lineMeasure(line);
}

function linesOf(rec: Rec, key = 'lines'): Line[] {
  const v = rec[key];
  return Array.isArray(v) ? (v as Line[]).filter((l) => l && typeof l === 'object') : [];
}

/** Estimated cost of a line, or null when its type is missing or has no purchase price. */
export function lineCost(line: Line, inv: Rec, types: Map<string, Rec>): number | null {
  const buy = buyOf(types.get(str(line.dens)));
  return buy === null ? null : costMeasure(line, inv) * num(line.qty) * buy;
}

/** Cost of a return's items at purchase price (items without a priced type add nothing). */
export function returnCost(ret: Rec, types: Map<string, Rec>): number {
  let s = 0;
  for (const it of linesOf(ret, 'items') as unknown as Rec[]) {
    const buy = buyOf(types.get(str(it.name)));
    // measured pieces by their volume or width; a row without measures counts its quantity
    if (buy !== null) s += num(it.qty) * (pieceMeasure(it)?.per ?? 1) * buy;
  }
  return s;
}

// ---- one invoice, kept per record ----

/** What the reports need of one sales invoice. */
export interface InvoiceFigures {
  sub: number;
  afterDisc: number;
  vat: number;
  transport: number;
  total: number;
  /** estimated cost of the lines that have a purchase price */
  cost: number;
  /** lines without a purchase price */
  missing: number;
  /** revenue of the priced lines: rounded line amounts × the discount factor */
  pricedRevenue: number;
  lines: number;
}

const figCache = new WeakMap<Rec, { types: Map<string, Rec>; f: InvoiceFigures }>();

/** The totals, cost and priced revenue of a sales invoice; kept until the invoice or the types change. */
export function invoiceFigures(inv: Rec, types: Map<string, Rec>): InvoiceFigures {
  const hit = figCache.get(inv);
  if (hit && hit.types === types) return hit.f;
  const t = invoiceTotals(inv);
  const factor = isZilaf(inv) ? 1 : 1 - num(inv.disc) / 100;
  let cost = 0;
  let missing = 0;
  let priced = 0;
  const lines = linesOf(inv);
  for (const l of lines) {
    const c = lineCost(l, inv, types);
    if (c === null) missing++;
    else {
      cost += c;
      priced += lineTotal(l, inv.tpl) * factor;
    }
  }
  const f: InvoiceFigures = {
    sub: t.sub,
    afterDisc: t.afterDisc,
    vat: t.vat,
    transport: num(inv.transport),
    total: t.total,
    cost,
    missing,
    pricedRevenue: priced,
    lines: lines.length,
  };
  figCache.set(inv, { types, f });
  return f;
}

/** Estimated profit of one sales invoice; null when no line has a purchase price. */
export interface InvoiceProfit {
  revenue: number;
  cost: number;
  profit: number;
  /** profit / revenue × 100, null when revenue is not above 0 */
  pct: number | null;
  missing: number;
}

export function invoiceProfit(inv: Rec, types: Map<string, Rec>): InvoiceProfit | null {
  const f = invoiceFigures(inv, types);
  if (f.missing >= f.lines) return null;
  const profit = f.pricedRevenue - f.cost;
  return {
    revenue: f.pricedRevenue,
    cost: f.cost,
    profit,
    pct: f.pricedRevenue > 0 ? (profit / f.pricedRevenue) * 100 : null,
    missing: f.missing,
  };
}

// ---- periods ----

export type Preset = 'month' | 'last' | 'year';

/** The range of a preset on `today`: this month to today, the whole last month, or this year to today. */
export function presetRange(p: Preset, today: string): { from: string; to: string } {
  const d = parseDay(today) ?? [2000, 1, 1];
  const [y, m] = d;
  if (p === 'year') return { from: formatDay(y, 1, 1), to: today };
  if (p === 'last') {
    const first = formatDay(y, m, 1);
    const to = addDays(first, -1) ?? first;
    return { from: to.slice(0, 8) + '01', to };
  }
  return { from: formatDay(y, m, 1), to: today };
}

/**
 * The range the screen reports on: each typed box that is a date, else that end of the preset (a
 * cleared or half-typed box falls back and never leaves the range without a date).
 */
export function reportRange(
  typedFrom: string,
  typedTo: string,
  preset: Preset,
  today: string,
): { from: string; to: string } {
  const p = presetRange(preset, today);
  return {
    from: parseDay(typedFrom) ? typedFrom.slice(0, 10) : p.from,
    to: parseDay(typedTo) ? typedTo.slice(0, 10) : p.to,
  };
}

// ---- the statement ----

/** The expense categories of the statement, in the cash book's order. */
export const EXPENSE_CATS: string[] = CATS.filter(
  (c) => c !== CAT_SUPPLIER && c !== CAT_ADVANCE && c !== CAT_SALARY,
);

export interface Income {
  from: string;
  to: string;
  basis: CostBasis;
  /** sales invoices in the range */
  count: number;
  /** gross sales before the invoice discounts (H) */
  gross: number;
  /** invoice discounts (H − A) */
  discounts: number;
  transport: number;
  tax: number;
  /** monthly discounts (G) */
  monthly: number;
  /** customer returns (C) */
  returns: number;
  /** net sales (N) */
  net: number;
  /** estimated cost of the invoices (E) */
  cost: number;
  /** invoice lines without a purchase price */
  missing: number;
  /** cost of the customer returns at purchase price (R) */
  returnCost: number;
  /** purchases (P) and supplier returns (S) */
  purchases: number;
  supplierReturns: number;
  /** cost of sales (K) by the chosen basis */
  costOfSales: number;
  grossProfit: number;
  /** cash spending by category (only categories above 0), in category order */
  expenses: { cat: string; amount: number }[];
  /** salaries due for the range and the employees counted */
  salaries: number;
  employees: number;
  totalExpenses: number;
  /** cash received from others than customers (O) */
  other: number;
  netProfit: number;
}

/** The sums of the sales invoices of a range. */
interface SalesSums {
  count: number;
  gross: number;
  after: number;
  transport: number;
  tax: number;
  cost: number;
  missing: number;
}

const salesFolds = new WeakMap<Map<string, Rec>, Fold<SalesSums>>();

/** Sales invoices added up from their kept figures (one fold per types map, kept per month). */
function salesFold(types: Map<string, Rec>): Fold<SalesSums> {
  let fold = salesFolds.get(types);
  if (!fold) {
    fold = {
      zero: () => ({ count: 0, gross: 0, after: 0, transport: 0, tax: 0, cost: 0, missing: 0 }),
      add: (t, inv) => {
        const f = invoiceFigures(inv, types);
        t.count++;
        t.gross += f.sub;
        t.after += f.afterDisc;
        t.transport += f.transport;
        t.tax += f.vat;
        t.cost += f.cost;
        t.missing += f.missing;
      },
      merge: (t, p) => {
        t.count += p.count;
        t.gross += p.gross;
        t.after += p.after;
        t.transport += p.transport;
        t.tax += p.tax;
        t.cost += p.cost;
        t.missing += p.missing;
      },
    };
    salesFolds.set(types, fold);
  }
  return fold;
}

const monthlyFold = sumFold((d) => (d.void !== true ? num(d.amount) : 0));
const purchasesFold = sumFold((p) => num(p.amount));

interface ReturnSums {
  returns: number;
  cost: number;
  supplier: number;
}
const returnFolds = new WeakMap<Map<string, Rec>, Fold<ReturnSums>>();

/** Customer returns, their cost at purchase price and supplier returns (one fold per types map). */
function returnFold(types: Map<string, Rec>): Fold<ReturnSums> {
  let fold = returnFolds.get(types);
  if (!fold) {
    fold = {
      zero: () => ({ returns: 0, cost: 0, supplier: 0 }),
      add: (t, r) => {
        if (r.kind === 'c') {
          t.returns += num(r.amount);
          t.cost += returnCost(r, types);
        } else if (r.kind === 's') t.supplier += num(r.amount);
      },
      merge: (t, p) => {
        t.returns += p.returns;
        t.cost += p.cost;
        t.supplier += p.supplier;
      },
    };
    returnFolds.set(types, fold);
  }
  return fold;
}

/** Cash book spending by category (supplier payments, advances and salaries under '') and other income. */
const cashFold: Fold<{ byCat: Map<string, number>; other: number }> = {
  zero: () => ({ byCat: new Map(), other: 0 }),
  add: (t, c) => {
    if (c.kind === 'in') {
      if (c.custId === undefined || c.custId === null || c.custId === '') t.other += num(c.amount);
    } else if (c.kind === 'out') {
      const cat = str(c.cat) || CAT_OTHER;
      const key = EXPENSE_CATS.includes(cat)
        ? cat
        : cat === CAT_SUPPLIER || cat === CAT_ADVANCE || cat === CAT_SALARY
          ? ''
          : CAT_OTHER;
      if (key) t.byCat.set(key, (t.byCat.get(key) ?? 0) + num(c.amount));
    }
  },
  merge: (t, p) => {
    t.other += p.other;
    for (const [k, v] of p.byCat) t.byCat.set(k, (t.byCat.get(k) ?? 0) + v);
  },
};

/**
 * The income statement from `from` to `to`, both included. Dates are compared as YYYY-MM-DD text.
 * Each collection is added up through its months (core/months): after an edit only the months the
 * edit touched are added up again.
 */
export function incomeStatement(doc: Doc, from: string, to: string, basis: CostBasis = 'buy'): Income {
  const types = typesByName(doc);
  const { count, gross, after, transport, tax, cost, missing } = foldRange(
    doc,
    'invoices',
    from,
    to,
    salesFold(types),
  );
  const monthly = foldRange(doc, 'mdisc', from, to, monthlyFold).v;
  const rets = foldRange(doc, 'rets', from, to, returnFold(types));
  const returns = rets.returns;
  const returnCostSum = rets.cost;
  const supplierReturns = rets.supplier;
  const purchases = foldRange(doc, 'purchases', from, to, purchasesFold).v;
  const { byCat, other } = foldRange(doc, 'cashbook', from, to, cashFold);
  const net = after + transport - monthly - returns;
  // The purchase-price basis is not held at 0: returns of goods sold in an earlier period take their
  // cost back, as their amounts come off net sales; holding it at 0 would wipe the cost of the
  // period's other sales.
  const costOfSales = basis === 'purchases' ? Math.max(0, purchases - supplierReturns) : cost - returnCostSum;
  const grossProfit = net - costOfSales;
  const expenses = EXPENSE_CATS.map((cat) => ({ cat, amount: byCat.get(cat) ?? 0 })).filter(
    (e) => e.amount > 0,
  );
  const acc = salaryAccrual(doc, from, to);
  const salaries = acc && acc.total > 0.005 ? acc.total : 0;
  const totalExpenses = expenses.reduce((s, e) => s + e.amount, 0) + salaries;
  return {
    from,
    to,
    basis,
    count,
    gross,
    discounts: gross - after,
    transport,
    tax,
    monthly,
    returns,
    net,
    cost,
    missing,
    returnCost: returnCostSum,
    purchases,
    supplierReturns,
    costOfSales,
    grossProfit,
    expenses,
    salaries,
    employees: salaries && acc ? acc.count : 0,
    totalExpenses,
    other,
    netProfit: grossProfit - totalExpenses + other,
  };
}

// ---- figures as the statement shows them ----

/** A figure of the statement: "0" below 0.005, a negative one as its size in parentheses. */
export function fmtFigure(v: number): string {
  if (Math.abs(v) < 0.005) return '0';
  return v < 0 ? '(' + fmtNum(-v) + ')' : fmtNum(v);
}

/** Share of net sales with one decimal and "%", or "" when net sales are not above 0.005. */
export function shareOf(v: number, net: number): string {
  return net > 0.005 ? roundTo((Math.abs(v) / net) * 100, 1).toFixed(1) + '%' : '';
}

/** The net margin with one decimal, or null when net sales are not above 0.005. */
export function margin(inc: Income): string | null {
  return inc.net > 0.005 ? roundTo((inc.netProfit / inc.net) * 100, 1).toFixed(1) : null;
}

// ---- the invoice profit panel's setting ----

/** Whether the owner shows the invoice profit panel (document setting `pp.on`, on unless false). */
export function profitShown(doc: Doc): boolean {
  const pp = doc.pp;
  return !(pp && typeof pp === 'object' && (pp as Record<string, unknown>).on === false);
}

/** Turns the invoice profit panel on or off. */
export function setProfitShown(on: boolean): (doc: Doc) => Doc {
  return (doc) => {
    const pp = doc.pp && typeof doc.pp === 'object' && !Array.isArray(doc.pp) ? doc.pp : {};
    return { ...doc, pp: { ...pp, on } };
  };
}
