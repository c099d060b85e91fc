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
  /** the sum of every movement by handler ('' for none) and method (in METHODS order): the box */
  readonly sums: Map<string, Float64Array>;
}

/** An empty list of `n` movements, its columns to be filled in date order. */
function emptyMoves(n: number, names: Names, sums: Map<string, Float64Array>): MoveList {
  return {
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
    sums,
  };
}

const VALID_PM = new Set<string>(METHODS.map((m) => m.pm));
const PM_SLOT = new Map<string, number>(METHODS.map((m, k) => [m.pm, k]));

/** Adds a movement's value to the sums of its handler and method. */
function addSum(sums: Map<string, Float64Array>, who: string, pm: Method, v: number): void {
  let s = sums.get(who);
  if (!s) sums.set(who, (s = new Float64Array(METHODS.length)));
  s[PM_SLOT.get(pm)!] += v;
}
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
/** The money collections in the list's order of sources (movements of one day and id follow it). */
const SOURCES: [string, Source][] = [
  ['invoices', 'd'],
  ['receipts', 'r'],
  ['purchases', 'u'],
  ['payouts', 'p'],
  ['cashbook', 'c'],
];
const RANK: Record<Source, number> = { d: 0, r: 1, u: 2, p: 3, c: 4 };

const depsOf = (doc: Doc) => DEPS.map((k) => doc[k]);
const sameDeps = (a: unknown[], b: unknown[]) => a.every((d, i) => d === b[i]);

/** The list's value of a record of a source: null when the record makes no movement. */
function valueOf(src: Source, r: Rec): number | null {
  if (!r || typeof r.id !== 'number') return null;
  switch (src) {
    case 'd': {
      const down = num(r.down);
      return down > 0 ? down : null;
    }
    case 'r':
      return num(r.amount);
    case 'u': {
      const paid = num(r.paid);
      return paid > 0 ? -paid : null;
    }
    case 'p':
      return -num(r.amount);
    case 'c': {
      const a = num(r.amount);
      return r.kind === 'in' ? a : -a;
    }
  }
}

const dayText = (r: Rec): string => (typeof r.date === 'string' ? r.date : str(r.date));

function namesOf(doc: Doc): Names {
  return {
    doc,
    cust: nameMap(coll(doc, 'customers')),
    supp: nameMap(coll(doc, 'suppliers')),
    emp: nameMap(coll(doc, 'employees')),
    invNo: null,
    form: new Map(),
  };
}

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

/** Stops a long pass every this many steps, so that a build can be resumed in slices. */
const STRIDE = 1024;

/**
 * The build of the whole list, as steps: each `yield` is a place where the build may pause (after
 * about STRIDE records of work) and go on later. Every money movement, oldest first (date as text,
 * then id, then source), with running balances. The order is a counting sort over the distinct days
 * (a few thousand) and ids within a day, rather than ~70,000 movements compared pairwise.
 */
