// What the printed sheets of a sales invoice, a quote, a purchase and a delivery note show: every
// text and figure of the standard sheet, the second template's sheet and the delivery note.
import { dmyLong, dmyShort, weekday } from './dates';
import { coll, displayCode, pictureAddress, type Doc, type Rec } from './doc';
import {
  invoiceTotals,
  isUnitLine,
  isWidthLine,
  isZilaf,
  lineAmount,
  unitPrice,
  zilafAmount,
  zilafPiece,
  paidOn,
  receiptSums,
  type Line,
  type Totals,
} from './invoice';
import { invTabName, pad5, serKey } from './invlist';
import { fmtNum, roundPound } from './money';
import { purchaseLines } from './purchases';
import { num, str } from './read';
import { amountWords } from './words';
import { english } from './english';
import { inLang, texts, type Lang } from './lang';

/** The sheets' own texts; a sheet is drawn in the language it prints in, which may not be the interface's. */
export const SHEET_TEXT = texts(
  'sheet.SHEET_TEXT',
  {
    purchaseNo: 'فاتورة شراء رقم',
    quoteNo: 'بيان بيع رقم',
    no: 'رقم ',
    invoiceNo: 'رقم الفاتورة',
    type: 'النوع',
    quote: 'عرض سعر',
    purchaseType: 'نوع الشراء',
    saleType: 'نوع البيع',
    cash: 'نقدي',
    credit: 'آجل',
    metre: 'متر',
    cubic: 'م³',
    cubicMetre: 'متر مكعب',
    foam: 'فوم ',
    kg: ' كجم',
    disc: 'خصم',
    discValue: 'قيمة الخصم',
    volume: 'إجمالي الحجم م³',
    invoiceTotal: 'إجمالي الفاتورة',
    invoiceValue: 'قيمة الفاتورة',
    prevAccount: 'حساب سابق',
    prevBalance: 'رصيد سابق',
    transport: 'نقل',
    down: 'تنزيل دفعة',
    payment: 'دفعة',
    vat: 'ضريبة 14% (مشمولة)',
    currency: ' ج.م',
    total: 'الإجمالي',
    accountTotal: 'إجمالي الحساب',
    words: 'المبلغ كتابة: ',
    deliveryNote: 'إذن تسليم ',
  },
  {
    purchaseNo: 'Purchase invoice no.',
    quoteNo: 'Sales statement no.',
    no: 'No. ',
    invoiceNo: 'Invoice no.',
    type: 'Type',
    quote: 'Price quote',
    purchaseType: 'Purchase type',
    saleType: 'Sale type',
    cash: 'Cash',
    credit: 'Credit',
    metre: 'm',
    cubic: 'm³',
    cubicMetre: 'Cubic metre',
    foam: 'Foam ',
    kg: ' kg',
    disc: 'Discount',
    discValue: 'Discount value',
    volume: 'Total volume m³',
    invoiceTotal: 'Invoice total',
    invoiceValue: 'Invoice value',
    prevAccount: 'Previous balance',
    prevBalance: 'Previous balance',
    transport: 'Transport',
    down: 'Down payment',
    payment: 'Payment',
    vat: 'VAT 14% (included)',
    currency: ' EGP',
    total: 'Total',
    accountTotal: 'Account total',
    words: 'Amount in words: ',
    deliveryNote: 'Delivery note ',
  },
);

/** A fixed word kept in the document (a unit, a tab's own name) as a sheet in `l` prints it. */
const word = (t: string, l: Lang): string => (l === 'en' ? english(t) : t);

export type SheetKind = 'sale' | 'quote' | 'purchase';
export type Layout = 'std' | 'dovani' | 'zilaf';

type StrMap = Record<string, unknown>;
const obj = (v: unknown): StrMap => (v && typeof v === 'object' && !Array.isArray(v) ? (v as StrMap) : {});
const linesOf = (rec: Rec): Line[] =>
  Array.isArray(rec.lines) ? (rec.lines as Line[]).filter((l) => l && typeof l === 'object') : [];

