// The account statement of a customer or a supplier: every movement on the party's account in date
// order with a running balance. Nothing here is stored; rows are derived from the document each time.
//
// Speed: the money records are grouped by party once per collection (a WeakMap keyed by the
// collection array, so an edit that leaves a collection alone keeps its index), and an invoice's
// total is computed once per invoice record. One party's rows then cost only that party's records.
// The balances of a whole registry are one walk over the money records that only adds numbers (no
// rows, no texts), kept while those collections stay the same arrays: an edit of a party's name or
// opening balance costs one pass over the parties, and an edit of a few invoices moves the last sums
// of their customers by what those invoices changed.
import { coll, type Doc, type Rec } from './doc';
import { invoiceTotal, paidOn, receiptSums } from './invoice';
import { invTabName } from './invlist';
import { listChange } from './months';
import { num, str } from './read';

export type PartyKind = 'customers' | 'suppliers';

/** One line of a statement. A debit raises the balance, a credit lowers it, for both kinds. */
export interface StRow {
  date: string;
  /** tie-break within one date: the source id, id + 0.1 for a payment made with it, -1 for opening rows */
  ord: number;
  text: string;
  debit: number;
  credit: number;
  /** sales-invoice rows only: the invoice number */
  no?: number;
  /** sales-invoice rows only: the invoice's trimmed note, when it has one */
  note?: string;
  /** running balance after this row */
  bal: number;
}

export const ST_TEXT = {
  opening: 'رصيد افتتاحي',
  previous: 'رصيد سابق',
  down: 'دفعة مقدمة ',
  receipt: 'دفعة على ',
  cashIn: 'قبض نقدية',
  cashOut: 'سداد من الخزنة',
  payout: 'سداد من الخزنة',
  monthly: 'خصم شهري ',
  monthlyOf: '% عن ',
  purchase: 'فاتورة مورد',
  barePurchase: 'مشتريات: ',
  paidOnReceipt: 'دفعة عند الاستلام',
  mirrorSupplier: 'مورد: ',
  mirrorCustomer: 'عميل: ',
  invoiceWord: 'فاتورة',
} as const;

const totalCache = new WeakMap<Rec, number>();

/** An invoice's total (pricing rules), computed once per invoice record. */
export function invTotal(inv: Rec): number {
  let t = totalCache.get(inv);
  if (t === undefined) {
    t = invoiceTotal(inv);
    totalCache.set(inv, t);
  }
  return t;
}

// ---- indexes: records grouped by a key field, once per collection array ----

const groupCache = new WeakMap<object, Map<string, Map<number, Rec[]>>>();

/** The numeric value of a record's `field` as the groups read it; null for no record or no number. */
function keyOf(r: Rec, field: string): number | null {
  if (!r || typeof r !== 'object') return null;
  const v = r[field];
  if (v == null || v === '') return null;
  const k = Number(v);
  return Number.isFinite(k) ? k : null;
}

/** Records of a collection grouped by the numeric value of `field` (records without it are left out). */
export function groupBy(list: Rec[], field: string): Map<number, Rec[]> {
  let perField = groupCache.get(list);
  if (!perField) {
    perField = new Map();
    groupCache.set(list, perField);
  }
  let g = perField.get(field);
  if (!g) {
    g = new Map();
    for (const r of list) {
      const k = keyOf(r, field);
      if (k === null) continue;
      const arr = g.get(k);
      if (arr) arr.push(r);
      else g.set(k, [r]);
    }
    perField.set(field, g);
  }
  return g;
}

function of(list: Rec[], field: string, id: number): Rec[] {
  return groupBy(list, field).get(id) ?? [];
}

/** Receipts booked against an invoice, in stored order. */
export function receiptsOf(doc: Doc, invId: number): Rec[] {
  return of(coll(doc, 'receipts'), 'invId', invId);
}

/** What is still open on an invoice: total − down payment − receipts. */
export function remainingOn(doc: Doc, inv: Rec): number {
  return invTotal(inv) - paidOn(inv, receiptSums(coll(doc, 'receipts')));
}