function* buildSteps(doc: Doc): Generator<void, MoveList, void> {
  const names = namesOf(doc);
  // the movements in the collections' order
  const recs: Rec[] = [];
  const srcs: Source[] = [];
  const vals: number[] = [];
  let tick = 0;
  for (const [key, src] of SOURCES)
    for (const r of coll(doc, key)) {
      const v = valueOf(src, r);
      if (v !== null) {
        recs.push(r);
        srcs.push(src);
        vals.push(v);
      }
      if (++tick % STRIDE === 0) yield;
    }
  // invoice numbers by id, for the receipts' texts
  const invNo = new Map<number, string>();
  for (const x of coll(doc, 'invoices')) {
    if (x && typeof x.id === 'number') invNo.set(x.id, str(x.no));
    if (++tick % STRIDE === 0) yield;
  }
  names.invNo = invNo;
  const n = recs.length;
  // the days: each movement's day number, and how many movements each day has
  const dayNo = new Int32Array(n);
  const ids = new Float64Array(n);
  const dayTexts: string[] = [];
  const dayOf = new Map<string, number>();
  for (let i = 0; i < n; i++) {
    const r = recs[i];
    const d = dayText(r);
    let k = dayOf.get(d);
    if (k === undefined) {
      k = dayTexts.length;
      dayOf.set(d, k);
      dayTexts.push(d);
    }
    dayNo[i] = k;
    ids[i] = r.id;
    if (i % STRIDE === STRIDE - 1) yield;
  }
  const days = dayTexts.length;
  const count = new Int32Array(days);
  for (let i = 0; i < n; i++) count[dayNo[i]]++;
  // each day's first place, days in text order (`<`, as the default sort compares)
  const inOrder = Array.from({ length: days }, (_, k) => k).sort((a, b) =>
    dayTexts[a] < dayTexts[b] ? -1 : dayTexts[a] > dayTexts[b] ? 1 : 0,
  );
  yield;
  const place = new Int32Array(days);
  let at = 0;
  for (const k of inOrder) {
    place[k] = at;
    at += count[k];
  }
  const order = new Int32Array(n);
  for (let i = 0; i < n; i++) order[place[dayNo[i]]++] = i;
  yield;
  let sorted = 0;
  for (const k of inOrder) {
    byId(order, ids, place[k] - count[k], place[k]);
    sorted += count[k];
    if (sorted >= STRIDE) {
      sorted = 0;
      yield;
    }
  }
  // the columns in that order, with the running balance
  const list = emptyMoves(n, names, new Map());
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
    addSum(list.sums, list.who[j], list.pm[j], vals[i]);
    if (j % STRIDE === STRIDE - 1) yield;
  }
  return list;
}

/** The whole list built at once, without the kept one (tests compare a patched list with it). */
export function buildMoves(doc: Doc): MoveList {
  const steps = buildSteps(doc);
  for (;;) {
    const r = steps.next();
    if (r.done) return r.value;
  }
}

// ---- patching the list after a small change ----

/** Past this many changed records, the list is built anew rather than patched. */
const PATCH_LIMIT = 2000;

/**
 * The records of `before` that `after` no longer holds and those it holds anew, by identity (an
 * edit keeps every record it does not change as the same object); null past `limit` of them.
 */
function listChange(before: Rec[], after: Rec[], limit: number): { gone: Rec[]; come: Rec[] } | null {
  let i = 0;
  const n = Math.min(before.length, after.length);
  while (i < n && before[i] === after[i]) i++;
  let a = before.length;
  let b = after.length;
  while (a > i && b > i && before[a - 1] === after[b - 1]) {
    a--;
    b--;
  }
  if (a - i + (b - i) > limit) return null;
  const was = new Set(before.slice(i, a));
  const now = new Set(after.slice(i, b));
  return {
    gone: before.slice(i, a).filter((r) => !now.has(r)),
    come: after.slice(i, b).filter((r) => !was.has(r)),
  };
}

/** Where a movement of this day, id and source goes: the first place whose movement comes after it. */
function placeOf(list: MoveList, date: string, id: number, rank: number): number {
  let lo = 0;
  let hi = list.length;
  while (lo < hi) {
    const mid = (lo + hi) >> 1;
    const d = list.date[mid];
    const after =
      d > date ||
      (d === date && (list.rec[mid].id > id || (list.rec[mid].id === id && RANK[list.src[mid]] > rank)));
    if (after) hi = mid;
    else lo = mid + 1;
  }
  return lo;
}

/** Whether a map of names holds every name of `old` unchanged (names may only have been added). */
const keepsNames = (old: Map<number, string>, now: Map<number, string>) => {
  for (const [id, name] of old) if (now.get(id) !== name) return false;
  return true;
};

/**
 * The list of `doc` made from the list of an earlier document by taking out the movements of the
 * records that changed or went and putting in those of the new and changed records, each at its
 * place; the running balance is summed again from the first place that changed. Texts already made
 * are kept unless a name they show changed. Null when the change is too large to patch (or holds
 * something a patch cannot place, such as an id that is not a finite number): the list is then
 * built anew.
 */
