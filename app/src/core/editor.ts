// The invoice editor's form: what the user has typed (all text), and the pure rules that turn it
// into lines, totals and prices. One form serves a sales invoice, its correction, a sales statement
// (quote) and a supplier invoice (purchase).
import type { Doc, Rec } from './doc';
import { coll } from './doc';
import { normDigits, num, numFault, str, type Bounds, type NumFault } from './read';
import { invoiceTotals, lineAmount, zilafAmount, ZILAF, type Totals } from './invoice';
import {
  findByCode,
  findByName,
  lineUnit,
  tierPrice,
  widthMode,
  type Category,
  type ItemType,
} from './items';
import { readPay, type Pay } from './payment';

/** sale: sales invoice (new or correction); quote: sales statement; supplier: purchase invoice. */
export type Mode = 'sale' | 'quote' | 'supplier';
/** Invoice series: '' for the normal tab, 'f' and 's' for the first and second invoice tabs. */
export type Series = '' | 'f' | 's';

/** One typed line: every box as text, plus the unit and width mode its item type gave it. */
export interface LineForm {
  code: string;
  qty: string;
  w: string;
  l: string;
  h: string;
  dens: string;
  price: string;
  disc: string;
  /** unit of a unit line ("قطعة", "كيلو", ...); '' for none */
  u: string;
  /** width mode 2 or 3 of a width line; 0 for none */
  m: number;
  /** kilogram flag carried from a stored line */
  k?: boolean;
  /** delivery notes: the item type chosen from the list */
  tid?: number;
  /** delivery notes: the price follows the customer's price (nothing typed into the box) */
  follow?: boolean;
}

/** Payment details as the picker holds them (empty = not chosen; pm '' = cash). */
export type PayForm = Pay;

export interface EditorForm {
  mode: Mode;
  ser: Series;
  /** id of the record being corrected; null for a new record */
  editId: number | null;
  partyId: number | null;
  /** the name box's text */
  partyName: string;
  /** digits typed into the code box while no party matches them */
  codeText: string;
  /** supplier mode: the supplier's own invoice number */
  supNo: string;
  cash: boolean;
  lines: LineForm[];
  disc: string;
  vat: boolean;
  transport: string;
  down: string;
  note: string;
  pay: PayForm;
  /** "zilaf" for a delivery note (core/delivery); absent for the invoice editor's own records */
  tpl?: string;
}

/** A line as stored in a record. */
export interface LineRec {
  dens: string;
  qty: number;
  w: number;
  l: number;
  h: number;
  price: number;
  disc: number;
  code?: string;
  u?: string;
  m?: number;
  k?: boolean;
}

export function emptyLine(): LineForm {
  return { code: '', qty: '', w: '', l: '', h: '', dens: '', price: '', disc: '', u: '', m: 0 };
}

export function emptyPay(): PayForm {
  return { pm: '', chq: '', due: '', who: '' };
}

export function emptyForm(mode: Mode, ser: Series = ''): EditorForm {
  return {
    mode,
    ser: mode === 'sale' ? ser : '',
    editId: null,
    partyId: null,
    partyName: '',
    codeText: '',
    supNo: '',
    cash: false,
    lines: [emptyLine()],
    disc: '',
    vat: false,
    transport: '',
    down: '',
    note: '',
    pay: emptyPay(),
  };
}

/** A stored figure as a box's text: 0 and what is not a number or a text show an empty box. */
const text = (v: unknown): string => (v === 0 ? '' : str(v));

/** The form of a saved invoice or quote, for its correction. */
export function formFromRecord(rec: Rec, mode: 'sale' | 'quote', parties: Rec[]): EditorForm {
  const lines = (Array.isArray(rec.lines) ? (rec.lines as Rec[]) : []).map((l): LineForm => ({
    code: l.code === undefined || l.code === null ? '' : String(l.code),
    qty: text(l.qty),
    w: text(l.w),
    l: text(l.l),
    h: text(l.h),
    dens: typeof l.dens === 'string' ? l.dens : '',
    price: text(l.price),
    disc: text(l.disc),
    u: typeof l.u === 'string' ? l.u : '',
    m: l.m === 2 || l.m === 3 ? l.m : 0,
    ...(l.k ? { k: true } : {}),
  }));
  const party = parties.find((p) => p.id === rec.custId);
  return {
    mode,
    ser: mode === 'sale' && (rec.ser === 'f' || rec.ser === 's') ? rec.ser : '',
    editId: rec.id,
    partyId: party ? party.id : null,
    partyName: party ? String(party.name ?? '') : '',
    codeText: '',
    supNo: '',
    cash: mode === 'sale' && rec.cash === true,
    lines: lines.length ? lines : [emptyLine()],
    disc: text(rec.disc),
    vat: rec.vat === true,
    transport: text(rec.transport),
    down: mode === 'sale' && rec.cash !== true ? text(rec.down) : '',
    note: typeof rec.note === 'string' ? rec.note : '',
    pay: readPay(rec),
  };
}