/** The layout of a record: quotes and purchases always take the standard sheet. */
export function layoutOf(rec: Rec, kind: SheetKind): Layout {
  if (kind !== 'sale') return 'std';
  return rec.tpl === 'dovani' ? 'dovani' : isZilaf(rec) ? 'zilaf' : 'std';
}

/** The logo of a sheet: the tab's logo, else the factory logo; a purchase always takes the factory logo. */
export function sheetLogo(doc: Doc, rec: Rec, kind: SheetKind): string {
  const brand = obj(doc.brand);
  const factory = pictureAddress(brand.logo);
  if (kind === 'purchase') return factory;
  return pictureAddress(obj(brand.logos)[serKey(rec)]) || factory;
}

/** The party of a record with its display code (customers; suppliers for a purchase). */
export function partyOf(doc: Doc, rec: Rec, kind: SheetKind): { code: string; name: string; phone: string } {
  const list = coll(doc, kind === 'purchase' ? 'suppliers' : 'customers');
  const id = Number(kind === 'purchase' ? rec.suppId : rec.custId);
  const i = list.findIndex((p) => Number(p.id) === id);
  if (i < 0) return { code: '', name: '', phone: '' };
  const p = list[i];
  return { code: String(displayCode(p, i)), name: str(p.name), phone: str(p.phone).trim() };
}

/** The line's pricing unit as the standard sheet shows it after the price. */
function priceUnit(l: Line, lang: Lang): string {
  const T = inLang(SHEET_TEXT, lang);
  return isUnitLine(l) ? word(str(l.u), lang) : isWidthLine(l) ? T.metre : T.cubic;
}

export interface StdLine {
  qty: string;
  w: string;
  l: string;
  h: string;
  dens: string;
  price: string;
  disc: string;
  unit: string;
  amount: string;
}

export interface Cell {
  label: string;
  value: string;
  cls?: string;
}

/** The standard sheet (all skins). */
export interface StdSheet {
  kind: SheetKind;
  logo: string;
  /** top band: title, date, kind */
  title: Cell;
  date: string;
  type: Cell;
  party: { code: string; name: string; phone: string };
  note: string;
  lines: StdLine[];
  grid: Cell[];
  final: Cell;
  /** the final amount in words, for the skins that print it */
  words: string;
}

/** Paid on a sales invoice after the sheet's rules: down payment + receipts (a purchase: `paid`). */
function paidNow(doc: Doc, rec: Rec, kind: SheetKind): number {
  if (kind === 'purchase') return num(rec.paid);
  if (kind === 'quote') return 0;
  return paidOn(rec, receiptSums(coll(doc, 'receipts')));
}

function totalsOf(rec: Rec, kind: SheetKind): Totals {
  const t = invoiceTotals(rec);
  // a purchase booked without lines carries its amount only
  if (kind === 'purchase' && linesOf(rec).length === 0)
    return { ...t, sub: num(rec.amount), total: num(rec.amount) };
  return t;
}

const money = (x: number) => fmtNum(x);

