// The saved sales invoices as the invoice list and the invoice card show them: tab (series) names,
// paid and remaining amounts, the list's filter, order and sums, and the invoice-tab settings.
import { coll, displayCode, type Doc, type Edit, type Rec } from './doc';
import { invoiceTotals, isZilaf, paidOn, receiptSums, type Totals } from './invoice';
import type { Lang } from './lang';
import { codeText, num, numOrNull, str } from './read';

/** An invoice tab: "f" and "s" are the two extra series, "n" the normal tab (invoices without `ser`). */
export type SerKey = 'f' | 's' | 'n';
export const SER_KEYS: SerKey[] = ['f', 's', 'n'];

/** Default names of the tab buttons. */
export const TAB_DEFAULT: Record<SerKey, string> = { f: 'فاتورة فوم', s: 'فاتورة اسفنج', n: 'فاتورة جديدة' };
/** Name of an invoice without series on sheets and in the list, when the normal tab has no name. */
export const PLAIN_INVOICE = 'فاتورة';
/** The same names in English; a name the factory gave a tab is shown as given in either language. */
const TAB_ENGLISH: Record<SerKey, string> = { f: 'Foam invoice', s: 'Sponge invoice', n: 'New invoice' };
const PLAIN_ENGLISH = 'Invoice';

type StrMap = Record<string, unknown>;
const obj = (v: unknown): StrMap => (v && typeof v === 'object' && !Array.isArray(v) ? (v as StrMap) : {});

/** The series key of an invoice: its `ser` ("f" or "s"), "n" when it has none. */
export function serKey(inv: Rec): SerKey {
  return inv.ser === 'f' || inv.ser === 's' ? inv.ser : 'n';
}

/** The stored name of a tab, empty when unset. */
function storedName(doc: Doc, key: SerKey): string {
  return str(obj(doc.stn)[key]).trim();
}

/** A tab's built-in name, in the language `l`: what its button reads until the factory names it. */
export function defaultTabName(key: SerKey, l: Lang = 'ar'): string {
  return (l === 'en' ? TAB_ENGLISH : TAB_DEFAULT)[key];
}

/** The label of an invoice tab's button. */
export function tabButtonName(doc: Doc, key: SerKey, l: Lang = 'ar'): string {
  return storedName(doc, key) || defaultTabName(key, l);
}

/** The name of an invoice's tab as sheets, the list and texts show it (follows later renames). */
export function invTabName(doc: Doc, inv: Rec, l: Lang = 'ar'): string {
  const key = serKey(inv);
  const stored = storedName(doc, key);
  if (stored) return stored;
  if (l === 'en') return key === 'n' ? PLAIN_ENGLISH : TAB_ENGLISH[key];
  return key === 'n' ? PLAIN_INVOICE : TAB_DEFAULT[key];
}

/** The invoice tabs shown, in order: "n" unless switched off, "f" and "s" only when switched on. */
export function shownTabs(doc: Doc): SerKey[] {
  const st = obj(doc.stabs);
  return SER_KEYS.filter((k) => (k === 'n' ? st[k] !== false : st[k] === true));
}

/**
 * The invoice tab that "فاتورة جديدة" of the saved banner opens: the shown tab whose button reads
 * "فاتورة فوم"; when no shown tab reads so (renamed, or hidden as in a factory with the normal tab
 * only), the tab the invoice was saved from, so that the button never leads nowhere.
 */
export function newInvoiceTab(doc: Doc, from: SerKey): SerKey {
  return shownTabs(doc).find((k) => tabButtonName(doc, k) === TAB_DEFAULT.f) ?? from;
}

/** The factory's invoice template: "dovani", "zilaf" or "" for the standard one. */
export function factoryTemplate(doc: Doc): string {
  return str(obj(doc.brand).template);
}

/** A number padded with zeros to 5 digits. */
export function pad5(no: unknown): string {
  return String(no ?? '').padStart(5, '0');
}

/** The invoice's number as the list shows it: the tab name and the number (a delivery note: the number). */
export function listNumber(doc: Doc, inv: Rec, l: Lang = 'ar'): string {
  return isZilaf(inv) ? String(inv.no ?? '') : invTabName(doc, inv, l) + ' ' + String(inv.no ?? '');
}

/** The title of an invoice's card. */
export function cardTitle(doc: Doc, inv: Rec, l: Lang = 'ar'): string {
  return isZilaf(inv)
    ? (l === 'en' ? 'Delivery note ' : 'إذن تسليم ') + pad5(inv.no)
    : listNumber(doc, inv, l);
}

/** The receipts tied to an invoice, oldest first (by date, then as entered). */
export function invoiceReceipts(doc: Doc, inv: Rec): Rec[] {
  const id = numOrNull(inv.id);
  return coll(doc, 'receipts')
    .filter((r) => r && numOrNull(r.invId) === id && id !== null)
    .sort((a, b) => str(a.date).localeCompare(str(b.date)) || num(a.id) - num(b.id));
}