/** The party of a statement entry of the kind, or null when the entry is of the other kind. */
function xstKey(r: Rec, kind: PartyKind): number | null {
  if (!r || r.kind !== kind) return null;
  const k = Number(r.pid);
  return Number.isFinite(k) ? k : null;
}

/** Statement entries of one kind, grouped by party. */
function xstOf(doc: Doc, kind: PartyKind, pid: number): Rec[] {
  const list = coll(doc, 'xst');
  let perField = groupCache.get(list);
  if (!perField) {
    perField = new Map();
    groupCache.set(list, perField);
  }
  const key = 'xst:' + kind;
  let g = perField.get(key);
  if (!g) {
    g = new Map();
    for (const r of list) {
      const k = xstKey(r, kind);
      if (k === null) continue;
      const arr = g.get(k);
      if (arr) arr.push(r);
      else g.set(k, [r]);
    }
    perField.set(key, g);
  }
  return g.get(pid) ?? [];
}

function withNote(head: string, note: unknown): string {
  const n = str(note).trim();
  return n ? head + ': ' + n : head;
}

function row(date: unknown, ord: number, text: string, debit: number, credit: number): StRow {
  return { date: str(date), ord, text, debit, credit, bal: 0 };
}

/** The movement rows of one party, before sorting, without the opening row. */
function movementRows(doc: Doc, kind: PartyKind, id: number): StRow[] {
  const rows: StRow[] = [];
  if (kind === 'customers') {
    for (const inv of of(coll(doc, 'invoices'), 'custId', id)) {
      const tab = invTabName(doc, inv);
      const no = inv.no as number;
      const label = tab + ' ' + str(no);
      const r = row(inv.date, inv.id, label, invTotal(inv), 0);
      r.no = no;
      const note = str(inv.note).trim();
      if (note) r.note = note;
      rows.push(r);
      const down = num(inv.down);
      if (down > 0) rows.push(row(inv.date, inv.id + 0.1, ST_TEXT.down + label, 0, down));
      for (const rc of receiptsOf(doc, inv.id))
        rows.push(row(rc.date, rc.id, ST_TEXT.receipt + label, 0, num(rc.amount)));
    }
    for (const c of of(coll(doc, 'cashbook'), 'custId', id))
      if (c.kind === 'in') rows.push(row(c.date, c.id, withNote(ST_TEXT.cashIn, c.note), 0, num(c.amount)));
    for (const m of of(coll(doc, 'mdisc'), 'custId', id))
      if (!m.void)
        rows.push(
          row(
            m.date,
            m.id,
            ST_TEXT.monthly + str(m.pct) + ST_TEXT.monthlyOf + str(m.month),
            0,
            num(m.amount),
          ),
        );
  } else {
    for (const c of of(coll(doc, 'cashbook'), 'suppId', id))
      if (c.kind === 'out') rows.push(row(c.date, c.id, withNote(ST_TEXT.cashOut, c.note), 0, num(c.amount)));
    for (const p of of(coll(doc, 'purchases'), 'suppId', id)) {
      const items = Array.isArray(p.items) ? (p.items as Rec[]) : [];
      let text: string;
      if (items.length) {
        const no = str(p.no).trim();
        text = ST_TEXT.purchase + (no ? ' ' + no : '') + ': ' + items.map((it) => str(it?.name)).join('، ');
      } else text = ST_TEXT.barePurchase + str(p.note);
      rows.push(row(p.date, p.id, text, num(p.amount), 0));
      const paid = num(p.paid);
      if (paid !== 0) rows.push(row(p.date, p.id + 0.1, ST_TEXT.paidOnReceipt, 0, paid));
    }
    for (const p of of(coll(doc, 'payouts'), 'suppId', id))
      rows.push(row(p.date, p.id, ST_TEXT.payout, 0, num(p.amount)));
  }
  for (const x of xstOf(doc, kind, id))
    rows.push(row(x.date, x.id, str(x.text), num(x.debit), num(x.credit)));
  return rows;
}

/** Rows by date as text, then by ord; stable. */
export function sortRows(rows: StRow[]): StRow[] {
  return rows.sort((a, b) => (a.date < b.date ? -1 : a.date > b.date ? 1 : a.ord - b.ord));
}

