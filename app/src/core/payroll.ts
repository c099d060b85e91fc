// Payroll: the pay slip of each employee for a pay period, advances and instalment plans, salary
// payments through the cash book, and the salary accrual over any date range (the income statement's
// salary cost).
//
// Rates: a month is 30 days and a day 8 hours, whatever the month's length; overtime and shortfall
// are both charged at 1.5 × the hourly rate, each day on its own. Nothing is rounded while computing;
// shown figures are rounded by the money format, totals are sums of unrounded values.
//
// Which period a salary payment settles: the period its `sal` tag names (a row is counted in the
// period that holds its `sal` date), and an untagged row by its own date. A November salary whose
// date is edited into December therefore stays November's.
//
// Instalments come off once per month: a month period takes every deduction of its month; a week or
// custom period takes those recorded with its own start (`period`), and a week also the older
// deductions of its month that carry no period when it is the first week starting in that month.
import { CAT_ADVANCE, CAT_SALARY } from './cashbook';
import { daysBetween, daysInMonth, parseDay } from './dates';
import { coll, takeId, takeIds, type Doc, type Edit, type Rec } from './doc';
import { round2 } from './money';
import { num, str } from './read';
import {
  attIndex,
  dayMinutes,
  employees,
  onPeriod,
  periodLabel,
  recordsIn,
  type AttIndex,
  type Period,
} from './staff';

export const DAY_MINUTES = 480;
export const OVERTIME = 1.5;
export const MONTH_DAYS = 30;

export const PAY_TEXT = {
  planNote: 'سلفة بالتقسيط',
  salaryNote: 'مرتب ',
} as const;

// ---- money rows by employee ----

export interface EmpMoney {
  /** advances: older `advances` records without `cbId`, then cash-book "سلف" rows without `planId` */
  advances: Rec[];
  /** cash-book "مرتبات" outflows */
  salaries: Rec[];
}

const moneyCache = new WeakMap<object, WeakMap<object, Map<number, EmpMoney>>>();

/** The employees' advances and salary rows, by employee, made once per cash book and advances list. */
export function moneyIndex(doc: Doc): Map<number, EmpMoney> {
  const cb = coll(doc, 'cashbook');
  const adv = coll(doc, 'advances');
  let inner = moneyCache.get(cb);
  const hit = inner?.get(adv);
  if (hit) return hit;
  const idx = new Map<number, EmpMoney>();
  const of = (id: number) => {
    let m = idx.get(id);
    if (!m) idx.set(id, (m = { advances: [], salaries: [] }));
    return m;
  };
  for (const a of adv)
    if (a && typeof a.empId === 'number' && a.cbId === undefined) of(a.empId).advances.push(a);
  for (const r of cb) {
    if (!r || r.kind !== 'out' || typeof r.empId !== 'number') continue;
    if (r.cat === CAT_ADVANCE && r.planId === undefined) of(r.empId).advances.push(r);
    else if (r.cat === CAT_SALARY) of(r.empId).salaries.push(r);
  }
  if (!inner) moneyCache.set(cb, (inner = new WeakMap()));
  inner.set(adv, idx);
  return idx;
}

const inRange = (d: string, from: string, to: string) => d >= from && d <= to;

/** The day a salary row settles: its `sal` tag when it is a date, else its own date. */
export function settles(r: Rec): string {
  const sal = str(r.sal);
  return parseDay(sal) ? sal : str(r.date);
}

/** Salary rows of an employee that settle the period. */
export function paidRows(m: EmpMoney | undefined, p: Period): Rec[] {
  return m ? m.salaries.filter((r) => inRange(settles(r), p.from, p.to)) : [];
}

/** Of those, the ones payroll wrote (tagged): the ones unticking removes. */
export function taggedRows(m: EmpMoney | undefined, p: Period): Rec[] {
  return paidRows(m, p).filter((r) => parseDay(str(r.sal)) !== null);
}

export function advancesIn(m: EmpMoney | undefined, p: Period): Rec[] {
  return m ? m.advances.filter((r) => inRange(str(r.date), p.from, p.to)) : [];
}

// ---- instalment plans ----

/** The employee's plan: the first in stored order. */
export function planOf(doc: Doc, empId: number): Rec | undefined {
  return coll(doc, 'advplan').find((p) => p && p.empId === empId);
}

export function deductionsOf(doc: Doc, planId: number): Rec[] {
  return coll(doc, 'advded').filter((d) => d && d.planId === planId);
}

/** Whether a week is the first pay week that starts in its month (the one that takes the instalment). */
export function takesMonth(p: Period): boolean {
  if (p.kind === 'month') return true;
  if (p.kind === 'week') return Number(p.from.slice(8, 10)) <= 7;
  return true;
}

