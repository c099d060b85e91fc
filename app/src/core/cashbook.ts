// The cash box: every money movement of the document in one list with a running balance, the box's
// balance now by payment method and by cash handler, the list's filters, and the free cash-book rows
// (`cashbook`: money in or out that is no invoice, receipt, purchase or payout) with their form rules.
//
// Nothing here is stored: the list is derived from the money records, once per change of the
// collections it reads (the last build is kept). A large document holds ~70,000 movements, so the
// list is kept as columns (one array per figure) rather than one object per movement: the build
// allocates a few arrays, the box and the filters run over them, and a movement's texts are made
// only for the rows a page shows and, once each, for the search.
import { coll, takeId, type Doc, type Edit, type Rec } from './doc';
import { invTabName } from './invlist';
import { fmtNum } from './money';
import { METHODS, payFields, readPay, type Method, type Pay } from './payment';
import { num, readNumber, searchForm, str } from './read';

/** Source of a movement: invoice down payment, receipt, purchase paid on receipt, payout, cash-book row. */
export type Source = 'd' | 'r' | 'u' | 'p' | 'c';

/** One movement as a page shows it (made from the list on demand, see `moveAt`). */
export interface Move {
  /** source letter + source id */
  key: string;
  src: Source;
  id: number;
  date: string;
  /** money in positive, money out negative */
  value: number;
  text: string;
  pm: Method;
  who: string;
  chq: string;
  due: string;
  by: string;
  /** running balance after this movement, over all movements */
  bal: number;
}
export const CASH_TEXT = {
  down: 'دفعة مقدمة ',
  receipt: 'قبض على فاتورة ',
  paidOnReceipt: 'دفعة عند استلام فاتورة مورد ',
  payout: 'سداد للمورد ',
  in: 'قبض من ',
  out: 'صرف: ',
  advance: 'سلفة ',
  salary: 'مرتب ',
} as const;

/** Expense categories in the order of the form's select. */
export const CATS = [
  'مورد',
  'سلف',
  'مرتبات',
  'نقل',
  'كهرباء ومياه',
  'غاز',
  'إيجار',
  'صيانة',
  'أخرى',
] as const;
export const CAT_SUPPLIER = 'مورد';
export const CAT_ADVANCE = 'سلف';
export const CAT_SALARY = 'مرتبات';
export const CAT_OTHER = 'أخرى';

function nameMap(list: Rec[]): Map<number, string> {
  const m = new Map<number, string>();
  for (const r of list) if (r && typeof r.id === 'number') m.set(r.id, str(r.name));
  return m;
}

const idOf = (v: unknown): number | null => {
  const n = typeof v === 'number' ? v : typeof v === 'string' && v.trim() ? Number(v) : NaN;
  return Number.isFinite(n) ? n : null;
};

const noteTail = (note: unknown): string[] => {
  const n = str(note).trim();
  return n ? [' - ', n] : [];
};

/** The text of a cash-book row as the list shows it, in parts (joined, they are the text). */
export function cashRowText(
  r: Rec,
  names: { cust: Map<number, string>; supp: Map<number, string>; emp: Map<number, string> },
): string[] {
  if (r.kind === 'in') {
    const cid = idOf(r.custId);
    const who = (cid !== null ? names.cust.get(cid) : undefined) ?? str(r.from);
    return [CASH_TEXT.in, who, ...noteTail(r.note)];
  }
  const cat = str(r.cat);
  let body: string[];
  if (cat === CAT_SUPPLIER) {
    const sid = idOf(r.suppId);
    body = [CASH_TEXT.payout, (sid !== null ? names.supp.get(sid) : undefined) ?? ''];
  } else {
    const eid = idOf(r.empId);
    const prefix =
      cat === CAT_ADVANCE ? CASH_TEXT.advance : cat === CAT_SALARY && eid !== null ? CASH_TEXT.salary : '';
    // a row without a category counts as "other", as the income statement reads it
    body = [prefix, eid !== null ? (names.emp.get(eid) ?? '') : cat || CAT_OTHER];
  }
  return [CASH_TEXT.out, ...body, ...noteTail(r.note)];
}

