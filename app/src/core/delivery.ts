// Delivery notes ("إذن تسليم"): the sales invoices of a factory whose template is "zilaf". The note is
// written with the invoice editor's form (core/editor); its lines pick an item type from a list and
// are priced by width or by kilogram at the customer's own price. A line whose price was not typed
// follows the customer's price as it is in the document, also while the note is being written (a
// price saved with "💾" meanwhile applies at once) and on the document the save meets.
import type { Doc, Edit, Rec } from './doc';
import { formParty, type EditorForm, type LineForm } from './editor';
import { saveEdit } from './editorSave';
import { custPrice, storedPrice } from './custPrices';
import { zilafAmount, ZILAF } from './invoice';
import { sortTypes, typesOf, type ItemType } from './items';
import { num } from './read';

/** An empty line of a delivery note: no type yet, the price follows the customer's. */
export function emptyNoteLine(): LineForm {
  return { code: '', qty: '', w: '', l: '', h: '', dens: '', price: '', disc: '', u: '', m: 0, follow: true };
}

/** The item types a line offers: by display code, then by id. */
export function noteTypes(types: ItemType[]): ItemType[] {
  return sortTypes(types);
}

/** The type a line stands for: the one chosen from the list, else the first bearing its stored name. */
export function lineType(line: LineForm, types: ItemType[]): ItemType | undefined {
  if (line.tid !== undefined) return types.find((t) => t.id === line.tid);
  const name = line.dens.trim();
  return name ? types.find((t) => t.name === name) : undefined;
}

/** A type chosen from the list: its name and kilogram flag; the price follows the customer's again. */
export function chooseNoteType(line: LineForm, type: ItemType): LineForm {
  return { ...line, tid: type.id, dens: String(type.name), k: !!type.kilo, follow: true, price: '' };
}

/** A price typed into the box fixes the line's price. */
export function typeNotePrice(line: LineForm, text: string): LineForm {
  return { ...line, price: text, follow: false };
}

/**
 * The line as the note stands: a following line shows the customer's price for its type; a
 * kilogram line has no width or length. (A stored line opened for correction keeps its price.)
 */
export function resolveNoteLine(line: LineForm, customer: Rec | undefined, types: ItemType[]): LineForm {
  const type = lineType(line, types);
  const k = type ? !!type.kilo : !!line.k;
  const price = line.follow && type ? String(custPrice(customer, type)) : line.price;
  const out: LineForm = { ...line, price, h: '', disc: '', u: '', m: 0, k };
  if (type) out.dens = String(type.name);
  if (k) {
    out.w = '';
    out.l = '';
  } else delete out.k;
  return out;
}

/** The form as it would be saved on `doc`: lines resolved, no discount, no VAT, never a cash sale. */
export function resolveNote(doc: Doc, form: EditorForm): EditorForm {
  const customer = formParty(doc, form);
  const types = typesOf(doc);
  return {
    ...form,
    tpl: ZILAF,
    cash: false,
    disc: '',
    vat: false,
    lines: form.lines.map((l) => resolveNoteLine(l, customer, types)),
  };
}

/** Whether anything was typed or chosen on a line. */
function touched(line: LineForm): boolean {
  return (
    line.tid !== undefined || [line.dens, line.qty, line.w, line.l, line.price].some((t) => t.trim() !== '')
  );
}

/**
 * The rows of a resolved note that saving will drop although something was typed on them: no type,
 * no count, no price above 0, or neither a width nor the kilogram flag. Shown before the save.
 */
export function droppedRows(resolved: EditorForm): number[] {
  const out: number[] = [];
  resolved.lines.forEach((l, i) => {
    if (!touched(l)) return;
    const rec = { qty: num(l.qty), w: num(l.w), price: num(l.price), k: l.k };
    if (!l.dens.trim() || !(zilafAmount(rec) > 0)) out.push(i);
  });
  return out;
}

/**
 * "💾 احفظ … كسعر دائم" under a line: the price to offer, when a customer and a type are chosen, the
 * line's price is above 0 and the customer has no stored price for the type or another one; else null.
 */
export function permanentOffer(
  resolvedLine: LineForm,
  customer: Rec | undefined,
  type: ItemType | undefined,
): number | null {
  if (!customer || !type) return null;
  const price = num(resolvedLine.price);
  if (!(price > 0)) return null;
  const stored = storedPrice(customer, type.id);
  return stored !== null && Math.abs(stored - price) <= 0.001 ? null : price;
}

/**
 * The owner's changed-price mark: the customer's price for the type, when the line's price was
 * typed and differs from it by more than 0.001 and that price is above 0; else null.
 */
export function noteChangedPrice(
  line: LineForm,
  customer: Rec | undefined,
  type: ItemType | undefined,
): number | null {
  if (line.follow || !type || line.price.trim() === '') return null;
  const given = custPrice(customer, type);
  if (!(given > 0)) return null;
  return Math.abs(num(line.price) - given) > 0.001 ? given : null;
}

/** The save edit of a delivery note: the form resolved on the document the save meets, then saved. */
export function noteSaveEdit(form: EditorForm, today: string): Edit {
  return (doc) => saveEdit(resolveNote(doc, form), today)(doc);
}