/** The plan's deductions that belong to the period. */
export function periodDeductions(deds: Rec[], p: Period): Rec[] {
  const month = p.from.slice(0, 7);
  if (p.kind === 'month') return deds.filter((d) => d.month === month);
  return deds.filter((d) =>
    d.period !== undefined ? d.period === p.from : p.kind === 'week' && takesMonth(p) && d.month === month,
  );
}

export interface PlanView {
  plan: Rec;
  total: number;
  inst: number;
  remaining: number;
  /** this period's instalment */
  now: number;
  /** the deduction tools may deduct in this period */
  canDeduct: boolean;
}

export function planView(doc: Doc, empId: number, p: Period): PlanView | null {
  const plan = planOf(doc, empId);
  if (!plan) return null;
  const deds = deductionsOf(doc, plan.id);
  const total = num(plan.total);
  const remaining = Math.max(0, total - deds.reduce((s, d) => s + num(d.amount), 0));
  const now = periodDeductions(deds, p).reduce((s, d) => s + num(d.amount), 0);
  const month = p.from.slice(0, 7);
  // a week or custom range may not take a month's instalment another period of the month took
  const otherTook =
    p.kind !== 'month' && deds.some((d) => d.month === month && !periodDeductions([d], p).length);
  return {
    plan,
    total,
    inst: num(plan.inst),
    remaining,
    now,
    canDeduct: takesMonth(p) && !otherTook && remaining > 0,
  };
}

// ---- the pay slip ----

export interface Slip {
  emp: Rec;
  salary: number;
  basic: number;
  overMin: number;
  shortMin: number;
  over: number;
  short: number;
  absDays: number;
  absence: number;
  advances: number;
  advList: Rec[];
  plan: PlanView | null;
  inst: number;
  paid: number;
  tagged: Rec[];
  /** net with the absence deduction, and without it */
  netAbs: number;
  net: number;
}

/** Over- and short-minutes of the days worked (absent and half days left out), each day alone. */
export function dayDiffs(recs: Rec[]): { over: number; short: number } {
  let over = 0;
  let short = 0;
  for (const r of recs) {
    if (r.absent || r.half) continue;
    const d = dayMinutes(r) - DAY_MINUTES;
    if (d > 0) over += d;
    else short -= d;
  }
  return { over, short };
}

export function paySlip(
  doc: Doc,
  emp: Rec,
  p: Period,
  idx: AttIndex = attIndex(doc),
  money: Map<number, EmpMoney> = moneyIndex(doc),
): Slip {
  const S = num(emp.salary);
  const recs = recordsIn(idx, emp.id, p.from, p.to);
  const { over: overMin, short: shortMin } = dayDiffs(recs);
  const hourly = S / MONTH_DAYS / 8;
  const basic = p.kind === 'month' ? S : (S / MONTH_DAYS) * p.days.length;
  const over = (overMin / 60) * OVERTIME * hourly;
  const short = (shortMin / 60) * OVERTIME * hourly;
  let absDays = 0;
  for (const r of recs) absDays += r.absent ? 1 : r.half ? 0.5 : 0;
  const absence = (absDays * S) / MONTH_DAYS;
  const m = money.get(emp.id);
  const advList = advancesIn(m, p);
  const advances = advList.reduce((s, r) => s + num(r.amount), 0);
  const plan = planView(doc, emp.id, p);
  const inst = plan ? plan.now : 0;
  const net = basic + over - short - advances - inst;
  const paidList = paidRows(m, p);
  return {
    emp,
    salary: S,
    basic,
    overMin,
    shortMin,
    over,
    short,
    absDays,
    absence,
    advances,
    advList,
    plan,
    inst,
    paid: paidList.reduce((s, r) => s + num(r.amount), 0),
    tagged: paidList.filter((r) => parseDay(str(r.sal)) !== null),
    netAbs: net - absence,
    net,
  };
}

/** The slips of every employee of the period, in stored order. */
export function payroll(doc: Doc, p: Period): Slip[] {
  const idx = attIndex(doc);
  const money = moneyIndex(doc);
  return employees(doc)
    .filter((e) => onPeriod(e, p.from, p.to))
    .map((e) => paySlip(doc, e, p, idx, money));
}

const sameIds = (a: Rec[], b: Rec[]) => a.length === b.length && a.every((r, i) => r === b[i]);

/**
 * Whether two slips of one employee show the same: the screen keeps the older object then, so that
 * a change elsewhere in the document redraws only the slips it changed.
 */