/**
 * An amount as the list shows it (`fmtNum`), with blanks for the thousands separators: "1 200.5".
 * Whole amounts below a million, most of a long list, skip the general formatter.
 */
export function spacedAmount(abs: number): string {
  if (Number.isInteger(abs) && abs >= 0 && abs < 1e6)
    return abs < 1000
      ? String(abs)
      : String(Math.floor(abs / 1000)) + ' ' + String(abs % 1000).padStart(3, '0');
  return fmtNum(abs).replace(/,/g, ' ');
}

/** What the texts of one build read: names by id and invoice numbers, made once per build. */
interface Names {
  doc: Doc;
  cust: Map<number, string>;
  supp: Map<number, string>;
  emp: Map<number, string>;
  /** invoice numbers by id, made at the first receipt text (most builds show a page of them at most) */
  invNo: Map<number, string> | null;
  /** searchForm of text parts, each distinct part worked out once per build (names and labels repeat) */
  form: Map<string, string>;
}

/** Every movement, oldest first, as columns: entry i of each array belongs to movement i. */
export interface MoveList {
  readonly length: number;
  readonly src: Source[];
  readonly rec: Rec[];
  readonly date: string[];
  /** money in positive, money out negative */
  readonly value: Float64Array;
  /** running balance after the movement */
  readonly bal: Float64Array;
  readonly pm: Method[];
  readonly who: string[];
  /** search texts (text, date, amount and spaced amount, normalised), each made at most once */
  readonly hay: (string | undefined)[];
  /** movements made for pages, kept so that a row drawn again is the same object */
  readonly made: (Move | undefined)[];
  readonly names: Names;
}

const VALID_PM = new Set<string>(METHODS.map((m) => m.pm));
const methodOf = (v: unknown): Method =>
  v === undefined || v === '' ? '' : typeof v === 'string' && VALID_PM.has(v) ? (v as Method) : '';
const textOf = (v: unknown): string => (typeof v === 'string' ? v : '');

const nameOf = (names: Map<number, string>, v: unknown): string => {
  const id = idOf(v);
  return (id !== null ? names.get(id) : undefined) ?? '';
};

/** The text of a movement in parts: labels, names, numbers and notes apart. */
function partsOf(src: Source, r: Rec, n: Names): string[] {
  switch (src) {
    case 'd':
      return [CASH_TEXT.down, invTabName(n.doc, r), ' ' + str(r.no)];
    case 'r': {
      const inv = idOf(r.invId);
      if (!n.invNo) {
        n.invNo = new Map();
        for (const x of coll(n.doc, 'invoices'))
          if (x && typeof x.id === 'number') n.invNo.set(x.id, str(x.no));
      }
      return [CASH_TEXT.receipt, (inv !== null && n.invNo.get(inv)) || ''];
    }
    case 'u':
      return [CASH_TEXT.paidOnReceipt, nameOf(n.supp, r.suppId)];
    case 'p':
      return [CASH_TEXT.payout, nameOf(n.supp, r.suppId)];
    case 'c':
      return cashRowText(r, n);
  }
}

/** Movement i of the list, as a page shows it; made once. */
export function moveAt(list: MoveList, i: number): Move {
  const had = list.made[i];
  if (had) return had;
  const r = list.rec[i];
  const m: Move = {
    key: list.src[i] + r.id,
    src: list.src[i],
    id: r.id,
    date: list.date[i],
    value: list.value[i],
    text: partsOf(list.src[i], r, list.names).join(''),
    pm: list.pm[i],
    who: list.who[i],
    chq: textOf(r.chq),
    due: textOf(r.due),
    by: str(r.by),
    bal: list.bal[i],
  };
  list.made[i] = m;
  return m;
}