/** What is still open on an invoice: total − paid (negative when overpaid). */
export function remainingOf(doc: Doc, inv: Rec, totals: Totals = invoiceTotals(inv)): number {
  return totals.total - paidOn(inv, receiptSums(coll(doc, 'receipts')));
}

/** An invoice counts as paid when no more than half a piastre is open. */
export const isPaid = (remaining: number): boolean => !(remaining > 0.005);

/**
 * Joins the number and the name in a row's search text. A typed search cannot hold it (a text box
 * has one line), so a match never runs across the two; a search that does is tested part by part.
 */
const HAY_SEP = '\n';

/** One invoice of the list with every figure it shows. */
export interface ListRow {
  inv: Rec;
  no: number;
  noText: string;
  key: SerKey;
  /** number as listed: tab name + number */
  number: string;
  custName: string;
  code: string;
  /** trimmed note */
  note: string;
  /** the text the list's search looks in: the number and the customer's name, made once per row */
  hay: string;
  date: string;
  cash: boolean;
  total: number;
  paid: number;
  rem: number;
}

/**
 * Every invoice as a list row, ordered by number, largest first across all series (equal numbers:
 * newest first). `totalsOf` lets a caller reuse totals of unchanged invoices between documents.
 */
export function listRows(doc: Doc, totalsOf: (inv: Rec) => Totals = invoiceTotals): ListRow[] {
  const custs = new Map<number, { name: string; code: string }>();
  coll(doc, 'customers').forEach((c, i) =>
    custs.set(Number(c.id), { name: str(c.name), code: String(displayCode(c, i)) }),
  );
  const sums = receiptSums(coll(doc, 'receipts'));
  const stn = obj(doc.stn);
  const names: Record<SerKey, string> = {
    f: str(stn.f).trim() || TAB_DEFAULT.f,
    s: str(stn.s).trim() || TAB_DEFAULT.s,
    n: str(stn.n).trim() || PLAIN_INVOICE,
  };
  const rows = coll(doc, 'invoices').map((inv): ListRow => {
    const key = serKey(inv);
    const cust = custs.get(Number(inv.custId));
    const total = totalsOf(inv).total;
    const paid = paidOn(inv, sums);
    const noText = String(inv.no ?? '');
    const custName = cust?.name ?? '';
    return {
      inv,
      no: num(inv.no),
      noText,
      key,
      number: isZilaf(inv) ? noText : names[key] + ' ' + noText,
      custName,
      code: cust?.code ?? '',
      note: str(inv.note).trim(),
      hay: noText + HAY_SEP + custName,
      date: str(inv.date),
      cash: inv.cash === true,
      total,
      paid,
      rem: total - paid,
    };
  });
  return rows.sort((a, b) => b.no - a.no || Number(b.inv.id) - Number(a.inv.id));
}

/**
 * The rows again after receipts changed (invoices, customers and tab names unchanged): paid and
 * remaining amounts follow the receipts; rows whose figures did not move are the same objects.
 */
export function repayRows(rows: ListRow[], doc: Doc): ListRow[] {
  const sums = receiptSums(coll(doc, 'receipts'));
  let changed = false;
  const out = rows.map((r) => {
    const paid = paidOn(r.inv, sums);
    if (paid === r.paid) return r;
    changed = true;
    return { ...r, paid, rem: r.total - paid };
  });
  return changed ? out : rows;
}

export type Kind = '' | 'cash' | 'credit';

export interface ListFilter {
  /** customer name, code or invoice number */
  text: string;
  /** chosen note; "" for all */
  note: string;
  /** chosen tab; "" for all */
  tab: SerKey | '';
  from: string;
  to: string;
  kind: Kind;
}

export const NO_FILTER: ListFilter = { text: '', note: '', tab: '', from: '', to: '', kind: '' };

/** Does a row pass the text filter: number contains it, customer name contains it, or code equals it. */
function textPasses(r: ListRow, t: string): boolean {
  return t === '' || r.noText.includes(t) || r.custName.includes(t) || r.code === t;
}

/** The order of the notes offered: Arabic collation, one collator for every comparison. */
const byArabic = new Intl.Collator('ar').compare;

/** The notes offered: distinct trimmed non-empty notes of the rows that pass the text filter, sorted. */
export function noteOptions(rows: ListRow[], text: string): string[] {
  const t = text.trim();
  const set = new Set<string>();
  for (const r of rows) if (r.note && textPasses(r, t)) set.add(r.note);
  return [...set].sort(byArabic);
}

/** The rows that pass every filter, in list order. A chosen note that is no longer offered counts as all. */
export function filterRows(
  rows: ListRow[],
  f: ListFilter,
  notes: string[] = noteOptions(rows, f.text),
): ListRow[] {
  const t = f.text.trim();
  const note = f.note && notes.includes(f.note) ? f.note : '';
  return rows.filter(
    (r) =>
      textPasses(r, t) &&
      (note === '' || r.note === note) &&
      (f.from === '' || r.date >= f.from) &&
      (f.to === '' || r.date <= f.to) &&
      (f.kind === '' || (f.kind === 'cash') === r.cash) &&
      (f.tab === '' || r.key === f.tab),
  );
}

