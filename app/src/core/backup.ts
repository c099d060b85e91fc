// Backup copies of the whole document: recognising one, merging one into the document (adding what
// is missing, never deleting or changing a record but for a missing phone), and the invoice table as
// CSV text. Section delete lives in sections.ts beside it.
//
// Merge in one pass per collection with keyed maps, so two documents of 40,000 invoices each merge
// in well under a second. Records of the copy take new ids from the document's counter; every
// reference the copy's records carry (customer, supplier, invoice, employee, plan, return, category)
// is mapped to the id its record has in the result, or the record is dropped when what it points to
// did not come along.
import { inLang, texts, type Lang } from './lang';
import { coll, loadDoc, type Doc, type Rec } from './doc';
import { invoiceTotals, receiptSums, paidOn } from './invoice';
import { fmtPlainNum, round2, roundPound } from './money';
import { nameForm, num, str } from './read';

// ---- Recognising a copy ----

/**
 * The document held by a backup text, or null. The text is trimmed and parsed; a wrapper
 * { "kind": "kest-backup", "data": ... } or { "app": ... } gives its member. Only an object with the
 * lists `invoices` and `customers` is a copy (the host's state file and day copies are such objects).
 */
export function readCopy(text: string): Doc | null {
  let v: unknown;
  try {
    v = JSON.parse(text.trim());
  } catch {
    return null;
  }
  const o = (x: unknown): Record<string, unknown> | null =>
    x && typeof x === 'object' && !Array.isArray(x) ? (x as Record<string, unknown>) : null;
  const top = o(v);
  if (!top) return null;
  const d = top.kind === 'kest-backup' ? o(top.data) : 'app' in top ? o(top.app) : top;
  if (!d || !Array.isArray(d.invoices) || !Array.isArray(d.customers)) return null;
  return d as Doc;
}

// ---- Merge ----

/** What a merge added, by collection, and what the user should look at. */
export interface MergeReport {
  added: Record<string, number>;
  /** records of the copy found in the document already (invoices and money or dated records) */
  skipped: number;
  /** invoices that took a new number: "old ← new" */
  renumbered: string[];
  /** names of counted item types that merged movements dated on or before their count now change */
  counted: string[];
}

/** The merge report's words, in the interface's language. */
const MERGE_TEXT = texts(
  'backup.MERGE_TEXT',
  {
    labels: {
      customers: 'عملاء',
      suppliers: 'موردين',
      invoices: 'فواتير',
      receipts: 'دفعات',
      purchases: 'مشتريات',
      payouts: 'سداد موردين',
      cashbook: 'حركات خزنة',
      types: 'أصناف',
      quotes: 'بيانات بيع',
      rets: 'مرتجعات',
      mdisc: 'خصومات شهرية',
      employees: 'عاملين',
      attendance: 'أيام حضور',
      advances: 'سلف',
      advplan: 'خطط سلف',
      advded: 'أقساط سلف',
    },
    added: 'تم الدمج ✓ (لم يُحذف أو يُعدّل أي شيء). المضاف: ',
    skipped: (n: number) => '. تم تخطي ' + n + ' سجل موجود بالفعل.',
    renumbered: (list: string) =>
      ' فواتير رقمها كان مستخدم فاتخذت رقم جديد (القديم ← الجديد): ' + list + '. راجعها.',
    counted: (list: string) => ' أصناف اتجردت بعد تاريخ حركات مدموجة، راجع جردها: ' + list + '.',
    listSep: '، ',
  },
  {
    labels: {
      customers: 'Customers',
      suppliers: 'Suppliers',
      invoices: 'Invoices',
      receipts: 'Payments',
      purchases: 'Purchases',
      payouts: 'Supplier payments',
      cashbook: 'Cash box entries',
      types: 'Items',
      quotes: 'Sales statements',
      rets: 'Returns',
      mdisc: 'Monthly discounts',
      employees: 'Employees',
      attendance: 'Attendance days',
      advances: 'Advances',
      advplan: 'Advance plans',
      advded: 'Advance instalments',
    },
    added: 'Merged ✓ (nothing was deleted or changed). Added: ',
    skipped: (n: number) => '. Skipped ' + n + ' records already there.',
    renumbered: (list: string) =>
      ' Invoices whose number was already used got a new number (old ← new): ' + list + '. Check them.',
    counted: (list: string) =>
      ' Items counted after the date of merged movements, check their count: ' + list + '.',
    listSep: ', ',
  },
);

