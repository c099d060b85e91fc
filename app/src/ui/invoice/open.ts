// Opening the invoice editor from other screens, and what it announces after a save.
//
// Correction of a saved sales invoice (the invoice card's "✎ تعديل الفاتورة"):
//   - embed it where the card is:  <InvoiceEditor {...sectionProps} mode="sale" editId={inv.id} onDone={close} />
//     (onDone(id) after the save, onDone(null) on "إلغاء التعديل"), or
//   - call openCorrection(inv.id): the invoice tab of the invoice's series (sub-tab "new", "newf" or
//     "news") opens the correction. The customers section listens with onOpenRequest((section, sub) => ...)
//     and switches to that sub-tab; the tab picks the request up with takeCorrection(sub).
// A quote is corrected by embedding <InvoiceEditor mode="quote" editId={quote.id} ... />.
//
// After a save the editor tabs call onSaved listeners: ('invoices', id) for a new sales invoice,
// ('purchases', id) for a new supplier invoice, so the sections can open the saved record's card.
// After a new purchase the supplier tab switches the section to "list" (when registered); the list
// opens the purchase it gets from takeSaved('purchases') when it mounts.
// A section that shows the saved invoice's card itself registers it in SAVED_CARD; the invoice
// profit box of a sales invoice being written is drawn from PROFIT_BOX when registered.
import type { ComponentType } from 'preact';
import type { Doc, Rec } from '../../core/doc';
import { coll } from '../../core/doc';
import type { SectionProps } from '../sections';
import { getState } from '../../data/store';

export type OpenListener = (section: 'customers' | 'suppliers', sub: string) => void;
export type SavedListener = (key: 'invoices' | 'purchases', id: number) => void;

const openers = new Set<OpenListener>();
const savers = new Set<SavedListener>();
const pending = new Map<string, number>();

/** The invoice tab (sub-tab key) of an invoice's series. */
export function invoiceTab(doc: Doc, id: number): string {
  const inv = coll(doc, 'invoices').find((i) => i.id === id);
  return inv?.ser === 'f' ? 'newf' : inv?.ser === 's' ? 'news' : 'new';
}

/** Asks for the correction of sales invoice `id` in its series' invoice tab. */
export function openCorrection(id: number, doc: Doc | null = getState().doc): void {
  const sub = doc ? invoiceTab(doc, id) : 'new';
  pending.set(sub, id);
  openers.forEach((fn) => fn('customers', sub));
}

/** The correction asked for in tab `sub`, once (null when none). */
export function takeCorrection(sub: string): number | null {
  const id = pending.get(sub);
  pending.delete(sub);
  return id ?? null;
}

/** Whether a correction waits for tab `sub` (without taking it). */
export function hasCorrection(sub: string): boolean {
  return pending.has(sub);
}

export function onOpenRequest(fn: OpenListener): () => void {
  openers.add(fn);
  return () => openers.delete(fn);
}

export function onSaved(fn: SavedListener): () => void {
  savers.add(fn);
  return () => savers.delete(fn);
}

const lastSaved = new Map<string, number>();

export function announceSaved(key: 'invoices' | 'purchases', id: number): void {
  lastSaved.set(key, id);
  savers.forEach((fn) => fn(key, id));
}

/** The id of the record of `key` saved last by the editor, once (null when none). */
export function takeSaved(key: 'invoices' | 'purchases'): number | null {
  const id = lastSaved.get(key);
  lastSaved.delete(key);
  return id ?? null;
}

/**
 * The invoice profit box of a sales invoice (being written, or opened on its card) and the profit
 * chip of the card's head, when the profit screen provides them.
 */
export const PROFIT_BOX: {
  box?: ComponentType<{ doc: Doc; inv: Rec; role: string; user: string }>;
  chip?: ComponentType<{ doc: Doc; inv: Rec; role: string }>;
} = {};

/** The card of a just-saved sales invoice, when the invoice list provides one. */
export const SAVED_CARD: {
  card?: ComponentType<SectionProps & { invId: number; onClose: () => void; onNew: () => void }>;
} = {};