// The notes of a whole list (no text typed), kept per list: they are offered again each time the
// search box is emptied.
const allNotes = new WeakMap<ListRow[], string[]>();

/**
 * The notes offered and the rows shown, as noteOptions and filterRows give them, in one walk over
 * the rows: each row's search text is made with the row, and a list with no filter at all is given
 * back as it is.
 */
export function filterList(rows: ListRow[], f: ListFilter): { notes: string[]; shown: ListRow[] } {
  const t = f.text.trim();
  const rest = f.from !== '' || f.to !== '' || f.kind !== '' || f.tab !== '';
  if (t === '' && !rest) {
    let notes = allNotes.get(rows);
    if (!notes) {
      const set = new Set<string>();
      for (const r of rows) if (r.note) set.add(r.note);
      allNotes.set(rows, (notes = [...set].sort(byArabic)));
    }
    const note = f.note && notes.includes(f.note) ? f.note : '';
    return { notes, shown: note === '' ? rows : rows.filter((r) => r.note === note) };
  }
  const byParts = t.includes(HAY_SEP);
  const set = new Set<string>();
  // with a chosen note, the rows without it too: a note that no row passing the text offers counts as all
  const shown: ListRow[] = [];
  const anyNote: ListRow[] | null = f.note ? [] : null;
  for (const r of rows) {
    if (t !== '' && !(byParts ? textPasses(r, t) : r.hay.includes(t) || r.code === t)) continue;
    if (r.note) set.add(r.note);
    if (
      rest &&
      !(
        (f.from === '' || r.date >= f.from) &&
        (f.to === '' || r.date <= f.to) &&
        (f.kind === '' || (f.kind === 'cash') === r.cash) &&
        (f.tab === '' || r.key === f.tab)
      )
    )
      continue;
    if (anyNote) {
      anyNote.push(r);
      if (r.note === f.note) shown.push(r);
    } else shown.push(r);
  }
  const notes = [...set].sort(byArabic);
  return { notes, shown: anyNote && !set.has(f.note) ? anyNote : shown };
}

/** The printed title of the list, with the date bounds when any is given. */
export function listTitle(from: string, to: string, l: Lang = 'ar'): string {
  const [t, until] = l === 'en' ? ['Previous invoices', ' to '] : ['الفواتير السابقة', ' إلى '];
  return from || to ? t + ' (' + (from || '...') + until + (to || '...') + ')' : t;
}

export interface ListSums {
  count: number;
  total: number;
  paid: number;
  rem: number;
}

export function listSums(rows: ListRow[]): ListSums {
  const s: ListSums = { count: rows.length, total: 0, paid: 0, rem: 0 };
  for (const r of rows) {
    s.total += r.total;
    s.paid += r.paid;
    s.rem += r.rem;
  }
  return s;
}

// ---- invoice-tab settings (owner only) ----

/** Show or hide an invoice tab. */
export function setTabShown(key: SerKey, on: boolean): Edit {
  return (doc) => ({ ...doc, stabs: { ...obj(doc.stabs), [key]: on } });
}

/** Sets a tab object's entry, removing it when `value` is undefined and the object when it becomes empty. */
function setEntry(doc: Doc, field: string, key: string, value: unknown): Doc {
  const next: StrMap = { ...obj(doc[field]) };
  if (value === undefined) delete next[key];
  else next[key] = value;
  const out: Doc = { ...doc, [field]: next };
  if (Object.keys(next).length === 0) delete out[field];
  return out;
}

/** Name a tab: the trimmed text, or the default name when empty. Unchanged names give the same document. */
export function setTabName(key: SerKey, text: string): Edit {
  return (doc) => {
    const name = text.trim();
    if (name === storedName(doc, key) && (name !== '' || obj(doc.stn)[key] === undefined)) return doc;
    return setEntry(doc, 'stn', key, name || undefined);
  };
}

/** A tab's first invoice number from its typed text: whole numbers above 0 are kept, anything else clears it. */
export function setTabStart(key: SerKey, text: string): Edit {
  return (doc) => {
    const n = Number(codeText(text) || '0');
    const value = n > 0 ? n : undefined;
    if (obj(doc.invSt)[key] === value) return doc;
    return setEntry(doc, 'invSt', key, value);
  };
}

/** The logo of a tab (an image data URL), removed when empty. */
export function setTabLogo(key: SerKey, dataUrl: string): Edit {
  return (doc) => {
    const brand = obj(doc.brand);
    const logos: StrMap = { ...obj(brand.logos) };
    if (dataUrl) logos[key] = dataUrl;
    else delete logos[key];
    const nb: StrMap = { ...brand, logos };
    if (Object.keys(logos).length === 0) delete nb.logos;
    return { ...doc, brand: nb };
  };
}

/** The skin of the standard sheet, 1 to 5. */
export function invSkin(doc: Doc): number {
  const n = num(doc.invtpl);
  return Number.isInteger(n) && n >= 1 && n <= 5 ? n : 1;
}

export function setSkin(n: number): Edit {
  return (doc) => (doc.invtpl === n ? doc : { ...doc, invtpl: n });
}