/** The collections the report names first, always shown. */
const MAIN_KEYS = [
  'customers',
  'suppliers',
  'invoices',
  'receipts',
  'purchases',
  'payouts',
  'cashbook',
] as const;
/** Further collections the merge brings back, named only when something of theirs was added. */
const MORE_KEYS = [
  'types',
  'quotes',
  'rets',
  'mdisc',
  'employees',
  'attendance',
  'advances',
  'advplan',
  'advded',
] as const;

/** The report as the user reads it, in the interface's language. */
export function reportText(r: MergeReport): string {
  const T = MERGE_TEXT;
  const parts = MAIN_KEYS.map((k) => T.labels[k] + ' ' + (r.added[k] ?? 0));
  for (const k of MORE_KEYS) if (r.added[k]) parts.push(T.labels[k] + ' ' + r.added[k]);
  let text = T.added + parts.join(' · ') + T.skipped(r.skipped);
  if (r.renumbered.length) text += T.renumbered(r.renumbered.join(T.listSep));
  if (r.counted.length) text += T.counted(r.counted.join(T.listSep));
  return text;
}

type IdMap = Map<number, number>;

const isRec = (r: unknown): r is Rec => !!r && typeof r === 'object' && !Array.isArray(r);

/** A record's text for sameness: every field but `id`, `by` and `eby`, in key order. */
function sameKey(r: Rec): string {
  const o: Record<string, unknown> = {};
  for (const k of Object.keys(r).sort()) if (k !== 'id' && k !== 'by' && k !== 'eby') o[k] = r[k];
  return JSON.stringify(o);
}

function idOf(v: unknown): number | null {
  const n = typeof v === 'number' ? v : typeof v === 'string' && v.trim() !== '' ? Number(v) : NaN;
  return Number.isFinite(n) ? n : null;
}

class Merger {
  readonly out: Doc;
  private r: number;
  readonly report: MergeReport = { added: {}, skipped: 0, renumbered: [], counted: [] };
  readonly maps: Record<string, IdMap> = {};
  /** ids of records the merge appended, by collection */
  readonly addedIds: Record<string, Set<number>> = {};

  constructor(
    a: Doc,
    private readonly b: Doc,
  ) {
    this.out = { ...a };
    const n = num(a.next);
    this.r = n >= 1 ? Math.floor(n) : 1;
  }

  map(key: string): IdMap {
    return (this.maps[key] ??= new Map());
  }

  /** Appends a copy of `rec` under a new id to the result's list `key`; returns the new id. */
  append(key: string, list: Rec[], rec: Rec, count = true): number {
    const id = this.r++;
    list.push({ ...rec, id });
    const old = idOf(rec.id);
    if (old !== null) this.map(key).set(old, id);
    (this.addedIds[key] ??= new Set()).add(id);
    if (count) this.report.added[key] = (this.report.added[key] ?? 0) + 1;
    return id;
  }

  /** The result's list `key`, copied once so that appending never touches the document's list. */
  list(key: string): Rec[] {
    if (!this.copied.has(key)) {
      const own = this.out[key];
      this.out[key] = Array.isArray(own) ? own.slice() : [];
      this.copied.add(key);
    }
    return this.out[key] as Rec[];
  }
  private readonly copied = new Set<string>();

  from(key: string): Rec[] {
    return coll(this.b, key).filter(isRec);
  }

  finish(): Doc {
    this.out.next = Math.max(this.r, idOf(this.out.next) ?? 1);
    return this.out;
  }
}

/**
 * What becomes of a reference whose record did not come along: the record is dropped ('drop'), the
 * field is removed ('strip'), or the field stays as it is ('keep').
 */
type Missing = 'drop' | 'strip' | 'keep';

