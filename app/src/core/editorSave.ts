// The records the invoice editor writes, and its other edits: adding a party from the name box,
// the party's phone, item types for unknown names, and deleting an invoice or a quote.
import type { Doc, Edit, Rec } from './doc';
import { coll, nextCustomerCode, takeId } from './doc';
import { invoiceTotals, ZILAF } from './invoice';
import { roundTo } from './money';
import {
  formFaults,
  formParty,
  keptLines,
  payAmount,
  unknownNames,
  type EditorForm,
  type LineRec,
} from './editor';
import { normDigits, num } from './read';
import { invoiceNo, NOTE_BASE, prevBalance, quoteNo } from './editorAccount';
import { addMissingTypes, typesOf } from './items';
import { payFields } from './payment';

/** One summary item of a purchase line: quantity × price is the line's value after its discount. */
export function purchaseItem(line: LineRec): { name: string; unit: string; qty: number; price: number } {
  const after = line.price * (1 - line.disc / 100);
  if (line.u) return { name: line.dens, unit: line.u, qty: line.qty, price: roundTo(after, 2) };
  if (line.m === 2 || line.m === 3)
    return { name: line.dens, unit: 'قطعة', qty: line.qty, price: roundTo((line.w / 100) * after, 2) };
  const volume = ((line.w * line.l * line.h) / 1000000) * line.qty;
  return { name: line.dens, unit: 'م³', qty: roundTo(volume, 3), price: roundTo(after, 2) };
}

function brandTemplate(doc: Doc): string {
  const b = doc.brand;
  return b && typeof b === 'object' && typeof (b as Rec).template === 'string'
    ? ((b as Rec).template as string)
    : '';
}

/** Why a form cannot be saved on a document, or '' when it can. */
export type Blocker = '' | 'party' | 'input' | 'total' | 'names' | 'gone';

/**
 * The record that saving the form writes into the document (with its `id`), or why none is written.
 * Numbers, the previous balance and the opening balance are taken from `doc`, the document the
 * save is applied to. `today` is the local date (YYYY-MM-DD).
 */
export function assemble(doc: Doc, form: EditorForm, today: string): { rec: Rec | null; why: Blocker } {
  const party = formParty(doc, form);
  if (!party) return { rec: null, why: 'party' };
  const types = typesOf(doc);
  const key = form.mode === 'quote' ? 'quotes' : form.mode === 'supplier' ? 'purchases' : 'invoices';
  const orig = form.editId !== null ? coll(doc, key).find((r) => r.id === form.editId) : undefined;
  if (form.editId !== null && (!orig || form.mode === 'supplier')) return { rec: null, why: 'gone' };
  if (formFaults(form).length) return { rec: null, why: 'input' };
  if (!orig && unknownNames(form.lines, types).length) return { rec: null, why: 'names' };

  const tpl = orig
    ? typeof orig.tpl === 'string'
      ? orig.tpl
      : undefined
    : form.tpl === ZILAF
      ? ZILAF
      : brandTemplate(doc) === 'dovani'
        ? 'dovani'
        : undefined;
  const lines = keptLines(form, types, tpl);
  const disc = num(form.disc);
  const transport = num(form.transport);
  const total = invoiceTotals({
    id: 0,
    lines,
    disc,
    vat: form.vat,
    transport,
    ...(tpl ? { tpl } : {}),
  }).total;
  if (!(total > 0)) return { rec: null, why: 'total' };
  const paid = payAmount(form, total);
  const pay = paid > 0 ? payFields(form.pay) : {};
  const id = orig ? orig.id : takeId(doc).id;
  const date = orig && typeof orig.date === 'string' ? orig.date : today;
  const note = form.note.trim();

  if (form.mode === 'supplier') {
    const rec: Rec = {
      id,
      suppId: party.id,
      amount: total,
      note: lines.map((l) => l.dens).join('، '),
      date,
      no: form.supNo.trim(),
      items: lines.map(purchaseItem),
      paid,
      lines,
      disc,
      vat: form.vat,
      transport,
      prev: prevBalance(doc, form),
      cash: form.cash,
      ...pay,
    };
    return { rec, why: '' };
  }

  const quote = form.mode === 'quote';
  const no = orig
    ? orig.no
    : quote
      ? quoteNo(doc)
      : invoiceNo(doc, form.ser, tpl === ZILAF ? NOTE_BASE : undefined);
  const ser = orig ? orig.ser : form.ser || undefined;
  const rec: Rec = {
    id,
    no,
    ...(!quote && (ser === 'f' || ser === 's') ? { ser } : {}),
    custId: party.id,
    date,
    cash: quote ? false : form.cash,
    lines,
    disc,
    vat: form.vat,
    transport,
    prev: quote ? 0 : prevBalance(doc, form),
    down: quote ? 0 : paid,
    op: num(party.opening),
    note,
    ...(tpl ? { tpl } : {}),
    ...(quote ? {} : pay),
  };
  return { rec, why: '' };
}