export function sameSlip(a: Slip, b: Slip): boolean {
  const keys = [
    'salary',
    'basic',
    'overMin',
    'shortMin',
    'over',
    'short',
    'absDays',
    'advances',
    'inst',
    'paid',
    'net',
    'netAbs',
  ] as const;
  if (a.emp !== b.emp || keys.some((k) => a[k] !== b[k])) return false;
  if (!sameIds(a.advList, b.advList) || !sameIds(a.tagged, b.tagged)) return false;
  const x = a.plan;
  const y = b.plan;
  if (!x || !y) return x === y;
  return (
    x.plan === y.plan &&
    x.total === y.total &&
    x.inst === y.inst &&
    x.remaining === y.remaining &&
    x.now === y.now &&
    x.canDeduct === y.canDeduct
  );
}

/** A slip's net, with the absence deduction when the box is ticked. */
export const slipNet = (s: Slip, withAbsence: boolean) => (withAbsence ? s.netAbs : s.net);

// ---- edits ----

/** The date of a new advance, plan or payment: today within the period, else its last day. */
export function entryDate(p: Period, today: string): string {
  return inRange(today, p.from, p.to) ? today : p.to;
}

function append(doc: Doc, key: string, recs: Rec[]): Rec[] {
  return [...coll(doc, key), ...recs];
}

export function addAdvance(empId: number, amount: number, date: string): Edit | null {
  if (!(amount > 0)) return null;
  return (doc) => {
    const { id, next } = takeId(doc);
    const row: Rec = { id, date, kind: 'out', amount, cat: CAT_ADVANCE, empId, note: '' };
    return { ...doc, cashbook: append(doc, 'cashbook', [row]), next };
  };
}

/** Removes the employee's last advance of the period (highest id) from wherever it is kept. */
export function deleteLastAdvance(empId: number, p: Period): Edit {
  return (doc) => {
    const list = advancesIn(moneyIndex(doc).get(empId), p);
    if (!list.length) return doc;
    const id = Math.max(...list.map((r) => r.id));
    const drop = (key: string) => {
      const l = coll(doc, key);
      return l.some((r) => r && r.id === id) ? l.filter((r) => !r || r.id !== id) : l;
    };
    return { ...doc, advances: drop('advances'), cashbook: drop('cashbook') };
  };
}

export function addPlan(empId: number, total: number, inst: number, date: string): Edit | null {
  if (!(total > 0) || !(inst > 0)) return null;
  return (doc) => {
    if (planOf(doc, empId)) return doc;
    const { ids, next } = takeIds(doc, 2);
    const plan: Rec = { id: ids[0], empId, date, total, inst };
    const row: Rec = {
      id: ids[1],
      date,
      kind: 'out',
      amount: total,
      cat: CAT_ADVANCE,
      empId,
      planId: ids[0],
      note: PAY_TEXT.planNote,
    };
    return {
      ...doc,
      advplan: append(doc, 'advplan', [plan]),
      cashbook: append(doc, 'cashbook', [row]),
      next,
    };
  };
}

export function setInstalment(planId: number, inst: number): Edit | null {
  if (!(inst > 0)) return null;
  return (doc) => {
    const list = coll(doc, 'advplan');
    const i = list.findIndex((p) => p && p.id === planId);
    if (i < 0 || list[i].inst === inst) return doc;
    const out = list.slice();
    out[i] = { ...list[i], inst };
    return { ...doc, advplan: out };
  };
}

/** Deducts this period's instalment: the typed amount if above 0, else the plan's, capped at what remains. */
export function deduct(empId: number, p: Period, typed: number, today: string): Edit {
  return (doc) => {
    const v = planView(doc, empId, p);
    if (!v || !v.canDeduct) return doc;
    const amount = round2(Math.min(typed > 0 ? typed : v.inst, v.remaining));
    if (!(amount > 0)) return doc;
    const { id, next } = takeId(doc);
    const d: Rec = {
      id,
      planId: v.plan.id,
      empId,
      date: today,
      month: p.from.slice(0, 7),
      period: p.from,
      amount,
    };
    return { ...doc, advded: append(doc, 'advded', [d]), next };
  };
}

/** Removes the plan's deductions of this period only. */
export function undoDeduction(empId: number, p: Period): Edit {
  return (doc) => {
    const plan = planOf(doc, empId);
    if (!plan) return doc;
    const mine = new Set(periodDeductions(deductionsOf(doc, plan.id), p));
    if (!mine.size) return doc;
    return { ...doc, advded: coll(doc, 'advded').filter((d) => !mine.has(d)) };
  };
}