/** Maps a reference field through `m`. */
function remap(rec: Rec, field: string, m: IdMap | undefined, missing: Missing): Rec | null {
  if (!(field in rec) || rec[field] === null || rec[field] === undefined || rec[field] === '') return rec;
  const old = idOf(rec[field]);
  const to = old === null ? undefined : m?.get(old);
  if (to !== undefined) return to === rec[field] ? rec : { ...rec, [field]: to };
  if (missing === 'drop') return null;
  if (missing === 'keep') return rec;
  const { [field]: _gone, ...rest } = rec;
  return rest as Rec;
}

/**
 * Customers or suppliers: a party of the copy is the document's party with the same id and name,
 * else the one with the same name and code, else the only one with that name; otherwise it is
 * added. A matched party without a phone takes the copy's phone.
 */
function mergeParties(m: Merger, key: 'customers' | 'suppliers'): void {
  const list = m.list(key);
  const byId = new Map<number, number>();
  const byName = new Map<string, number[]>();
  list.forEach((p, i) => {
    if (!isRec(p)) return;
    byId.set(p.id, i);
    const n = nameForm(str(p.name));
    (byName.get(n) ?? byName.set(n, []).get(n)!).push(i);
  });
  const ids = m.map(key);
  for (const p of m.from(key)) {
    const name = nameForm(str(p.name));
    const same = byName.get(name) ?? [];
    const pid = idOf(p.id);
    let at = pid !== null ? byId.get(pid) : undefined;
    if (at !== undefined && nameForm(str(list[at].name)) !== name) at = undefined;
    if (at === undefined && p.code !== undefined && p.code !== null && p.code !== '')
      at = same.find((i) => String(list[i].code) === String(p.code));
    if (at === undefined && same.length === 1) at = same[0];
    if (at === undefined) {
      const id = m.append(key, list, p);
      byName.set(name, [...same, list.length - 1]);
      byId.set(id, list.length - 1);
      continue;
    }
    const mine = list[at];
    if (pid !== null) ids.set(pid, mine.id);
    if (!str(mine.phone) && str(p.phone)) list[at] = { ...mine, phone: p.phone };
  }
}

/** Links between a customer and a supplier, of the parties the merge added, through the other side's map. */
function relink(m: Merger): void {
  for (const [key, other] of [
    ['customers', 'suppliers'],
    ['suppliers', 'customers'],
  ] as const) {
    const added = m.addedIds[key];
    if (!added) continue;
    const list = m.list(key);
    for (let i = 0; i < list.length; i++) {
      if (!added.has(list[i].id)) continue;
      const r = remap(list[i], 'link', m.maps[other], 'strip');
      if (r) list[i] = r;
    }
  }
}

/** Employees by name (a changed salary is the same employee), vehicles when identical but the id. */
function mergeEmployees(m: Merger): void {
  const list = m.list('employees');
  const byName = new Map<string, number>();
  for (const e of list) if (isRec(e)) byName.set(nameForm(str(e.name)), e.id);
  const ids = m.map('employees');
  for (const e of m.from('employees')) {
    const n = nameForm(str(e.name));
    const have = byName.get(n);
    const old = idOf(e.id);
    if (have !== undefined) {
      if (old !== null) ids.set(old, have);
      continue;
    }
    byName.set(n, m.append('employees', list, e));
  }
  const vehicles = m.list('vehicles');
  const seen = new Set(vehicles.filter(isRec).map(sameKey));
  for (const v of m.from('vehicles')) if (!seen.has(sameKey(v))) m.append('vehicles', vehicles, v, false);
}