/**
 * The save edit: appends the new record (taking its id from the counter) or replaces the corrected
 * one. A form that cannot be saved on the document the edit meets leaves it unchanged.
 */
export function saveEdit(form: EditorForm, today: string): Edit {
  return (doc) => {
    const { rec } = assemble(doc, form, today);
    if (!rec) return doc;
    const key = form.mode === 'quote' ? 'quotes' : form.mode === 'supplier' ? 'purchases' : 'invoices';
    const list = coll(doc, key);
    if (form.editId !== null) return { ...doc, [key]: list.map((r) => (r.id === rec.id ? rec : r)) };
    return { ...doc, [key]: [...list, rec], next: takeId(doc).next };
  };
}

/** Adds a party typed into the name box: a customer with the next code and the cash tier 4, or a supplier. */
export function addPartyEdit(kind: 'customers' | 'suppliers', name: string): Edit {
  return (doc) => {
    const { id, next } = takeId(doc);
    const list = coll(doc, kind);
    const rec: Rec =
      kind === 'customers'
        ? { id, name: name.trim(), phone: '', code: nextCustomerCode(doc), tier: 4 }
        : { id, name: name.trim(), phone: '' };
    return { ...doc, [kind]: [...list, rec], next };
  };
}

/** Writes a party's phone as typed in the editor's phone box, Arabic digits as ASCII. */
export function setPhoneEdit(kind: 'customers' | 'suppliers', id: number, typed: string): Edit {
  const phone = normDigits(typed);
  return (doc) => {
    const list = coll(doc, kind);
    const i = list.findIndex((p) => p.id === id);
    if (i < 0 || list[i].phone === phone) return doc;
    const copy = list.slice();
    copy[i] = { ...list[i], phone };
    return { ...doc, [kind]: copy };
  };
}

/**
 * "إضافة للأصناف" beside an unknown name: adds the item type with the line's typed price (a sales
 * form), or with price 0, the line's price as purchase price and the line's unit (a supplier form).
 */
export function addTypeEdit(form: EditorForm, name: string): Edit {
  const first = form.lines.find((l) => l.dens.trim() === name);
  const price = num(first?.price);
  const item =
    form.mode === 'supplier' ? { name, price: 0, buy: price, unit: first?.u || undefined } : { name, price };
  return addMissingTypes([item]);
}

/** Deletes a sales invoice together with every receipt paid against it. */
export function deleteInvoiceEdit(id: number): Edit {
  return (doc) => {
    const invoices = coll(doc, 'invoices');
    if (!invoices.some((i) => i.id === id)) return doc;
    const receipts = coll(doc, 'receipts');
    const kept = receipts.filter((r) => r.invId !== id);
    return {
      ...doc,
      invoices: invoices.filter((i) => i.id !== id),
      receipts: kept.length === receipts.length ? receipts : kept,
    };
  };
}

/** Deletes a sales statement; nothing else refers to it. */
export function deleteQuoteEdit(id: number): Edit {
  return (doc) => {
    const quotes = coll(doc, 'quotes');
    if (!quotes.some((q) => q.id === id)) return doc;
    return { ...doc, quotes: quotes.filter((q) => q.id !== id) };
  };
}
