// Payment details carried by every money record (method, cheque, cash handler), the cash handlers'
// list, customer receipts against a sales invoice and supplier payouts.
import { coll, takeId, type Doc, type Edit, type Rec } from './doc';
import { texts } from './lang';
import { readNumber } from './read';

export type Method = '' | 'voda' | 'insta' | 'cheque';

/** The methods in their order on screen; '' is cash in the cash box. */
const METHOD_TEXT = texts(
  'payment.METHODS',
  { cash: 'نقدي', cashHint: 'فلوس في الخزنة', voda: 'كاش', insta: 'إنستا باي', cheque: 'شيك' },
  {
    cash: 'Cash',
    cashHint: 'Money in the cash box',
    voda: 'Mobile cash',
    insta: 'InstaPay',
    cheque: 'Cheque',
  },
);

/** Each label reads in the interface's language; the stored value is `pm`. */
export const METHODS: readonly { pm: Method; readonly label: string; readonly hint?: string }[] = [
  {
    pm: '',
    get label() {
      return METHOD_TEXT.cash;
    },
    get hint() {
      return METHOD_TEXT.cashHint;
    },
  },
  {
    pm: 'voda',
    get label() {
      return METHOD_TEXT.voda;
    },
  },
  {
    pm: 'insta',
    get label() {
      return METHOD_TEXT.insta;
    },
  },
  {
    pm: 'cheque',
    get label() {
      return METHOD_TEXT.cheque;
    },
  },
];

/** Label of a stored method; absent or unknown reads as cash. */
export function methodLabel(pm: unknown): string {
  return (METHODS.find((m) => m.pm === pm) ?? METHODS[0]).label;
}

/** The payment details as a picker holds them. */
export interface Pay {
  pm: Method;
  chq: string;
  due: string;
  who: string;
}

export const NO_PAY: Pay = { pm: '', chq: '', due: '', who: '' };

/** The fields written into a record: only what was chosen. */
export function payFields(p: Pay): Partial<Record<'pm' | 'chq' | 'due' | 'who', string>> {
  const out: Partial<Record<'pm' | 'chq' | 'due' | 'who', string>> = {};
  if (p.who) out.who = p.who;
  if (p.pm) out.pm = p.pm;
  if (p.pm === 'cheque') {
    const chq = p.chq.trim();
    if (chq) out.chq = chq;
    if (p.due) out.due = p.due;
  }
  return out;
}

/** A record's payment details read into a picker; absent fields are empty. */
export function readPay(r: Rec | undefined): Pay {
  const s = (v: unknown) => (typeof v === 'string' ? v : '');
  const pm = s(r?.pm);
  return {
    pm: (METHODS.some((m) => m.pm === pm) ? pm : '') as Method,
    chq: s(r?.chq),
    due: s(r?.due),
    who: s(r?.who),
  };
}

// ---- cash handlers ----

/** The built-in handlers, used while the document holds none. */
export const DEFAULT_WHOS: readonly string[] = ['محمد', 'أحمد', 'محمود', 'أخرى'];

/** The cash handlers in display order: the document's list, or the built-in one when it is empty. */
export function whosOf(doc: Doc): string[] {
  const w = Array.isArray(doc.whos)
    ? (doc.whos as unknown[]).filter((x): x is string => typeof x === 'string')
    : [];
  return w.length ? w : [...DEFAULT_WHOS];
}

export const WHO_MSG = {
  exists: 'الاسم موجود بالفعل',
  inUse: 'لا يمكن حذف اسم عليه حركات، غيّر اسمه بدلاً من ذلك',
} as const;

/** Collections whose records carry a cash handler. */
const WHO_KEYS = ['invoices', 'receipts', 'purchases', 'payouts', 'cashbook'] as const;

/** Result of a handler change: an edit, or the message that refuses it ('' and no edit: nothing to do). */
export interface WhoChange {
  edit?: Edit;
  msg: string;
}