/** Categories by name; item types by name, with the category mapped, a free code and `qid` renewed. */
function mergeTypes(m: Merger): void {
  const cats = m.list('categories');
  const catByName = new Map<string, number>();
  for (const c of cats) if (isRec(c)) catByName.set(nameForm(str(c.name)), c.id);
  const catIds = m.map('categories');
  for (const c of m.from('categories')) {
    const n = nameForm(str(c.name));
    const old = idOf(c.id);
    const have = catByName.get(n);
    if (have !== undefined) {
      if (old !== null) catIds.set(old, have);
    } else catByName.set(n, m.append('categories', cats, c, false));
  }
  const types = m.list('types');
  const names = new Set(types.filter(isRec).map((t) => nameForm(str(t.name))));
  const codes = new Set<string>();
  let high = 0;
  for (const t of types) {
    if (!isRec(t) || t.code === undefined || t.code === null || t.code === '') continue;
    codes.add(String(t.code));
    high = Math.max(high, num(t.code));
  }
  for (const t of m.from('types')) {
    const n = nameForm(str(t.name));
    if (names.has(n)) continue;
    names.add(n);
    let rec = remap(t, 'cat', catIds, 'strip')!;
    if (rec.code !== undefined && rec.code !== null && rec.code !== '') {
      if (codes.has(String(rec.code))) rec = { ...rec, code: high + 1 };
      codes.add(String(rec.code));
      high = Math.max(high, num(rec.code));
    }
    const hasCount = rec.qid !== undefined && rec.qid !== null;
    const id = m.append('types', types, rec);
    // the count stays the count: only movements written after this merge change it
    if (hasCount) types[types.length - 1] = { ...types[types.length - 1], qid: id };
  }
}

const serOf = (inv: Rec) => (inv.ser === 'f' || inv.ser === 's' ? inv.ser : 'n');
const invKey = (inv: Rec) =>
  serOf(inv) + '|' + String(inv.no) + '|' + str(inv.date) + '|' + String(inv.custId);

/**
 * Invoices: one with the same series, number, date and customer is the same invoice (also when it
 * was corrected since). Another whose number is taken in its series takes max(2000, highest) + 1.
 */
function mergeInvoices(m: Merger): void {
  const list = m.list('invoices');
  const have = new Map<string, number>();
  const used = new Map<string, Set<string>>();
  const high = new Map<string, number>();
  const note = (inv: Rec) => {
    const s = serOf(inv);
    (used.get(s) ?? used.set(s, new Set()).get(s)!).add(String(inv.no));
    high.set(s, Math.max(high.get(s) ?? 0, num(inv.no)));
  };
  for (const inv of list) {
    if (!isRec(inv)) continue;
    have.set(invKey(inv), inv.id);
    note(inv);
  }
  const ids = m.map('invoices');
  const custs = m.maps.customers;
  for (const b of m.from('invoices')) {
    const inv = remap(b, 'custId', custs, 'keep')!;
    const key = invKey(inv);
    const old = idOf(b.id);
    const same = have.get(key);
    if (same !== undefined) {
      if (old !== null) ids.set(old, same);
      m.report.skipped++;
      continue;
    }
    let rec = inv;
    const s = serOf(inv);
    if (used.get(s)?.has(String(inv.no))) {
      const no = Math.max(2000, high.get(s) ?? 0) + 1;
      m.report.renumbered.push(String(inv.no) + ' ← ' + no);
      rec = { ...inv, no };
    }
    const id = m.append('invoices', list, rec);
    have.set(invKey(rec), id);
    note(rec);
  }
}

/** A reference of one collection's records: the field and the collection whose ids it holds. */
type Ref = { field: string; to: string | ((r: Rec) => string); missing?: Missing };

/**
 * Records compared whole: a record of the copy, its references mapped, is the same as a record of
 * the document when every field but `id`, `by` and `eby` agrees; each record of the document stands
 * for at most one record of the copy, so two equal payments in the copy against one here add one.
 */
function mergeWhole(m: Merger, key: string, refs: Ref[], countSkips: boolean): void {
  const from = m.from(key);
  if (!from.length) return;
  const list = m.list(key);
  // record text -> ids of the document's records with that text not yet standing for one of the copy
  const pool = new Map<string, number[]>();
  for (const r of list) {
    if (!isRec(r)) continue;
    const k = sameKey(r);
    const ids = pool.get(k);
    if (ids) ids.push(r.id);
    else pool.set(k, [r.id]);
  }
  for (const b of from) {
    let rec: Rec | null = b;
    for (const ref of refs) {
      const to = typeof ref.to === 'string' ? ref.to : ref.to(b);
      rec = remap(rec, ref.field, m.maps[to], ref.missing ?? 'strip');
      if (!rec) break;
    }
    if (!rec) continue;
    const same = pool.get(sameKey(rec));
    if (same?.length) {
      const id = same.shift()!;
      const old = idOf(b.id);
      if (old !== null) m.map(key).set(old, id);
      if (countSkips) m.report.skipped++;
      continue;
    }
    m.append(key, list, rec);
  }
}