/** The figure boxes of the form: a line's, and the invoice's own. */
export type BoxKey = 'qty' | 'w' | 'l' | 'h' | 'price' | 'disc' | 'transport' | 'down';

/**
 * What each figure box allows. Nothing is negative; a discount is a percentage; the upper ends are
 * far above any real sale (measures in cm) and catch a slip such as a quantity of 1000000000.
 */
export const BOX_BOUNDS: Record<BoxKey, Bounds> = {
  qty: { min: 0, max: 100_000 },
  w: { min: 0, max: 10_000 },
  l: { min: 0, max: 10_000 },
  h: { min: 0, max: 10_000 },
  price: { min: 0, max: 10_000_000 },
  disc: { min: 0, max: 100 },
  transport: { min: 0, max: 10_000_000 },
  down: { min: 0, max: 1_000_000_000 },
};

/** A figure box that is wrong: its line (null for the invoice's own boxes), its key and the fault. */
export interface BoxFault {
  row: number | null;
  key: BoxKey;
  fault: NumFault;
}

/** The measure boxes a line uses: none for a unit line, no height in width mode 3. */
export function lineBoxes(line: LineForm): BoxKey[] {
  if (line.u !== '') return ['qty', 'price', 'disc'];
  if (line.m === 3) return ['qty', 'w', 'l', 'price', 'disc'];
  return ['qty', 'w', 'l', 'h', 'price', 'disc'];
}

/** The fault of one box of a line, or null. */
export function lineFault(line: LineForm, key: 'qty' | 'w' | 'l' | 'h' | 'price' | 'disc'): NumFault | null {
  return lineBoxes(line).includes(key) ? numFault(line[key], BOX_BOUNDS[key]) : null;
}

/** Every wrong figure box of the form, lines first; a box the form does not use counts for nothing. */
export function formFaults(form: EditorForm): BoxFault[] {
  const out: BoxFault[] = [];
  form.lines.forEach((line, row) => {
    for (const key of lineBoxes(line)) {
      const fault = numFault(line[key as 'qty'], BOX_BOUNDS[key]);
      if (fault) out.push({ row, key, fault });
    }
  });
  const own: ('disc' | 'transport' | 'down')[] = ['disc', 'transport'];
  if (form.mode !== 'quote' && !form.cash) own.push('down');
  for (const key of own) {
    const fault = numFault(form[key], BOX_BOUNDS[key]);
    if (fault) out.push({ row: null, key, fault });
  }
  return out;
}

/** A typed line as stored: numbers, the item's own name when the text finds one, no unused measures. */
export function lineRecord(line: LineForm, types: ItemType[]): LineRec {
  const typed = line.dens.trim();
  const found = findByName(types, typed);
  const unit = line.u !== '';
  const rec: LineRec = {
    dens: found ? String(found.name) : typed,
    qty: num(line.qty),
    w: unit ? 0 : num(line.w),
    l: unit ? 0 : num(line.l),
    h: unit || line.m === 3 ? 0 : num(line.h),
    price: num(line.price),
    disc: num(line.disc),
  };
  const code = normDigits(line.code).trim();
  if (code) rec.code = code;
  if (unit) rec.u = line.u;
  else if (line.m === 2 || line.m === 3) rec.m = line.m;
  if (line.k) rec.k = true;
  return rec;
}

/** The lines a record keeps: an item name and a line amount above 0, in the order typed. */
export function keptLines(form: EditorForm, types: ItemType[], tpl?: string): LineRec[] {
  const out: LineRec[] = [];
  for (const line of form.lines) {
    const rec = lineRecord(line, types);
    if (rec.dens !== '' && (tpl === ZILAF ? zilafAmount(rec) : lineAmount(rec)) > 0) out.push(rec);
  }
  return out;
}

/** The invoice the form describes (for its totals): kept lines and the invoice-level amounts. */
export function formInvoice(form: EditorForm, types: ItemType[], tpl?: string): Rec {
  return {
    id: form.editId ?? 0,
    lines: keptLines(form, types, tpl),
    disc: num(form.disc),
    vat: form.vat,
    transport: num(form.transport),
    ...(tpl ? { tpl } : {}),
  };
}