/** Removes the plan, its deductions and its cash-book rows (the payout too). */
export function deletePlan(planId: number): Edit {
  return (doc) => ({
    ...doc,
    advplan: coll(doc, 'advplan').filter((p) => !p || p.id !== planId),
    advded: coll(doc, 'advded').filter((d) => !d || d.planId !== planId),
    cashbook: coll(doc, 'cashbook').filter((r) => !r || r.planId !== planId),
  });
}

/**
 * Records the salary as received: a cash-book outflow of the net, tagged with the period's start.
 * Checked again on the document it is applied to: nothing when a salary of the employee already
 * settles the period (two quick presses pay once) or the net is not above 0.
 */
export function markPaid(empId: number, p: Period, net: number, date: string): Edit | null {
  const amount = round2(net);
  if (!(amount > 0)) return null;
  return (doc) => {
    if (paidRows(moneyIndex(doc).get(empId), p).length) return doc;
    const { id, next } = takeId(doc);
    const row: Rec = {
      id,
      date,
      kind: 'out',
      amount,
      cat: CAT_SALARY,
      empId,
      sal: p.from,
      note: PAY_TEXT.salaryNote + periodLabel(p),
    };
    return { ...doc, cashbook: append(doc, 'cashbook', [row]), next };
  };
}

/** Removes the period's tagged payments of the employee; rows entered by hand in the cash book stay. */
export function unmarkPaid(empId: number, p: Period): Edit {
  return (doc) => {
    const drop = new Set(taggedRows(moneyIndex(doc).get(empId), p));
    if (!drop.size) return doc;
    return { ...doc, cashbook: coll(doc, 'cashbook').filter((r) => !drop.has(r)) };
  };
}

// ---- month navigation ----

/** The earliest month of the navigator: the first `hired` month when before the current month. */
export function earliestMonth(doc: Doc, current: string): string {
  let low = current;
  for (const e of employees(doc)) {
    const h = str(e.hired);
    if (parseDay(h) && h.slice(0, 7) < low) low = h.slice(0, 7);
  }
  return low;
}

/** The month tabs: the current month back to the earliest, newest first, 60 at most. */
export function monthTabs(current: string, earliest: string): string[] {
  const out: string[] = [];
  let y = Number(current.slice(0, 4));
  let m = Number(current.slice(5, 7));
  while (out.length < 60) {
    const t = String(y).padStart(4, '0') + '-' + String(m).padStart(2, '0');
    if (t < earliest) break;
    out.push(t);
    if (--m === 0) {
      m = 12;
      y--;
    }
  }
  return out;
}

// ---- salary accrual ----

export interface Accrual {
  total: number;
  basic: number;
  over: number;
  short: number;
  /** distinct employees counted */
  count: number;
}

/**
 * Salaries due over from–to: per calendar month, the salary for a whole month, S × w ÷ (days of that
 * month) for w days of it (so a month's parts add up to its salary), plus overtime and minus
 * shortfall of the days worked. Absences, advances and instalments are not taken off. Null when a
 * date does not read; an empty result when to is before from.
 */
export function salaryAccrual(doc: Doc, from: string, to: string): Accrual | null {
  const a = parseDay(from);
  const b = parseDay(to);
  if (!a || !b) return null;
  const res: Accrual = { total: 0, basic: 0, over: 0, short: 0, count: 0 };
  if (to < from) return res;
  const idx = attIndex(doc);
  const staff = employees(doc);
  const counted = new Set<number>();
  const months = (b[0] - a[0]) * 12 + (b[1] - a[1]);
  for (let k = 0; k <= months; k++) {
    const t = a[0] * 12 + a[1] - 1 + k;
    const y = Math.floor(t / 12);
    const m = (t % 12) + 1;
    const dim = daysInMonth(y, m);
    const first = String(y).padStart(4, '0') + '-' + String(m).padStart(2, '0') + '-01';
    const last = first.slice(0, 8) + String(dim).padStart(2, '0');
    const s0 = from > first ? from : first;
    const s1 = to < last ? to : last;
    const w = daysBetween(s0, s1)! + 1;
    for (const e of staff) {
      if (!onPeriod(e, s0, s1)) continue;
      counted.add(e.id);
      const S = num(e.salary);
      const hourly = S / MONTH_DAYS / 8;
      const d = dayDiffs(recordsIn(idx, e.id, s0, s1));
      res.basic += w === dim ? S : (S * w) / dim;
      res.over += (d.over / 60) * OVERTIME * hourly;
      res.short += (d.short / 60) * OVERTIME * hourly;
    }
  }
  res.total = res.basic + res.over - res.short;
  res.count = counted.size;
  return res;
}
