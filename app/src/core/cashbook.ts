// The cash box: every money movement of the document in one list with a running balance, the box's
// balance now by payment method and by cash handler, the list's filters, and the free cash-book rows
// (`cashbook`: money in or out that is no invoice, receipt, purchase or payout) with their form rules.
//
// Nothing here is stored: the list is derived from the money records. It is built once per change of
// the collections it reads (the last build is kept), with each movement's search text normalised at
// build time, so a keystroke in the search box costs one pass of `includes` over the list.
import { coll, takeId, type Doc, type Edit, type Rec } from './doc';
import { invTabName } from './invlist';
import { fmtNum } from './money';
import { METHODS, payFields, readPay, type Method, type Pay } from './payment';
import { num, readNumber, searchForm, str } from './read';

/** Source of a movement: invoice down payment, receipt, purchase paid on receipt, payout, cash-book row. */
export type Source = 'd' | 'r' | 'u' | 'p' | 'c';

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
  /** the text in parts, as built (names, numbers and notes apart) */
  parts: string[];
  /** the search text (text, date, amount and formatted amount, normalised): made at the first search */
  hay?: string;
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

/** searchForm of text parts, each distinct part worked out once per list (names and labels repeat). */
let partForm = new Map<string, string>();

/** The search text of a movement, made once. */
function hayOf(m: Move): string {
  if (m.hay !== undefined) return m.hay;
  let t = '';
  for (const p of m.parts) {
    let f = partForm.get(p);
    if (f === undefined) {
      f = searchForm(p);
      partForm.set(p, f);
    }
    t += f;
  }
  const abs = Math.abs(m.value);
  m.hay = t + ' ' + m.date + ' ' + String(abs) + ' ' + spacedAmount(abs);
  return m.hay;
}

/**
 * Makes the search texts of `count` movements from index `from` ahead of the first search (the
 * screen calls it in slices while idle); the index to go on from, `moves.length` when done.
 */
export function warmSearch(moves: Move[], from: number, count: number): number {
  const end = Math.min(moves.length, from + count);
  for (let i = from; i < end; i++) hayOf(moves[i]);
  return end;
}

function move(src: Source, r: Rec, value: number, parts: string[]): Move {
  const text = parts.join('');
  const p = readPay(r);
  const date = str(r.date);
  return {
    key: src + r.id,
    src,
    id: r.id,
    date,
    value,
    text,
    pm: p.pm,
    who: p.who,
    chq: p.chq,
    due: p.due,
    by: str(r.by),
    bal: 0,
    parts,
  };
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
let last: { deps: unknown[]; moves: Move[] } | null = null;

/** Every money movement, oldest first (date as text, then source id), each with its running balance. */
export function cashMoves(doc: Doc): Move[] {
  const deps = DEPS.map((k) => doc[k]);
  if (last && last.deps.every((d, i) => d === deps[i])) return last.moves;
  const names = {
    cust: nameMap(coll(doc, 'customers')),
    supp: nameMap(coll(doc, 'suppliers')),
    emp: nameMap(coll(doc, 'employees')),
  };
  partForm = new Map();
  const invs = coll(doc, 'invoices');
  const invNo = new Map<number, string>();
  const out: Move[] = [];
  for (const inv of invs) {
    if (!inv || typeof inv.id !== 'number') continue;
    invNo.set(inv.id, str(inv.no));
    const down = num(inv.down);
    if (down > 0) out.push(move('d', inv, down, [CASH_TEXT.down, invTabName(doc, inv), ' ' + str(inv.no)]));
  }
  for (const r of coll(doc, 'receipts')) {
    if (!r || typeof r.id !== 'number') continue;
    const inv = idOf(r.invId);
    out.push(move('r', r, num(r.amount), [CASH_TEXT.receipt, (inv !== null && invNo.get(inv)) || '']));
  }
  const suppName = (v: unknown) => {
    const id = idOf(v);
    return (id !== null ? names.supp.get(id) : undefined) ?? '';
  };
  for (const p of coll(doc, 'purchases')) {
    if (!p || typeof p.id !== 'number') continue;
    const paid = num(p.paid);
    if (paid > 0) out.push(move('u', p, -paid, [CASH_TEXT.paidOnReceipt, suppName(p.suppId)]));
  }
  for (const p of coll(doc, 'payouts')) {
    if (!p || typeof p.id !== 'number') continue;
    out.push(move('p', p, -num(p.amount), [CASH_TEXT.payout, suppName(p.suppId)]));
  }
  for (const c of coll(doc, 'cashbook')) {
    if (!c || typeof c.id !== 'number') continue;
    const a = num(c.amount);
    out.push(move('c', c, c.kind === 'in' ? a : -a, cashRowText(c, names)));
  }
  out.sort((a, b) => (a.date < b.date ? -1 : a.date > b.date ? 1 : a.id - b.id));
  let bal = 0;
  for (const m of out) {
    bal += m.value;
    m.bal = bal;
  }
  last = { deps, moves: out };
  return out;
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
export function cashBox(moves: Move[], whos: string[]): Box {
  const byMethod = zeroMethods();
  const per = new Map<string, ByMethod>(whos.map((w) => [w, zeroMethods()]));
  let total = 0;
  for (const m of moves) {
    total += m.value;
    byMethod[m.pm] += m.value;
    const h = m.who ? per.get(m.who) : undefined;
    if (h) h[m.pm] += m.value;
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
  /** the matching movements, newest first */
  rows: Move[];
  /** sum of every movement dated before `from` (0 without it), whatever the other filters */
  before: number;
  received: number;
  paid: number;
}

/** The query as matched: normalised, commas dropped, blanks at the ends dropped. */
export function queryForm(q: string): string {
  return searchForm(q)
    .replace(/[,\u066c]/g, '')
    .trim();
}

/** The movements that pass every filter, newest first, with the period figures. */
export function filterMoves(moves: Move[], f: CashFilter): CashView {
  const q = queryForm(f.q);
  const rows: Move[] = [];
  let before = 0;
  let received = 0;
  let paid = 0;
  for (let i = moves.length - 1; i >= 0; i--) {
    const m = moves[i];
    if (f.from && m.date < f.from) before += m.value;
    if (f.from && m.date < f.from) continue;
    if (f.to && m.date > f.to) continue;
    if (f.pm !== 'all' && m.pm !== f.pm) continue;
    if (f.who && m.who !== f.who) continue;
    if (q && !hayOf(m).includes(q)) continue;
    rows.push(m);
    if (m.value > 0) received += m.value;
    else paid -= m.value;
  }
  return { rows, before, received, paid };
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

/** Active employees (without `off`), for the employee select. */
export function activeEmployees(doc: Doc): Rec[] {
  return coll(doc, 'employees').filter((e) => e && typeof e.id === 'number' && !e.off);
}

/** Whether the form shows the employee select: an advance or salary, and some active employee. */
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
    cashbook[i] = editedRow(list[i], fields);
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