export function formTotals(form: EditorForm, types: ItemType[], tpl?: string): Totals {
  return invoiceTotals(formInvoice(form, types, tpl));
}

/** The amount paid now: 0 for a quote, the whole total for a cash sale, else the typed down payment. */
export function payAmount(form: EditorForm, total: number): number {
  if (form.mode === 'quote') return 0;
  if (form.cash) return total;
  return num(form.down);
}

/** The price tier of a customer (3 when absent or not 1 to 5). */
export function tierOf(customer: Rec | undefined): number {
  const t = num(customer?.tier);
  return Number.isInteger(t) && t >= 1 && t <= 5 ? t : 3;
}

/** The price a found item type gives a new line: `buy` for a supplier invoice, else the tier price. */
export function typePrice(type: ItemType, mode: Mode, tier: number): number {
  return mode === 'supplier' ? num(type.buy) : tierPrice(type, tier);
}

function applyType(
  line: LineForm,
  type: ItemType,
  categories: Category[],
  price: number,
  setCode: boolean,
): LineForm {
  const u = lineUnit(type, categories);
  const m = u ? 0 : widthMode(type, categories);
  const out: LineForm = { ...line, price: price ? String(price) : '', u, m };
  if (setCode && typeof type.code === 'number' && Number.isFinite(type.code)) out.code = String(type.code);
  return out;
}

/** The code box of a line changed: the typed code, and when an item type has it, its name, price and unit. */
export function setLineCode(
  line: LineForm,
  code: string,
  types: ItemType[],
  categories: Category[],
  mode: Mode,
  tier: number,
): LineForm {
  const type = findByCode(types, code);
  const next = { ...line, code };
  if (!type) return next;
  return {
    ...applyType(next, type, categories, typePrice(type, mode, tier), false),
    dens: String(type.name ?? ''),
  };
}

/** The name box of a line changed: the typed text, and when it finds an item type, its price, unit and code. */
export function setLineName(
  line: LineForm,
  name: string,
  types: ItemType[],
  categories: Category[],
  mode: Mode,
  tier: number,
): LineForm {
  const type = findByName(types, name);
  const next = { ...line, dens: name };
  if (!type) return next;
  return applyType(next, type, categories, typePrice(type, mode, tier), true);
}

/**
 * The customer changed from one price tier to another: every line whose name is exactly an item
 * type's name and whose price box is empty or still shows that type's price for the old tier takes
 * the price for the new tier. Lines with a price of their own are left as they are.
 */
export function repriceLines(
  lines: LineForm[],
  types: ItemType[],
  oldTier: number,
  newTier: number,
): LineForm[] {
  if (oldTier === newTier) return lines;
  let changed = false;
  const out = lines.map((line) => {
    const name = line.dens.trim();
    if (!name) return line;
    const type = types.find((t) => t.name === name);
    if (!type) return line;
    const box = line.price.trim();
    if (box !== '' && Math.abs(num(box) - tierPrice(type, oldTier)) > 1e-9) return line;
    const p = tierPrice(type, newTier);
    const price = p ? String(p) : '';
    if (price === line.price) return line;
    changed = true;
    return { ...line, price };
  });
  return changed ? out : lines;
}

/**
 * The price a line's item type would give (found by name), when the typed price differs from it
 * by more than 0.001 and that price is above 0; null otherwise. Shown to the owner as a changed price.
 */
export function changedPrice(line: LineForm, types: ItemType[], mode: Mode, tier: number): number | null {
  if (line.price.trim() === '') return null;
  const type = findByName(types, line.dens);
  if (!type) return null;
  const given = typePrice(type, mode, tier);
  if (!(given > 0)) return null;
  return Math.abs(num(line.price) - given) > 0.001 ? given : null;
}

/** Distinct trimmed line names that find no item type, in the order typed, with the first such line. */
export function unknownNames(lines: LineForm[], types: ItemType[]): { name: string; line: LineForm }[] {
  const out: { name: string; line: LineForm }[] = [];
  const seen = new Set<string>();
  for (const line of lines) {
    const name = line.dens.trim();
    if (!name || seen.has(name)) continue;
    seen.add(name);
    if (!findByName(types, name)) out.push({ name, line });
  }
  return out;
}

/** The party a form has chosen, when it still exists. */
export function formParty(doc: Doc, form: EditorForm): Rec | undefined {
  if (form.partyId === null) return undefined;
  return coll(doc, form.mode === 'supplier' ? 'suppliers' : 'customers').find((p) => p.id === form.partyId);
}