/**
 * Merged invoices, purchases and returns dated on or before an item type's last count were already
 * in the stock that was counted, but their new ids put them after the count: the report names those
 * types so the user can count them again.
 */
function countedTypes(m: Merger): string[] {
  const types = coll(m.out, 'types').filter(isRec);
  const countDate = new Map<number, string>();
  for (const c of coll(m.out, 'counts')) if (isRec(c)) countDate.set(c.id, str(c.date));
  const counted = new Map<string, string>();
  for (const t of types) {
    if (t.qid === undefined || t.qid === null || m.addedIds.types?.has(t.id)) continue;
    const at = countDate.get(num(t.qid));
    counted.set(nameForm(str(t.name)), at ?? '9999-12-31');
  }
  if (!counted.size) return [];
  const hit = new Set<string>();
  const look = (key: string, lines: string) => {
    const added = m.addedIds[key];
    if (!added) return;
    for (const r of coll(m.out, key)) {
      if (!isRec(r) || !added.has(r.id)) continue;
      const items = r[lines];
      if (!Array.isArray(items)) continue;
      for (const l of items) {
        const name = isRec(l) ? nameForm(str(l.dens ?? l.name)) : '';
        const at = counted.get(name);
        if (at !== undefined && str(r.date) <= at) hit.add(name);
      }
    }
  };
  look('invoices', 'lines');
  look('purchases', 'items');
  look('rets', 'items');
  return types.filter((t) => hit.has(nameForm(str(t.name)))).map((t) => str(t.name));
}

export interface MergeResult {
  doc: Doc;
  report: MergeReport;
}

const partyOfRet = (r: Rec) => (r.kind === 's' ? 'suppliers' : 'customers');
const partyOfXst = (r: Rec) => (r.kind === 'suppliers' ? 'suppliers' : 'customers');

/**
 * Merges the copy `b` into the document `a`: nothing of `a` is removed or changed but a missing
 * phone; what `b` has that `a` lacks is appended with new ids and its references mapped. Customer
 * codes are made unique afterwards.
 */
export function mergeCopy(a: Doc, b: Doc): MergeResult {
  const m = new Merger(a, b);
  mergeParties(m, 'customers');
  mergeParties(m, 'suppliers');
  relink(m);
  mergeTypes(m);
  mergeEmployees(m);
  mergeInvoices(m);
  mergeWhole(
    m,
    'receipts',
    [
      { field: 'invId', to: 'invoices', missing: 'drop' },
      { field: 'custId', to: 'customers' },
    ],
    true,
  );
  mergeWhole(m, 'purchases', [{ field: 'suppId', to: 'suppliers' }], true);
  mergeWhole(m, 'payouts', [{ field: 'suppId', to: 'suppliers' }], true);
  mergeWhole(m, 'advplan', [{ field: 'empId', to: 'employees', missing: 'drop' }], true);
  mergeWhole(
    m,
    'cashbook',
    [
      { field: 'custId', to: 'customers' },
      { field: 'suppId', to: 'suppliers' },
      { field: 'empId', to: 'employees' },
      { field: 'planId', to: 'advplan' },
      { field: 'invId', to: 'invoices' },
    ],
    true,
  );
  mergeWhole(m, 'quotes', [{ field: 'custId', to: 'customers', missing: 'keep' }], true);
  mergeWhole(m, 'rets', [{ field: 'pid', to: partyOfRet, missing: 'drop' }], true);
  mergeWhole(
    m,
    'xst',
    [
      { field: 'pid', to: partyOfXst, missing: 'drop' },
      { field: 'ret', to: 'rets', missing: 'drop' },
    ],
    true,
  );
  mergeWhole(m, 'mdisc', [{ field: 'custId', to: 'customers', missing: 'drop' }], true);
  mergeWhole(m, 'fixes', [{ field: 'invId', to: 'invoices', missing: 'drop' }], false);
  mergeWhole(m, 'attendance', [{ field: 'empId', to: 'employees', missing: 'drop' }], true);
  mergeWhole(m, 'advances', [{ field: 'empId', to: 'employees', missing: 'drop' }], true);
  mergeWhole(
    m,
    'advded',
    [
      { field: 'empId', to: 'employees', missing: 'drop' },
      { field: 'planId', to: 'advplan' },
    ],
    true,
  );
  m.report.counted = countedTypes(m);
  return { doc: loadDoc(m.finish()), report: m.report };
}