/**
 * The search text of movement i, made once. Joined rather than added up piece by piece: a joined text
 * is one flat string, which each later `includes` reads as it is.
 */
function hayAt(list: MoveList, i: number): string {
  const had = list.hay[i];
  if (had !== undefined) return had;
  const form = list.names.form;
  const out = partsOf(list.src[i], list.rec[i], list.names);
  for (let k = 0; k < out.length; k++) {
    const p = out[k];
    let f = form.get(p);
    if (f === undefined) {
      f = searchForm(p);
      form.set(p, f);
    }
    out[k] = f;
  }
  const abs = Math.abs(list.value[i]);
  out.push(' ', list.date[i], ' ', String(abs), ' ', spacedAmount(abs));
  const t = out.join('');
  list.hay[i] = t;
  return t;
}

/**
 * Makes the search texts of `count` movements from index `from` ahead of the first search (the
 * screen calls it in slices while idle); the index to go on from, `list.length` when done.
 */
export function warmSearch(list: MoveList, from: number, count: number): number {
  const end = Math.min(list.length, from + count);
  for (let i = from; i < end; i++) hayAt(list, i);
  return end;
}

const DEPS = [
  'invoices',
  'receipts',
  'purchases',
  'payouts',
  'cashbook',
  'customers',
  'suppliers',
  'employees',
  'stn',
];
let last: { deps: unknown[]; list: MoveList } | null = null;

/** Sorts `order[from..to)` by id, keeping the order of equal ids (the movements of one day). */
function byId(order: Int32Array, ids: Float64Array, from: number, to: number): void {
  if (to - from > 32) {
    order.subarray(from, to).sort((a, b) => ids[a] - ids[b]);
    return;
  }
  for (let j = from + 1; j < to; j++) {
    const x = order[j];
    let k = j - 1;
    while (k >= from && ids[order[k]] > ids[x]) {
      order[k + 1] = order[k];
      k--;
    }
    order[k + 1] = x;
  }
}

/**
 * Every money movement, oldest first (date as text, then source id), with running balances. The
 * order is a counting sort over the distinct days (a few thousand) and ids within a day, rather
 * than ~70,000 movements compared pairwise.
 */