export function stdSheet(doc: Doc, rec: Rec, kind: SheetKind, lang: Lang = 'ar'): StdSheet {
  const T = inLang(SHEET_TEXT, lang);
  const t = totalsOf(rec, kind);
  const paid = paidNow(doc, rec, kind);
  const prev = num(rec.prev);
  const title: Cell =
    kind === 'purchase'
      ? { label: T.purchaseNo, value: str(rec.no).trim() || str(rec.id) }
      : kind === 'quote'
        ? { label: T.quoteNo, value: str(rec.no) }
        : { label: invTabName(doc, rec, lang), value: T.no + str(rec.no) };
  const type: Cell =
    kind === 'quote'
      ? { label: T.type, value: T.quote }
      : {
          label: kind === 'purchase' ? T.purchaseType : T.saleType,
          value: rec.cash === true ? T.cash : T.credit,
        };
  const lines = (kind === 'purchase' ? purchaseLines(rec) : linesOf(rec)).map((l): StdLine => {
    const unitLine = isUnitLine(l);
    return {
      qty: str(num(l.qty)),
      w: unitLine ? '' : str(num(l.w)),
      l: unitLine ? '' : str(num(l.l)),
      h: unitLine || l.m === 3 ? '' : str(num(l.h)),
      dens: str(l.dens),
      price: money(num(l.price)) + ' / ' + priceUnit(l, lang),
      disc: num(l.disc) === 0 ? '' : num(l.disc) + '%',
      unit: money(roundPound(unitPrice(l))),
      amount: money(roundPound(lineAmount(l))),
    };
  });
  const grid: Cell[] = [
    { label: T.disc, value: num(rec.disc) + '%' },
    { label: T.discValue, value: money(t.sub - roundPound(t.afterDisc)) },
    { label: T.volume, value: money(t.vol) },
    { label: T.invoiceTotal, value: money(t.sub) },
    { label: T.invoiceValue, value: money(t.total) },
  ];
  if (kind !== 'quote') grid.push({ label: T.prevAccount, value: money(prev) });
  grid.push({ label: T.transport, value: money(num(rec.transport)) });
  if (kind !== 'quote') grid.push({ label: T.down, value: money(paid) });
  if (rec.vat === true) grid.push({ label: T.vat, value: money(t.vat), cls: 'fa-vat' });
  const finalAmount = money(kind === 'quote' ? t.total : t.total + prev - paid) + T.currency;
  return {
    kind,
    logo: sheetLogo(doc, rec, kind),
    title,
    date: str(rec.date),
    type,
    party: partyOf(doc, rec, kind),
    note: str(rec.note).trim(),
    lines,
    grid,
    final: { label: kind === 'quote' ? T.total : T.accountTotal, value: finalAmount },
    // the amount is written out in Arabic words in either language
    words: T.words + amountWords(finalAmount) + '.',
  };
}

/** The top band's first cell in the skins with a letterhead: "رقم الفاتورة" and the bare number. */
export function skinTitle(c: Cell, lang: Lang = 'ar'): Cell {
  const T = inLang(SHEET_TEXT, lang);
  return { label: T.invoiceNo, value: c.value.startsWith(T.no) ? c.value.slice(T.no.length) : c.value };
}

/** Minimum number of table rows of the second template's sheet. */
export const YS_ROWS = 15;

export interface YsLine {
  qty: string;
  w: string;
  l: string;
  h: string;
  item: string;
  unit: string;
  price: string;
  amount: string;
}

/** The second template's sheet. */
export interface YsSheet {
  date: string;
  no: string;
  party: { code: string; name: string; phone: string };
  sub: string;
  /** at least YS_ROWS rows; empty rows are null */
  rows: (YsLine | null)[];
  foot: Cell[];
}

export function ysSheet(doc: Doc, rec: Rec, lang: Lang = 'ar'): YsSheet {
  const T = inLang(SHEET_TEXT, lang);
  const t = invoiceTotals(rec);
  const paid = paidNow(doc, rec, 'sale');
  const lines = linesOf(rec).map((l): YsLine => {
    const unitLine = isUnitLine(l);
    return {
      qty: str(num(l.qty)),
      w: unitLine ? '' : str(num(l.w)),
      l: unitLine ? '' : str(num(l.l)),
      h: unitLine || l.m === 3 ? '' : str(num(l.h)),
      item: unitLine ? str(l.dens) : T.foam + str(l.dens),
      unit: unitLine ? word(str(l.u), lang) : T.cubicMetre,
      price: money(num(l.price)),
      amount: money(roundPound(lineAmount(l))),
    };
  });
  const rows: (YsLine | null)[] = [...lines];
  while (rows.length < YS_ROWS) rows.push(null);
  const disc = num(rec.disc);
  const transport = num(rec.transport);
  return {
    date: dmyShort(str(rec.date)),
    no: pad5(rec.no),
    party: partyOf(doc, rec, 'sale'),
    sub: money(t.sub),
    rows,
    foot: [
      { label: T.invoiceTotal, value: money(t.sub) },
      { label: T.disc, value: disc === 0 ? '' : '%' + disc },
      { label: T.transport, value: transport === 0 ? '' : money(transport) },
      { label: T.prevAccount, value: money(num(rec.prev)) },
      { label: T.payment, value: paid === 0 ? '' : money(paid) },
      { label: T.accountTotal, value: money(t.total + num(rec.prev) - paid) },
    ],
  };
}