function* patchSteps(
  list: MoveList,
  oldDeps: unknown[],
  doc: Doc,
  deps: unknown[],
): Generator<void, MoveList | null, void> {
  const out: { at: number }[] = [];
  const put: { date: string; id: number; rank: number; src: Source; rec: Rec; value: number }[] = [];
  let budget = PATCH_LIMIT;
  let invChange: { gone: Rec[]; come: Rec[] } | null = null;
  for (const [key, src] of SOURCES) {
    const k = DEPS.indexOf(key);
    if (oldDeps[k] === deps[k]) continue;
    const before = Array.isArray(oldDeps[k]) ? (oldDeps[k] as Rec[]) : [];
    const ch = listChange(before, coll(doc, key), budget);
    if (!ch) return null;
    budget -= ch.gone.length + ch.come.length;
    if (key === 'invoices') invChange = ch;
    const rank = RANK[src];
    for (const r of ch.gone) {
      if (valueOf(src, r) === null) continue;
      // the movement sits just before the place a movement of its own key would go
      let at = placeOf(list, dayText(r), r.id, rank) - 1;
      while (at >= 0 && list.rec[at] !== r && list.date[at] === dayText(r) && list.rec[at].id === r.id) at--;
      if (at < 0 || list.rec[at] !== r) return null;
      out.push({ at });
    }
    for (const r of ch.come) {
      const value = valueOf(src, r);
      if (value === null) continue;
      if (!Number.isFinite(r.id)) return null;
      put.push({ date: dayText(r), id: r.id, rank, src, rec: r, value });
    }
  }
  // the names the texts show
  let names = list.names;
  let keepTexts = true;
  const same = (key: string) => oldDeps[DEPS.indexOf(key)] === deps[DEPS.indexOf(key)];
  if (!same('customers') || !same('suppliers') || !same('employees') || !same('stn')) {
    const fresh = namesOf(doc);
    yield;
    keepTexts =
      same('stn') &&
      keepsNames(names.cust, fresh.cust) &&
      keepsNames(names.supp, fresh.supp) &&
      keepsNames(names.emp, fresh.emp);
    names = { ...fresh, invNo: names.invNo, form: names.form };
  } else names = { ...names, doc };
  // receipts show their invoice's number: a number that changed or went makes those texts again
  let keepReceipts = true;
  if (invChange && names.invNo) {
    const invNo = new Map(names.invNo);
    const now = new Map<number, string>();
    for (const r of invChange.come) if (r && typeof r.id === 'number') now.set(r.id, str(r.no));
    for (const r of invChange.gone)
      if (r && typeof r.id === 'number' && now.get(r.id) !== str(r.no)) {
        keepReceipts = false;
        invNo.delete(r.id);
      }
    for (const [id, no] of now) invNo.set(id, no);
    names = { ...names, invNo };
  }
  // the new columns: the old ones without the places taken out, with the new movements put in
  out.sort((a, b) => a.at - b.at);
  for (let k = 1; k < out.length; k++) if (out[k].at === out[k - 1].at) return null;
  put.sort((a, b) => (a.date < b.date ? -1 : a.date > b.date ? 1 : a.id - b.id || a.rank - b.rank));
  const places = put.map((m) => placeOf(list, m.date, m.id, m.rank));
  // two movements of one source, day and id (a collection holding an id twice) keep the collection's
  // order in a build, which a patch does not know
  const sameKey = (a: number, m: (typeof put)[number]) =>
    a >= 0 && list.date[a] === m.date && list.rec[a].id === m.id && RANK[list.src[a]] === m.rank;
  const taken = new Set(out.map((x) => x.at));
  for (let k = 0; k < put.length; k++) {
    const m = put[k];
    const prev = put[k - 1];
    if (prev && prev.date === m.date && prev.id === m.id && prev.rank === m.rank) return null;
    if (sameKey(places[k] - 1, m) && !taken.has(places[k] - 1)) return null;
  }
  const n = list.length - out.length + put.length;
  const next = emptyMoves(n, names, new Map([...list.sums].map(([who, v]) => [who, v.slice()])));
  for (const { at } of out) addSum(next.sums, list.who[at], list.pm[at], -list.value[at]);
  let first = n;
  let o = 0;
  let p = 0;
  let j = 0;
  const keep = (i: number) => {
    const src = list.src[i];
    next.src[j] = src;
    next.rec[j] = list.rec[i];
    next.date[j] = list.date[i];
    next.value[j] = list.value[i];
    next.pm[j] = list.pm[i];
    next.who[j] = list.who[i];
    if (keepTexts && (keepReceipts || src !== 'r')) {
      next.hay[j] = list.hay[i];
      // a made movement shows its running balance: kept only before the first change
      if (j < first) next.made[j] = list.made[i];
    }
    j++;
  };
  for (let i = 0; i <= list.length; i++) {
    while (p < put.length && places[p] === i) {
      const m = put[p++];
      if (j < first) first = j;
      next.src[j] = m.src;
      next.rec[j] = m.rec;
      next.date[j] = m.date;
      next.value[j] = m.value;
      next.pm[j] = methodOf(m.rec.pm);
      next.who[j] = textOf(m.rec.who);
      addSum(next.sums, next.who[j], next.pm[j], m.value);
      j++;
    }
    if (i === list.length) break;
    if (i % STRIDE === STRIDE - 1) yield;
    if (o < out.length && out[o].at === i) {
      o++;
      if (j < first) first = j;
      continue;
    }
    keep(i);
  }
  // before the first change the places are the old ones, and so are the balances
  if (first > 0) next.bal.set(list.bal.subarray(0, first));
  let bal = first > 0 ? next.bal[first - 1] : 0;
  for (let i = first; i < n; i++) {
    bal += next.value[i];
    next.bal[i] = bal;
    if (i % (STRIDE * 8) === STRIDE * 8 - 1) yield;
  }
  return next;
}