export function cashMoves(doc: Doc): MoveList {
  const deps = DEPS.map((k) => doc[k]);
  if (last && last.deps.every((d, i) => d === deps[i])) return last.list;
  const names: Names = {
    doc,
    cust: nameMap(coll(doc, 'customers')),
    supp: nameMap(coll(doc, 'suppliers')),
    emp: nameMap(coll(doc, 'employees')),
    invNo: null,
    form: new Map(),
  };
  // the movements in the collections' order
  const recs: Rec[] = [];
  const srcs: Source[] = [];
  const vals: number[] = [];
  const add = (src: Source, r: Rec, value: number) => {
    recs.push(r);
    srcs.push(src);
    vals.push(value);
  };
  for (const inv of coll(doc, 'invoices')) {
    if (!inv || typeof inv.id !== 'number') continue;
    const down = num(inv.down);
    if (down > 0) add('d', inv, down);
  }
  for (const r of coll(doc, 'receipts')) if (r && typeof r.id === 'number') add('r', r, num(r.amount));
  for (const p of coll(doc, 'purchases')) {
    if (!p || typeof p.id !== 'number') continue;
    const paid = num(p.paid);
    if (paid > 0) add('u', p, -paid);
  }
  for (const p of coll(doc, 'payouts')) if (p && typeof p.id === 'number') add('p', p, -num(p.amount));
  for (const c of coll(doc, 'cashbook')) {
    if (!c || typeof c.id !== 'number') continue;
    const a = num(c.amount);
    add('c', c, c.kind === 'in' ? a : -a);
  }
  const n = recs.length;
  // the days: each movement's day number, and how many movements each day has
  const dayNo = new Int32Array(n);
  const ids = new Float64Array(n);
  const dayTexts: string[] = [];
  const dayOf = new Map<string, number>();
  for (let i = 0; i < n; i++) {
    const r = recs[i];
    const d = typeof r.date === 'string' ? r.date : str(r.date);
    let k = dayOf.get(d);
    if (k === undefined) {
      k = dayTexts.length;
      dayOf.set(d, k);
      dayTexts.push(d);
    }
    dayNo[i] = k;
    ids[i] = r.id;
  }
  const days = dayTexts.length;
  const count = new Int32Array(days);
  for (let i = 0; i < n; i++) count[dayNo[i]]++;
  // each day's first place, days in text order (`<`, as the default sort compares)
  const inOrder = Array.from({ length: days }, (_, k) => k).sort((a, b) =>
    dayTexts[a] < dayTexts[b] ? -1 : dayTexts[a] > dayTexts[b] ? 1 : 0,
  );
  const place = new Int32Array(days);
  let at = 0;
  for (const k of inOrder) {
    place[k] = at;
    at += count[k];
  }
  const order = new Int32Array(n);
  for (let i = 0; i < n; i++) order[place[dayNo[i]]++] = i;
  for (const k of inOrder) byId(order, ids, place[k] - count[k], place[k]);
  // the columns in that order, with the running balance
  const list: MoveList = {
    length: n,
    src: new Array<Source>(n),
    rec: new Array<Rec>(n),
    date: new Array<string>(n),
    value: new Float64Array(n),
    bal: new Float64Array(n),
    pm: new Array<Method>(n),
    who: new Array<string>(n),
    hay: new Array<string | undefined>(n),
    made: new Array<Move | undefined>(n),
    names,
  };
  let bal = 0;
  for (let j = 0; j < n; j++) {
    const i = order[j];
    const r = recs[i];
    list.src[j] = srcs[i];
    list.rec[j] = r;
    list.date[j] = dayTexts[dayNo[i]];
    list.value[j] = vals[i];
    bal += vals[i];
    list.bal[j] = bal;
    list.pm[j] = methodOf(r.pm);
    list.who[j] = textOf(r.who);
  }
  last = { deps, list };
  return list;
}

// ---- the box now ----

export type ByMethod = Record<Method, number>;

const zeroMethods = (): ByMethod => ({ '': 0, voda: 0, insta: 0, cheque: 0 });

export interface Box {
  total: number;
  byMethod: ByMethod;
  /** one row per handler of the list, in its order */
  handlers: { name: string; total: number; byMethod: ByMethod }[];
}

/** The box's balance now, by method and by handler; movements of no listed handler count only in the totals. */
export function cashBox(list: MoveList, whos: string[]): Box {
  const byMethod = zeroMethods();
  const per = new Map<string, ByMethod>(whos.map((w) => [w, zeroMethods()]));
  let total = 0;
  for (let i = 0; i < list.length; i++) {
    const v = list.value[i];
    const pm = list.pm[i];
    total += v;
    byMethod[pm] += v;
    const who = list.who[i];
    const h = who ? per.get(who) : undefined;
    if (h) h[pm] += v;
  }
  return {
    total,
    byMethod,
    handlers: whos.map((name) => {
      const b = per.get(name)!;
      return { name, byMethod: b, total: METHODS.reduce((s, x) => s + b[x.pm], 0) };
    }),
  };
}

// ---- filters ----

export interface CashFilter {
  q: string;
  /** 'all' or a method ('' is cash) */
  pm: Method | 'all';
  from: string;
  to: string;
  /** '' for every handler */
  who: string;
}

export const NO_CASH_FILTER: CashFilter = { q: '', pm: 'all', from: '', to: '', who: '' };

