// The staff register and attendance: employees, the pay period, and the worked time of a day.
//
// Attendance is kept by exception: a day without a record is the default day, one period 09:00–17:00.
// A record holds the day's periods (`pairs`), or an absence; an older record may hold one period as
// `in`/`out`. The pay period (a week Saturday to Friday, a month, or a custom range of at most 93
// days) is screen state: it lives here only as the pure rules that resolve it.
//
// Pausing (`off`) carries the day it began (`offFrom`): a paused employee leaves every period that
// starts on or after that day and stays in the earlier ones, so pausing someone today does not take
// his salary out of last year's figures. A pause stored without a day reads as before: everywhere.
import type { Lang } from './lang';
import { addDays, daysBetween, daysInMonth, parseDay } from './dates';
import { coll, takeId, type Doc, type Edit, type Rec } from './doc';
import { readNumber, str } from './read';

export const DEFAULT_IN = '09:00';
export const DEFAULT_OUT = '17:00';
/** The longest day list of a pay period. */
export const MAX_DAYS = 93;

export interface Pair {
  in: string;
  out: string;
}

// ---- employees ----

/** Whether the employee is paused on `day`: a pause with a day counts from that day, one without always. */
export function pausedOn(e: Rec, day: string): boolean {
  if (!e.off) return false;
  const from = str(e.offFrom);
  return !parseDay(from) || from <= day;
}

/** Employment overlaps from–to: no `hired` or hired ≤ to, and no `ended` or ended ≥ from. */
export function overlaps(e: Rec, from: string, to: string): boolean {
  const hired = str(e.hired);
  const ended = str(e.ended);
  return (!hired || hired <= to) && (!ended || ended >= from);
}

/** On the attendance and the payroll of from–to: not paused at its start, and employed within it. */
export function onPeriod(e: Rec, from: string, to: string): boolean {
  return !pausedOn(e, from) && overlaps(e, from, to);
}

/** Counted in the register's "عدد العاملين" on `today`: not paused, and not ended before today. */
export function isActive(e: Rec, today: string): boolean {
  const ended = str(e.ended);
  return !e.off && !(ended && ended < today);
}

export function employees(doc: Doc): Rec[] {
  return coll(doc, 'employees').filter((e) => e && typeof e.id === 'number');
}

/** The employees of a pay period, in stored order. */
export function periodStaff(doc: Doc, from: string, to: string): Rec[] {
  return employees(doc).filter((e) => onPeriod(e, from, to));
}

/**
 * A typed salary: blank is 0, a number (Arabic digits and thousands separators read, "3,000" is
 * 3000) is itself, anything else null: the whole text must be a number.
 */
export function readSalary(text: string): number | null {
  if (!text.trim()) return 0;
  const n = readNumber(text);
  return n !== null && n >= 0 ? n : null;
}

/** The register's row may be saved: a name, and a salary that reads. */
export function rowValid(name: string, salary: string): boolean {
  return name.trim() !== '' && readSalary(salary) !== null;
}

export interface EmployeeForm {
  name: string;
  title: string;
  salary: string;
  hired: string;
}

export function addEmployee(f: EmployeeForm): Edit | null {
  const salary = readSalary(f.salary);
  if (!f.name.trim() || salary === null) return null;
  return (doc) => {
    const { id, next } = takeId(doc);
    const e: Rec = { id, name: f.name.trim(), title: f.title.trim(), salary };
    if (parseDay(f.hired)) e.hired = f.hired;
    return { ...doc, employees: [...coll(doc, 'employees'), e], next };
  };
}

function changeEmployee(id: number, change: (e: Rec) => Rec): Edit {
  return (doc) => {
    const list = coll(doc, 'employees');
    const i = list.findIndex((e) => e && e.id === id);
    if (i < 0) return doc;
    const out = list.slice();
    out[i] = change(list[i]);
    return { ...doc, employees: out };
  };
}

export function saveEmployee(id: number, f: EmployeeForm): Edit | null {
  const salary = readSalary(f.salary);
  if (!f.name.trim() || salary === null) return null;
  return changeEmployee(id, (e) => {
    const n: Rec = { ...e, name: f.name.trim(), title: f.title.trim(), salary };
    if (parseDay(f.hired)) n.hired = f.hired;
    else delete n.hired;
    return n;
  });
}