/** A party record of the kind by id, or undefined. */
export function findParty(doc: Doc, kind: PartyKind, id: number): Rec | undefined {
  return coll(doc, kind).find((p) => p && p.id === id);
}

/** The rows of one party, sorted, with the opening row first when its opening balance is not 0. */
export function partyRows(doc: Doc, kind: PartyKind, id: number, today: string): StRow[] {
  const party = findParty(doc, kind, id);
  const rows = sortRows(movementRows(doc, kind, id));
  const opening = num(party?.opening);
  if (opening !== 0) rows.unshift(row(rows.length ? rows[0].date : today, -1, ST_TEXT.opening, opening, 0));
  return rows;
}

export function otherKind(kind: PartyKind): PartyKind {
  return kind === 'customers' ? 'suppliers' : 'customers';
}

/** The linked party of a party when the link holds and the other record exists. */
export function linkedParty(doc: Doc, kind: PartyKind, party: Rec | undefined): Rec | undefined {
  if (!party || party.link == null) return undefined;
  return findParty(doc, otherKind(kind), Number(party.link));
}

/** Rows of a party, merged with its linked party's mirrored rows when asked and the link holds. */
export function statementRows(doc: Doc, kind: PartyKind, id: number, today: string, merge = false): StRow[] {
  const own = partyRows(doc, kind, id, today);
  if (!merge) return own;
  const other = linkedParty(doc, kind, findParty(doc, kind, id));
  if (!other) return own;
  const prefix = kind === 'customers' ? ST_TEXT.mirrorSupplier : ST_TEXT.mirrorCustomer;
  const mirrored = partyRows(doc, otherKind(kind), other.id, today).map((r) =>
    row(r.date, r.ord, prefix + r.text, r.credit, r.debit),
  );
  return sortRows([...own, ...mirrored]);
}

/**
 * The "البيان" and "رقم البيان" cells of a row: on a sales-invoice row the number is taken out of the
 * text and shown apart, and the invoice's note follows when the text names an invoice.
 */
export function rowCells(r: StRow): { text: string; no: string } {
  if (r.no === undefined) return { text: r.text, no: '' };
  const no = String(r.no);
  let text = r.text.endsWith(' ' + no) ? r.text.slice(0, -no.length - 1) : r.text;
  if (r.note && r.text.includes(ST_TEXT.invoiceWord)) text += ' - ' + r.note;
  return { text, no };
}

/** Sum of (debit − credit) over rows. */
export function sumRows(rows: StRow[]): number {
  let b = 0;
  for (const r of rows) b += r.debit - r.credit;
  return b;
}

export interface StatementView {
  rows: StRow[];
  /** "إجمالي المسحوبات": debits of the shown rows */
  debit: number;
  /** "إجمالي المدفوعات": credits of the shown rows */
  credit: number;
  /** the balance of the last shown row, 0 when none */
  balance: number;
}

/** Running balance over all rows, then the period: kept rows and a previous-balance row before them. */
export function withPeriod(all: StRow[], from = '', to = ''): StatementView {
  let b = 0;
  const withBal = all.map((r) => {
    b += r.debit - r.credit;
    return { ...r, bal: b };
  });
  const kept = withBal.filter((r) => (!from || r.date >= from) && (!to || r.date <= to));
  if (from) {
    const before = withBal.filter((r) => r.date < from);
    const last = before[before.length - 1];
    if (last && Math.abs(last.bal) > 0.004)
      kept.unshift({ date: from, ord: -1, text: ST_TEXT.previous, debit: 0, credit: 0, bal: last.bal });
  }
  let debit = 0;
  let credit = 0;
  for (const r of kept) {
    debit += r.debit;
    credit += r.credit;
  }
  return { rows: kept, debit, credit, balance: kept.length ? kept[kept.length - 1].bal : 0 };
}

/** The statement of a party as the screen shows it. */
export function statement(
  doc: Doc,
  kind: PartyKind,
  id: number,
  opts: { today: string; from?: string; to?: string; merge?: boolean },
): StatementView {
  return withPeriod(statementRows(doc, kind, id, opts.today, !!opts.merge), opts.from, opts.to);
}