export interface CashView {
  /** the matching movements (indexes into the list), newest first */
  rows: number[];
  /** sum of every movement dated before `from` (0 without it), whatever the other filters */
  before: number;
  received: number;
  paid: number;
  /** the list and the filter this view answers */
  list: MoveList;
  filter: CashFilter;
}

/** The query as matched: normalised, commas dropped, blanks at the ends dropped. */
export function queryForm(q: string): string {
  return searchForm(q)
    .replace(/[,\u066c]/g, '')
    .trim();
}

const sameBounds = (a: CashFilter, b: CashFilter) =>
  a.pm === b.pm && a.from === b.from && a.to === b.to && a.who === b.who;

/**
 * The movements that pass every filter, newest first, with the period figures. Given the previous
 * view of the same list, a query that holds the previous one (the user typed on) looks only through
 * the previous matches: whatever holds the longer text holds the shorter.
 */
export function filterMoves(list: MoveList, f: CashFilter, prev?: CashView): CashView {
  const q = queryForm(f.q);
  const rows: number[] = [];
  let received = 0;
  let paid = 0;
  const take = (i: number) => {
    rows.push(i);
    const v = list.value[i];
    if (v > 0) received += v;
    else paid -= v;
  };
  if (prev && prev.list === list && sameBounds(prev.filter, f)) {
    const pq = queryForm(prev.filter.q);
    if (pq === q) return prev;
    if (q.includes(pq)) {
      for (const i of prev.rows) if (hayAt(list, i).includes(q)) take(i);
      return { rows, before: prev.before, received, paid, list, filter: f };
    }
  }
  let before = 0;
  for (let i = list.length - 1; i >= 0; i--) {
    const date = list.date[i];
    if (f.from && date < f.from) {
      before += list.value[i];
      continue;
    }
    if (f.to && date > f.to) continue;
    if (f.pm !== 'all' && list.pm[i] !== f.pm) continue;
    if (f.who && list.who[i] !== f.who) continue;
    if (q && !hayAt(list, i).includes(q)) continue;
    take(i);
  }
  return { rows, before, received, paid, list, filter: f };
}

// ---- cash-book rows: the entry form ----

export type Kind = 'in' | 'out';

/** The entry form's values. `cust` is a customer id, 'other' or '' (none chosen). */
export interface CashForm {
  kind: Kind;
  amount: string;
  date: string;
  note: string;
  pay: Pay;
  cust: number | 'other' | '';
  from: string;
  cat: string;
  supp: number | '';
  emp: number | '';
}

/**
 * Whether the form shows the employee select: an advance or salary, and someone to choose (an
 * active employee, or the one the edited row names).
 */
export function showsEmployee(f: CashForm, hasEmployees: boolean): boolean {
  return f.kind === 'out' && (f.cat === CAT_ADVANCE || f.cat === CAT_SALARY) && hasEmployees;
}

/** The amount when the form may be saved, else null. */
export function formAmount(f: CashForm, hasEmployees: boolean): number | null {
  const amount = readNumber(f.amount);
  if (amount === null || !(amount > 0) || !f.pay.who) return null;
  if (f.kind === 'in') {
    if (f.cust === '' || (f.cust === 'other' && !f.from.trim())) return null;
  } else {
    if (!CATS.includes(f.cat as (typeof CATS)[number])) return null;
    if (f.cat === CAT_SUPPLIER && f.supp === '') return null;
    if (showsEmployee(f, hasEmployees) && f.emp === '') return null;
  }
  return amount;
}

/** The fields the form writes; an edit drops these from the old row before writing the form's values. */
export const FORM_FIELDS = ['pm', 'chq', 'due', 'who', 'custId', 'from', 'cat', 'suppId', 'empId'] as const;