/** The list of `doc` patched from the last one in steps, or built anew when the change is too large. */
function* changeSteps(prev: { deps: unknown[]; list: MoveList }, doc: Doc, deps: unknown[]) {
  const patched = yield* patchSteps(prev.list, prev.deps, doc, deps);
  return patched ?? (yield* buildSteps(doc));
}

let last: { deps: unknown[]; list: MoveList } | null = null;
let pending: { deps: unknown[]; steps: Generator<void, MoveList, void> } | null = null;

/**
 * Brings the list of `doc` forward until it is ready or `due()` says to stop (asked between steps of
 * about STRIDE records): true when ready. The list of the last document is kept; a small change
 * patches it (copying the kept columns, itself in steps on a large list), a large one (or the first
 * list) is built anew; a later call resumes the steps where they stopped.
 * The screen calls this in slices while the page is idle, after every change of the document, so
 * that opening the cash tab finds the list made.
 */
export function prepareMoves(doc: Doc, due: () => boolean): boolean {
  const deps = depsOf(doc);
  if (last && sameDeps(last.deps, deps)) return true;
  if (!pending || !sameDeps(pending.deps, deps))
    pending = { deps, steps: last ? changeSteps(last, doc, deps) : buildSteps(doc) };
  for (;;) {
    const r = pending.steps.next();
    if (r.done) {
      last = { deps, list: r.value };
      pending = null;
      return true;
    }
    if (due()) return false;
  }
}

/**
 * Every money movement, oldest first (date as text, then source id), with running balances: the
 * kept list while the collections it reads are unchanged, else made now (patched, or the build
 * finished where the idle slices left it).
 */
export function cashMoves(doc: Doc): MoveList {
  prepareMoves(doc, () => false);
  return last!.list;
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
  for (const sums of list.sums.values()) METHODS.forEach((m, k) => (byMethod[m.pm] += sums[k]));
  return {
    total: METHODS.reduce((s, m) => s + byMethod[m.pm], 0),
    byMethod,
    handlers: whos.map((name) => {
      const b = zeroMethods();
      const sums = name ? list.sums.get(name) : undefined;
      if (sums) METHODS.forEach((m, k) => (b[m.pm] = sums[k]));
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

const unfiltered = new WeakMap<MoveList, CashView>();

/**
 * The movements that pass every filter, newest first, with the period figures. Given the previous
 * view of the same list, a query that holds the previous one (the user typed on) looks only through
 * the previous matches: whatever holds the longer text holds the shorter.
 */
export function filterMoves(list: MoveList, f: CashFilter, prev?: CashView): CashView {
  const q = queryForm(f.q);
  // the view without filters, the one the tab opens on, is made once per list
  const plain = !q && f.pm === 'all' && !f.from && !f.to && !f.who;
  if (plain) {
    const had = unfiltered.get(list);
    if (had) return had;
  }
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
  const view = { rows, before, received, paid, list, filter: f };
  if (plain) unfiltered.set(list, view);
  return view;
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