/** Renames a handler in the list and in every record that carries the old name, in one edit. */
export function renameWho(doc: Doc, from: string, typed: string): WhoChange {
  const to = typed.trim();
  if (!to || to === from) return { msg: '' };
  const list = whosOf(doc);
  if (list.includes(to)) return { msg: WHO_MSG.exists };
  return {
    msg: '',
    edit: (d) => {
      const cur = whosOf(d);
      if (!cur.includes(from) || cur.includes(to)) return d;
      const out: Doc = { ...d, whos: cur.map((w) => (w === from ? to : w)) };
      for (const k of WHO_KEYS) {
        const recs = coll(d, k);
        if (!recs.some((r) => r && r.who === from)) continue;
        out[k] = recs.map((r) => (r && r.who === from ? { ...r, who: to } : r));
      }
      return out;
    },
  };
}

/** Whether any money record names the handler. */
export function whoInUse(doc: Doc, name: string): boolean {
  return WHO_KEYS.some((k) => coll(doc, k).some((r) => r && r.who === name));
}

/** Removes a handler no record names; the last one is never removed. */
export function deleteWho(doc: Doc, name: string): WhoChange {
  const list = whosOf(doc);
  if (list.length <= 1 || !list.includes(name)) return { msg: '' };
  if (whoInUse(doc, name)) return { msg: WHO_MSG.inUse };
  return {
    msg: '',
    edit: (d) => {
      const cur = whosOf(d);
      if (cur.length <= 1 || whoInUse(d, name)) return d;
      return { ...d, whos: cur.filter((w) => w !== name) };
    },
  };
}

/** Appends a handler; the first change of a document without a list stores the built-in names too. */
export function addWho(doc: Doc, typed: string): WhoChange {
  const name = typed.trim();
  if (!name) return { msg: '' };
  if (whosOf(doc).includes(name)) return { msg: WHO_MSG.exists };
  return {
    msg: '',
    edit: (d) => {
      const cur = whosOf(d);
      return cur.includes(name) ? d : { ...d, whos: [...cur, name] };
    },
  };
}

// ---- receipts and payouts ----

/** A receipt against a sales invoice; null when the amount is not above 0. */
export function addReceipt(invId: number, typed: string, today: string, pay: Pay): Edit | null {
  const amount = readNumber(typed);
  if (amount === null || !(amount > 0)) return null;
  return (doc) => {
    const { id, next } = takeId(doc);
    const rec: Rec = { id, invId, amount, date: today, ...payFields(pay) };
    return { ...doc, receipts: [...coll(doc, 'receipts'), rec], next };
  };
}

/** A payment to a supplier; null when the amount is not above 0 (money records hold positive amounts). */
export function addPayout(suppId: number, typed: string, today: string, pay: Pay): Edit | null {
  const amount = readNumber(typed);
  if (amount === null || !(amount > 0)) return null;
  return (doc) => {
    const { id, next } = takeId(doc);
    const rec: Rec = { id, suppId, amount, date: today, ...payFields(pay) };
    return { ...doc, payouts: [...coll(doc, 'payouts'), rec], next };
  };
}

/**
 * A purchase entered as a bare amount on the supplier's card; null when the amount is not above 0
 * ("-500" would book a negative purchase: money records hold positive amounts).
 */
export function addBarePurchase(suppId: number, typed: string, note: string, today: string): Edit | null {
  const amount = readNumber(typed);
  if (amount === null || !(amount > 0)) return null;
  return (doc) => {
    const { id, next } = takeId(doc);
    const rec: Rec = { id, suppId, amount, note: note.trim() || 'مشتريات', date: today };
    return { ...doc, purchases: [...coll(doc, 'purchases'), rec], next };
  };
}

/** Deletes a purchase. */
export function deletePurchase(id: number): Edit {
  return (doc) => {
    const list = coll(doc, 'purchases');
    return list.some((p) => p && p.id === id)
      ? { ...doc, purchases: list.filter((p) => !p || p.id !== id) }
      : doc;
  };
}