/** Own balance of a party: the last running balance of its statement without the linked party. */
export function ownBalance(doc: Doc, kind: PartyKind, id: number): number {
  return balances(doc, kind).get(id) ?? 0;
}

/** Net balance of a linked party: own balance minus the linked party's own balance. */
export function netBalance(doc: Doc, kind: PartyKind, party: Rec): number {
  const other = linkedParty(doc, kind, party);
  const own = ownBalance(doc, kind, party.id);
  return other ? own - ownBalance(doc, otherKind(kind), other.id) : own;
}

// Movements of every party of a kind summed by party id: the amounts of movementRows' rows, walked
// collection by collection (each party's numbers are added in the order its rows are made). Only the
// money collections are read.
const MONEY: Record<PartyKind, string[]> = {
  customers: ['invoices', 'receipts', 'cashbook', 'mdisc', 'xst'],
  suppliers: ['cashbook', 'purchases', 'payouts', 'xst'],
};
const sumsSlot: Record<PartyKind, { deps: unknown[]; map: Map<number, number> } | null> = {
  customers: null,
  suppliers: null,
};

/** Beyond this many changed invoices the customers' sums are added up again from every record. */
const SUMS_CHANGE_LIMIT = 200;

/** What one invoice adds to its customer's sum: its total less its down payment and its receipts. */
function invoiceMove(inv: Rec, receipts: Map<number, Rec[]>): number {
  let v = invTotal(inv);
  const down = num(inv.down);
  if (down > 0) v -= down;
  const paid = receipts.get(inv.id as number);
  if (paid) for (const rc of paid) v -= num(rc.amount);
  return v;
}

/**
 * The customers' last sums with a change of invoices applied (the usual save touches a few
 * invoices and nothing else the sums read); null when too many changed.
 */
function afterInvoiceChange(
  doc: Doc,
  last: Map<number, number>,
  oldInvoices: Rec[],
): Map<number, number> | null {
  const change = listChange(oldInvoices, coll(doc, 'invoices'), SUMS_CHANGE_LIMIT);
  if (!change) return null;
  const receipts = groupBy(coll(doc, 'receipts'), 'invId');
  const map = new Map(last);
  const apply = (inv: Rec, sign: number) => {
    const k = keyOf(inv, 'custId');
    if (k !== null) map.set(k, (map.get(k) ?? 0) + sign * invoiceMove(inv, receipts));
  };
  for (const inv of change.removed) apply(inv, -1);
  for (const inv of change.added) apply(inv, 1);
  return map;
}

/** The kept sums of `doc`, or the kept ones patched after a small change of invoices; else null. */
function keptSums(doc: Doc, kind: PartyKind, deps: unknown[]): Map<number, number> | null {
  const hit = sumsSlot[kind];
  if (hit && hit.deps.every((d, i) => d === deps[i])) return hit.map;
  // MONEY.customers starts with the invoices
  if (
    kind === 'customers' &&
    hit &&
    Array.isArray(hit.deps[0]) &&
    hit.deps.every((d, i) => i === 0 || d === deps[i])
  ) {
    const map = afterInvoiceChange(doc, hit.map, hit.deps[0] as Rec[]);
    if (map) {
      sumsSlot[kind] = { deps, map };
      return map;
    }
  }
  return null;
}

/** Records between two pauses of a stepwise sum. */
const SUM_STRIDE = 2048;