/**
 * The merge as an edit for the save queue. The merge is worked out once per document it is applied
 * to: the queue applies its edits to the same document again and again (every later edit rebuilds
 * the shown document), and only a fresher document after a conflict needs a new one.
 */
export function mergeEdit(b: Doc, first?: { from: Doc; result: MergeResult }) {
  let last = first ? { from: first.from, to: first.result.doc } : null;
  return (doc: Doc): Doc => {
    if (last && last.from === doc) return last.to;
    const to = mergeCopy(doc, b).doc;
    last = { from: doc, to };
    return to;
  };
}

// ---- Restore ----

/**
 * The edit that puts a copy in place of the whole document. The counter never goes down, so ids
 * given since the copy was taken are never given again.
 */
export function restoreEdit(copy: Doc) {
  const laid = loadDoc(copy);
  return (doc: Doc): Doc => {
    const next = Math.max(idOf(laid.next) ?? 1, idOf(doc.next) ?? 1);
    return next === laid.next ? laid : { ...laid, next };
  };
}

// ---- The invoice table ----

export const CSV_HEAD = 'رقم,التاريخ,العميل,نوع,الحجم م3,خصم %,قيمة الخصم,قيمة الفاتورة,المدفوع,المتبقي';

// the table's words in the language the clerk copies it in
const CSV_TEXT = texts(
  'backup.CSV_TEXT',
  { head: CSV_HEAD, cash: 'نقدي', credit: 'آجل' },
  {
    head: 'No.,Date,Customer,Kind,Volume m3,Discount %,Discount value,Invoice value,Paid,Remaining',
    cash: 'Cash',
    credit: 'Credit',
  },
);

/**
 * A text field of the table: quoted when it holds a comma, a quote or a line break (quotes doubled);
 * a text that a spreadsheet would take for a formula (starting with =, +, -, @, tab or return) gets
 * a leading apostrophe.
 */
export function csvField(v: string): string {
  let s = v;
  if (/^[=+\-@\t\r]/.test(s)) s = "'" + s;
  return /[",\r\n]/.test(s) ? '"' + s.replace(/"/g, '""') + '"' : s;
}

const plainMoney = (x: number) => String(round2(x));

/**
 * The invoice table: a heading line and one line per invoice in stored order, joined by line feeds;
 * its headings and kind words in the language `l`, the document's own texts as they are.
 */
export function invoiceCsv(doc: Doc, l: Lang = 'ar'): string {
  const T = inLang(CSV_TEXT, l);
  const names = new Map<number, string>();
  for (const c of coll(doc, 'customers')) if (isRec(c)) names.set(c.id, str(c.name));
  const sums = receiptSums(coll(doc, 'receipts'));
  const lines = [T.head];
  for (const inv of coll(doc, 'invoices')) {
    if (!isRec(inv)) continue;
    const t = invoiceTotals(inv);
    const paid = paidOn(inv, sums);
    lines.push(
      [
        csvField(String(inv.no ?? '')),
        csvField(str(inv.date)),
        csvField(names.get(num(inv.custId)) ?? ''),
        inv.cash === true ? T.cash : T.credit,
        fmtPlainNum(t.vol).replace(/,/g, ''),
        plainMoney(num(inv.disc)),
        plainMoney(roundPound(t.sub - t.afterDisc)),
        plainMoney(t.total),
        plainMoney(paid),
        plainMoney(t.total - paid),
      ].join(','),
    );
  }
  return lines.join('\n');
}