function formFields(f: CashForm, amount: number, hasEmployees: boolean): Record<string, unknown> {
  const out: Record<string, unknown> = {
    date: f.date,
    kind: f.kind,
    amount,
    note: f.note.trim(),
    ...payFields(f.pay),
  };
  if (f.kind === 'in') {
    if (f.cust === 'other') out.from = f.from.trim();
    else out.custId = f.cust;
  } else {
    out.cat = f.cat;
    if (f.cat === CAT_SUPPLIER) out.suppId = f.supp;
    if (showsEmployee(f, hasEmployees)) out.empId = f.emp;
  }
  return out;
}

/**
 * The edited row: the old row without the form's own fields, then the form's values. What the form
 * does not show stays: attribution (`by`, `eby`) and keys it does not know; the payroll's `sal` and
 * `planId` only while the category is unchanged (a salary re-booked as transport settles no salary).
 */
export function editedRow(old: Rec, fields: Record<string, unknown>): Rec {
  const base: Rec = { ...old };
  for (const k of FORM_FIELDS) delete base[k];
  // an out row without a category is "other" (the form opens it so)
  const oldCat = str(old.cat) || (old.kind === 'out' ? CAT_OTHER : '');
  if (oldCat !== str(fields.cat)) {
    delete base.sal;
    delete base.planId;
  }
  return { ...base, ...fields, id: old.id };
}

/**
 * Saving the form: a new row (id from the counter), or the edit of row `editId`. Null when the form
 * may not be saved (an amount not above 0 never makes a record).
 */
export function saveCash(f: CashForm, hasEmployees: boolean, editId?: number): Edit | null {
  const amount = formAmount(f, hasEmployees);
  if (amount === null) return null;
  const fields = formFields(f, amount, hasEmployees);
  if (editId === undefined)
    return (doc) => {
      const { id, next } = takeId(doc);
      return { ...doc, cashbook: [...coll(doc, 'cashbook'), { id, ...fields }], next };
    };
  return (doc) => {
    const list = coll(doc, 'cashbook');
    const i = list.findIndex((r) => r && r.id === editId);
    if (i < 0) return doc;
    const cashbook = list.slice();
    // a row of a customer who was deleted keeps the name it stores, the only name the list has for it
    const lost =
      typeof f.cust === 'number' &&
      f.from.trim() !== '' &&
      !coll(doc, 'customers').some((c) => c && c.id === f.cust);
    cashbook[i] = editedRow(list[i], lost ? { ...fields, from: f.from.trim() } : fields);
    return { ...doc, cashbook };
  };
}

/** Deletes a cash-book row. */
export function deleteCash(id: number): Edit {
  return (doc) => {
    const list = coll(doc, 'cashbook');
    return list.some((r) => r && r.id === id)
      ? { ...doc, cashbook: list.filter((r) => !r || r.id !== id) }
      : doc;
  };
}

/** The handler a form opens with: the row's when the list shows it, else the first shown name. */
export function formWho(whos: string[], rowWho: string): string {
  return rowWho && whos.includes(rowWho) ? rowWho : (whos[0] ?? '');
}

/** The form opened on a row (or a new form of the kind, dated `today`). */
export function formOf(kind: Kind, whos: string[], today: string, r?: Rec): CashForm {
  const pay = readPay(r);
  pay.who = formWho(whos, pay.who);
  if (!r)
    return {
      kind,
      amount: '',
      date: today,
      note: '',
      pay,
      cust: '',
      from: '',
      cat: CAT_SUPPLIER,
      supp: '',
      emp: '',
    };
  const cid = idOf(r.custId);
  const sid = idOf(r.suppId);
  const eid = idOf(r.empId);
  const cat = str(r.cat);
  return {
    kind,
    amount: String(num(r.amount)),
    date: str(r.date) || today,
    note: str(r.note),
    pay,
    cust: kind === 'in' ? (cid !== null ? cid : 'other') : '',
    from: str(r.from),
    cat: CATS.includes(cat as (typeof CATS)[number]) ? cat : CAT_OTHER,
    supp: sid ?? '',
    emp: eid ?? '',
  };
}