/** Pauses from `today`, or resumes (the pause and its day removed). */
export function togglePause(id: number, today: string): Edit {
  return changeEmployee(id, (e) => {
    const n: Rec = { ...e };
    if (e.off) {
      delete n.off;
      delete n.offFrom;
    } else {
      n.off = true;
      n.offFrom = today;
    }
    return n;
  });
}

export function endEmployment(id: number, date: string): Edit | null {
  if (!parseDay(date)) return null;
  return changeEmployee(id, (e) => ({ ...e, ended: date }));
}

export function cancelEnd(id: number): Edit {
  return changeEmployee(id, (e) => {
    const n: Rec = { ...e };
    delete n.ended;
    return n;
  });
}

/**
 * The employee has money history: cash-book rows, instalment plans or deductions, or older advance
 * records. Deleting him would leave the cash book naming nobody and take his salaries out of past
 * figures, so such an employee can only have his employment ended.
 */
export function hasHistory(doc: Doc, id: number): boolean {
  const his = (r: Rec) => r && r.empId === id;
  return (
    coll(doc, 'cashbook').some(his) ||
    coll(doc, 'advplan').some(his) ||
    coll(doc, 'advded').some(his) ||
    coll(doc, 'advances').some(his)
  );
}

/** The ids of every employee with money history (one pass, for the register's cards). */
export function historyIds(doc: Doc): Set<number> {
  const out = new Set<number>();
  for (const key of ['cashbook', 'advplan', 'advded', 'advances'])
    for (const r of coll(doc, key)) if (r && typeof r.empId === 'number') out.add(r.empId);
  return out;
}

/** Removes an employee with no money history and his attendance; does nothing to one with history. */
export function deleteEmployee(id: number): Edit {
  return (doc) => {
    if (hasHistory(doc, id)) return doc;
    const list = coll(doc, 'employees');
    if (!list.some((e) => e && e.id === id)) return doc;
    const att = coll(doc, 'attendance');
    return {
      ...doc,
      employees: list.filter((e) => !e || e.id !== id),
      attendance: att.some((a) => a && a.empId === id) ? att.filter((a) => !a || a.empId !== id) : att,
    };
  };
}

// ---- the pay period ----

export type PeriodKind = 'week' | 'month' | 'custom';

export interface PeriodState {
  kind: PeriodKind;
  /** any day of the week or month */
  anchor: string;
  /** the custom range as entered */
  from: string;
  to: string;
}

export interface Period {
  kind: PeriodKind;
  from: string;
  to: string;
  days: string[];
  /** a custom range cut to its first 93 days (`to` is then the last listed day); null otherwise */
  cutFrom: string | null;
}

/** The month period of the month holding `today`. */
export function monthState(day: string): PeriodState {
  return { kind: 'month', anchor: day.slice(0, 7) + '-01', from: '', to: '' };
}

/** The week (Saturday = 0 … Friday = 6) position of a date. */
function weekPos(day: string): number {
  const p = parseDay(day)!;
  const sunday0 = new Date(Date.UTC(p[0], p[1] - 1, p[2])).getUTCDay();
  return (sunday0 + 1) % 7;
}

/**
 * From, to and the day list of a pay period. Unreadable dates fall back to `today`. A custom range
 * longer than 93 days is cut: its `to` becomes the 93rd day, so that basic pay, attendance, advances
 * and payments all cover the same listed days, and `cutFrom` keeps the `to` as typed.
 */
export function resolvePeriod(s: PeriodState, today: string): Period {
  const anchor = parseDay(s.anchor) ? s.anchor : today;
  let from: string;
  let to: string;
  if (s.kind === 'week') {
    from = addDays(anchor, -weekPos(anchor))!;
    to = addDays(from, 6)!;
  } else if (s.kind === 'month') {
    const [y, m] = parseDay(anchor)!;
    from = anchor.slice(0, 8) + '01';
    to = anchor.slice(0, 8) + String(daysInMonth(y, m)).padStart(2, '0');
  } else {
    from = parseDay(s.from) ? s.from : today;
    to = parseDay(s.to) ? s.to : from;
  }
  if (to < from) to = from;
  let cutFrom: string | null = null;
  if (daysBetween(from, to)! >= MAX_DAYS) {
    cutFrom = to;
    to = addDays(from, MAX_DAYS - 1)!;
  }
  const days: string[] = [];
  for (let d = from; d <= to; d = addDays(d, 1)!) days.push(d);
  return { kind: s.kind, from, to, days, cutFrom };
}