/** The sums added up from every record, pausing (yield) every SUM_STRIDE records. */
function* sumSteps(doc: Doc, kind: PartyKind): Generator<void, Map<number, number>, void> {
  const map = new Map<number, number>();
  let n = 0;
  // debit − credit of one row, as sumRows adds it
  const add = (k: number, debit: number, credit: number) => map.set(k, (map.get(k) ?? 0) + (debit - credit));
  if (kind === 'customers') {
    const receipts = groupBy(coll(doc, 'receipts'), 'invId');
    yield;
    for (const inv of coll(doc, 'invoices')) {
      if (++n % SUM_STRIDE === 0) yield;
      const k = keyOf(inv, 'custId');
      if (k === null) continue;
      add(k, invTotal(inv), 0);
      const down = num(inv.down);
      if (down > 0) add(k, 0, down);
      const paid = receipts.get(inv.id as number);
      if (paid) for (const rc of paid) add(k, 0, num(rc.amount));
    }
    for (const c of coll(doc, 'cashbook')) {
      if (++n % SUM_STRIDE === 0) yield;
      const k = keyOf(c, 'custId');
      if (k !== null && c.kind === 'in') add(k, 0, num(c.amount));
    }
    for (const m of coll(doc, 'mdisc')) {
      const k = keyOf(m, 'custId');
      if (k !== null && !m.void) add(k, 0, num(m.amount));
    }
  } else {
    for (const c of coll(doc, 'cashbook')) {
      if (++n % SUM_STRIDE === 0) yield;
      const k = keyOf(c, 'suppId');
      if (k !== null && c.kind === 'out') add(k, 0, num(c.amount));
    }
    for (const p of coll(doc, 'purchases')) {
      if (++n % SUM_STRIDE === 0) yield;
      const k = keyOf(p, 'suppId');
      if (k === null) continue;
      add(k, num(p.amount), 0);
      const paid = num(p.paid);
      if (paid !== 0) add(k, 0, paid);
    }
    for (const p of coll(doc, 'payouts')) {
      const k = keyOf(p, 'suppId');
      if (k !== null) add(k, 0, num(p.amount));
    }
  }
  for (const x of coll(doc, 'xst')) {
    const k = xstKey(x, kind);
    if (k !== null) add(k, num(x.debit), num(x.credit));
  }
  return map;
}

const sumsPending: Record<
  PartyKind,
  { deps: unknown[]; steps: Generator<void, Map<number, number>, void> } | null
> = { customers: null, suppliers: null };

/**
 * Brings the balances of a kind of party in `doc` forward until they are made or `due()` says to
 * stop (asked every few thousand records): true when made, and balances() then answers at once.
 * A later call with the same money collections goes on where the last one stopped, so a screen
 * can make them in idle slices and draw them when done.
 */
export function prepareBalances(doc: Doc, kind: PartyKind, due: () => boolean): boolean {
  const deps = MONEY[kind].map((k) => doc[k]);
  if (keptSums(doc, kind, deps)) return true;
  let job = sumsPending[kind];
  if (!job || !job.deps.every((d, i) => d === deps[i]))
    job = sumsPending[kind] = { deps, steps: sumSteps(doc, kind) };
  for (;;) {
    const r = job.steps.next();
    if (r.done) {
      sumsSlot[kind] = { deps, map: r.value };
      sumsPending[kind] = null;
      return true;
    }
    if (due()) return false;
  }
}

/** Whether the balances of a kind of party in `doc` are made (kept, or patched from the kept ones at once). */
export function balancesReady(doc: Doc, kind: PartyKind): boolean {
  return (
    keptSums(
      doc,
      kind,
      MONEY[kind].map((k) => doc[k]),
    ) !== null
  );
}

/** How many records the balances of a kind of party read. */
export function moneyRecords(doc: Doc, kind: PartyKind): number {
  return MONEY[kind].reduce((n, k) => n + coll(doc, k).length, 0);
}

function movementSums(doc: Doc, kind: PartyKind): Map<number, number> {
  prepareBalances(doc, kind, () => false);
  return sumsSlot[kind]!.map;
}

const balanceCache = new WeakMap<object, { sums: Map<number, number>; map: Map<number, number> }>();

/**
 * Own balances of every party of a kind, keyed by id: the opening balance plus the sum of the
 * party's statement rows. Kept until one of the collections it reads changes.
 */
export function balances(doc: Doc, kind: PartyKind): Map<number, number> {
  const sums = movementSums(doc, kind);
  const list = coll(doc, kind);
  const hit = balanceCache.get(list);
  if (hit && hit.sums === sums) return hit.map;
  const map = new Map<number, number>();
  for (const p of list)
    if (p && typeof p.id === 'number') map.set(p.id, num(p.opening) + (sums.get(p.id) ?? 0));
  balanceCache.set(list, { sums, map });
  return map;
}