export interface HdLine {
  n: string;
  qty: string;
  w: string;
  l: string;
  dens: string;
  price: string;
  piece: string;
  amount: string;
}

/** The delivery note. */
export interface HdSheet {
  logo: string;
  weekday: string;
  date: string;
  title: string;
  party: { code: string; name: string; phone: string };
  lines: HdLine[];
  totals: Cell[];
}

export function hdSheet(doc: Doc, rec: Rec, lang: Lang = 'ar'): HdSheet {
  const T = inLang(SHEET_TEXT, lang);
  const t = invoiceTotals(rec);
  const paid = paidNow(doc, rec, 'sale');
  const transport = num(rec.transport);
  const lines = linesOf(rec).map((l, i): HdLine => ({
    n: String(i + 1),
    qty: l.k ? str(num(l.qty)) + T.kg : str(num(l.qty)),
    w: l.k ? '' : str(num(l.w)),
    l: l.k ? '' : str(num(l.l)),
    dens: str(l.dens),
    price: money(num(l.price)),
    piece: money(zilafPiece(l)),
    amount: money(roundPound(zilafAmount(l))),
  }));
  return {
    logo: sheetLogo(doc, rec, 'sale'),
    weekday: weekday(str(rec.date), lang),
    date: dmyLong(str(rec.date)),
    title: T.deliveryNote + pad5(rec.no),
    party: partyOf(doc, rec, 'sale'),
    lines,
    totals: [
      { label: T.invoiceTotal, value: money(t.sub) },
      { label: T.transport, value: transport === 0 ? '' : money(transport) },
      { label: T.prevBalance, value: money(num(rec.prev)) },
      { label: T.down, value: paid === 0 ? '' : money(paid) },
      { label: T.accountTotal, value: money(t.total + num(rec.prev) - paid) },
    ],
  };
}

/**
 * The letterhead: the factory name and the line under it, as the top bar shows them, and the
 * factory's address, phone and tax registration number (trimmed, '' when not set).
 */
export function letterhead(
  doc: Doc,
  fallbackName: string,
  fallbackSub: string,
): { name: string; sub: string; addr: string; phone: string; tax: string } {
  const brand = doc.brand && typeof doc.brand === 'object' ? obj(doc.brand) : null;
  const name = brand && typeof brand.name === 'string' && brand.name.trim() ? brand.name : fallbackName;
  const sub = brand ? (typeof brand.sub === 'string' ? brand.sub : '') : fallbackSub;
  const text = (k: string) => (brand && typeof brand[k] === 'string' ? (brand[k] as string).trim() : '');
  return { name, sub, addr: text('addr'), phone: text('phone'), tax: text('tax') };
}

const TEMPLATE_NAMES = texts(
  'sheet.TEMPLATE_NAMES',
  { std: 'القالب القياسي', dovani: 'قالب الدوفاني', zilaf: 'قالب زيلاف' },
  { std: 'Standard template', dovani: 'Dovani template', zilaf: 'Zilaf template' },
);

/** The choices of the factory's invoice template; the third one only while it is already stored. */
export function templateOptions(stored: string): { value: string; label: string }[] {
  const out = [
    { value: '', label: TEMPLATE_NAMES.std },
    { value: 'dovani', label: TEMPLATE_NAMES.dovani },
  ];
  if (stored === 'zilaf') out.push({ value: 'zilaf', label: TEMPLATE_NAMES.zilaf });
  return out;
}

/** Stores the factory's invoice template in `brand`; the standard template stores nothing. */
export function setTemplate(value: string): (doc: Doc) => Doc {
  return (doc) => {
    const brand = { ...obj(doc.brand) };
    if (value) brand.template = value;
    else delete brand.template;
    return { ...doc, brand };
  };
}