const locale = (l: Lang) => (l === 'en' ? 'en-GB' : 'ar-EG');
const MONTH_FMT = {
  ar: new Intl.DateTimeFormat(locale('ar'), { month: 'long', year: 'numeric', timeZone: 'UTC' }),
  en: new Intl.DateTimeFormat(locale('en'), { month: 'long', year: 'numeric', timeZone: 'UTC' }),
};
const MONTH_SHORT_FMT = {
  ar: new Intl.DateTimeFormat(locale('ar'), { month: 'long', year: '2-digit', timeZone: 'UTC' }),
  en: new Intl.DateTimeFormat(locale('en'), { month: 'long', year: '2-digit', timeZone: 'UTC' }),
};

const monthDate = (month: string) =>
  new Date(Date.UTC(Number(month.slice(0, 4)), Number(month.slice(5, 7)) - 1, 15));

/** A month's name and year as Egyptian Arabic writes them ("نوفمبر ٢٠٢٦"), or English ("November 2026"). */
export function monthName(month: string, l: Lang = 'ar'): string {
  return MONTH_FMT[l].format(monthDate(month));
}

/** A month's name and two-digit year, for the month tabs ("نوفمبر ٢٦", "November 26"). */
export function monthTab(month: string, l: Lang = 'ar'): string {
  return MONTH_SHORT_FMT[l].format(monthDate(month));
}

/** The period's label: the month's name for a month period, else from → to. */
export function periodLabel(p: Period, l: Lang = 'ar'): string {
  return p.kind === 'month' ? monthName(p.from.slice(0, 7), l) : p.from + ' → ' + p.to;
}

// Printed documents write every number in ASCII digits, as their dates and amounts are.
const PRINTED_MONTH_FMT = new Intl.DateTimeFormat(locale('ar') + '-u-nu-latn', {
  month: 'long',
  year: 'numeric',
  timeZone: 'UTC',
});

/** The period's label on a printed document: as periodLabel, the year in ASCII digits ("ديسمبر 2026"). */
export function printedPeriodLabel(p: Period, l: Lang = 'ar'): string {
  if (p.kind !== 'month' || l === 'en') return periodLabel(p, l);
  return PRINTED_MONTH_FMT.format(monthDate(p.from.slice(0, 7)));
}

/** The month YYYY-MM that is `n` months after `month`. */
export function addMonths(month: string, n: number): string {
  const t = Number(month.slice(0, 4)) * 12 + Number(month.slice(5, 7)) - 1 + n;
  return String(Math.floor(t / 12)).padStart(4, '0') + '-' + String((t % 12) + 1).padStart(2, '0');
}

// ---- attendance ----

/** A time of day HH:MM as minutes, or null when it is empty or unreadable. */
function clock(t: string): number | null {
  const m = /^(\d{1,2}):(\d{2})/.exec(t);
  return m ? Number(m[1]) * 60 + Number(m[2]) : null;
}

/** Minutes of one period: 0 with an empty end; a period past midnight has 1440 added. */
export function pairMinutes(p: Pair): number {
  const a = clock(p.in);
  const b = clock(p.out);
  if (a === null || b === null) return 0;
  const d = b - a;
  return d < 0 ? d + 1440 : d;
}

/** The effective periods of a day: the stored ones, the older single period, or 09:00–17:00. */
export function dayPairs(r: Rec | undefined): Pair[] {
  if (r && Array.isArray(r.pairs))
    return r.pairs.map((p: unknown) => {
      const o = (p && typeof p === 'object' ? p : {}) as Record<string, unknown>;
      return { in: str(o.in), out: str(o.out) };
    });
  if (r && r.in !== undefined && r.in !== null) return [{ in: str(r.in), out: str(r.out) }];
  return [{ in: DEFAULT_IN, out: DEFAULT_OUT }];
}

/** Worked minutes of a day over its effective periods (absence aside). */
export function dayMinutes(r: Rec | undefined): number {
  return dayPairs(r).reduce((s, p) => s + pairMinutes(p), 0);
}

/** Minutes as hours:two-digit minutes ("8:00", "7:45"). */
export function hm(minutes: number): string {
  const m = Math.max(0, Math.round(minutes));
  return Math.floor(m / 60) + ':' + String(m % 60).padStart(2, '0');
}

/** Attendance by employee, each employee's records by date (the first record of a date wins). */
export type AttIndex = Map<number, Map<string, Rec>>;

const attCache = new WeakMap<object, AttIndex>();

/** The attendance index, made once per attendance list. */
export function attIndex(doc: Doc): AttIndex {
  const list = coll(doc, 'attendance');
  let idx = attCache.get(list);
  if (idx) return idx;
  idx = new Map();
  for (const a of list) {
    if (!a || typeof a.empId !== 'number') continue;
    let m = idx.get(a.empId);
    if (!m) idx.set(a.empId, (m = new Map()));
    const d = str(a.date);
    if (!m.has(d)) m.set(d, a);
  }
  attCache.set(list, idx);
  return idx;
}

const sortedCache = new WeakMap<AttIndex, Map<number, Rec[]>>();

/** An employee's records in date order, made once per index. */
function sortedOf(idx: AttIndex, empId: number): Rec[] {
  let per = sortedCache.get(idx);
  if (!per) sortedCache.set(idx, (per = new Map()));
  let list = per.get(empId);
  if (!list) {
    list = [...(idx.get(empId)?.values() ?? [])].sort((a, b) =>
      str(a.date) < str(b.date) ? -1 : str(a.date) > str(b.date) ? 1 : 0,
    );
    per.set(empId, list);
  }
  return list;
}

/** An employee's attendance records from–to, in date order. */
export function recordsIn(idx: AttIndex, empId: number, from: string, to: string): Rec[] {
  const list = sortedOf(idx, empId);
  let lo = 0;
  let hi = list.length;
  while (lo < hi) {
    const mid = (lo + hi) >> 1;
    if (str(list[mid].date) < from) lo = mid + 1;
    else hi = mid;
  }
  const out: Rec[] = [];
  for (let i = lo; i < list.length && str(list[i].date) <= to; i++) out.push(list[i]);
  return out;
}

/** A patch of a day: each field set, or removed when `undefined`. */
export type DayPatch = Record<string, unknown>;

/** Merges the patch into the employee's record of that date, or appends a new record with it. */
export function setDay(empId: number, date: string, patch: DayPatch): Edit {
  return (doc) => {
    const list = coll(doc, 'attendance');
    const i = list.findIndex((a) => a && a.empId === empId && a.date === date);
    if (i >= 0) {
      const r: Rec = { ...list[i] };
      for (const [k, v] of Object.entries(patch)) {
        if (v === undefined) delete r[k];
        else r[k] = v;
      }
      const out = list.slice();
      out[i] = r;
      return { ...doc, attendance: out };
    }
    const { id, next } = takeId(doc);
    const r: Rec = { id, empId, date };
    for (const [k, v] of Object.entries(patch)) if (v !== undefined) r[k] = v;
    return { ...doc, attendance: [...list, r], next };
  };
}

/** Set day with a patch made from the day's record as it stands in the document the edit is applied to. */
export function editDay(empId: number, date: string, make: (r: Rec | undefined) => DayPatch): Edit {
  return (doc) => {
    const r = coll(doc, 'attendance').find((a) => a && a.empId === empId && a.date === date);
    const patch = make(r);
    return Object.keys(patch).length ? setDay(empId, date, patch)(doc) : doc;
  };
}

/** The patches the attendance screens send. Each reads the day's record as it stands. */
export const patches = {
  time(r: Rec | undefined, i: number, field: 'in' | 'out', value: string): DayPatch {
    const pairs = dayPairs(r);
    if (i < 0 || i >= pairs.length) return {};
    pairs[i] = { ...pairs[i], [field]: value };
    return { pairs };
  },
  addPeriod(r: Rec | undefined): DayPatch {
    const pairs = dayPairs(r);
    const last = pairs[pairs.length - 1];
    return { pairs: [...pairs, { in: last ? last.out : DEFAULT_IN, out: '' }] };
  },
  deletePeriod(r: Rec | undefined, i: number): DayPatch {
    const pairs = dayPairs(r);
    return pairs.length >= 2 ? { pairs: pairs.filter((_, j) => j !== i) } : {};
  },
  absent(): DayPatch {
    return { absent: true, half: false };
  },
  cancelAbsence(): DayPatch {
    return { absent: false };
  },
  /** Back to the default day: the older `in`/`out` go too, or the old period would stay in force. */
  reset(): DayPatch {
    return { absent: false, half: false, pairs: undefined, in: undefined, out: undefined };
  },
};
