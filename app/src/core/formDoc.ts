// The printed document of an entry form that has no sheet of its own (a return, a sales statement
// being written): the form's values as a plain page with the factory's name or logo, in Arabic or
// English. Pure: the screens hand in the values, the brand and the language.
import { lineRecord, type LineForm } from './editor';
import { english } from './english';
import { lineAmount, type Totals } from './invoice';
import { shownUnit, type ItemType } from './items';
import { fmtNum, roundPound } from './money';
import { num } from './read';

export type FormDocKind = 'retC' | 'retS' | 'quote';
export type DocLang = 'ar' | 'en';

const LABELS = {
  ar: {
    retC: 'مرتجع عميل',
    retS: 'مرتجع مورد',
    quote: 'بيان بيع',
    customer: 'العميل',
    supplier: 'المورد',
    date: 'التاريخ',
    item: 'الصنف',
    qty: 'الكمية',
    price: 'السعر',
    total: 'الإجمالي',
    code: 'الكود',
    desc: 'البيان',
    count: 'العدد',
    w: 'العرض',
    l: 'الطول',
    h: 'الارتفاع',
    unit: 'الوحدة',
    note: 'ملاحظة',
    retTotal: 'إجمالي المرتجع',
    disc: 'الخصم',
    transport: 'نقل',
    vat: 'ضريبة 14%',
    currency: ' ج.م',
  },
  en: {
    retC: 'Customer return',
    retS: 'Supplier return',
    quote: 'Sale note',
    customer: 'Customer',
    supplier: 'Supplier',
    date: 'Date',
    item: 'Item',
    qty: 'Qty',
    price: 'Price',
    total: 'Total',
    code: 'Code',
    desc: 'Description',
    count: 'Count',
    w: 'Width',
    l: 'Length',
    h: 'Height',
    unit: 'Unit',
    note: 'Note',
    retTotal: 'Return total',
    disc: 'Discount',
    transport: 'Transport',
    vat: '14% tax',
    currency: ' EGP',
  },
} as const;

export type FormDocLabel = keyof (typeof LABELS)['ar'];

/** A label of the printed form documents in the given language. */
export function formDocLabel(key: FormDocLabel, lang: DocLang): string {
  return LABELS[lang][key];
}

/** Columns of the table by kind: a return's four, a sales statement's nine. */
export const RETURN_COLS = ['item', 'qty', 'price', 'total'] as const;
export const QUOTE_COLS = ['code', 'desc', 'count', 'w', 'l', 'h', 'unit', 'price', 'total'] as const;

export interface FormDocData {
  kind: FormDocKind;
  /** the sales statement's number; '' for none */
  no?: string;
  party: string;
  /** YYYY-MM-DD */
  date: string;
  /** one row of cell texts per printed line, in the order of the kind's columns */
  lines: string[][];
  note?: string;
  /** [label, value] rows under the table */
  totals: [string, string][];
}

export interface Brand {
  name: string;
  /** a data:image/ address, or '' */
  logo: string;
}

/** Text made safe inside markup and attribute values. */
export function escapeHtml(text: unknown): string {
  return String(text ?? '')
    .replace(/&/g, '&amp;')
    .replace(/</g, '&lt;')
    .replace(/>/g, '&gt;')
    .replace(/"/g, '&quot;');
}

/** Only a picture carried in the document itself may stand as the logo: a data:image/ address. */
export function safeLogo(v: unknown): string {
  return typeof v === 'string' && /^data:image\//i.test(v.trim()) ? v.trim() : '';
}

function brandFrom(v: unknown): Brand | null {
  if (!v || typeof v !== 'object') return null;
  const b = v as Record<string, unknown>;
  const name = typeof b.name === 'string' ? b.name.trim() : '';
  const logo = safeLogo(b.logo2) || safeLogo(b.logo);
  return name || logo ? { name, logo } : null;
}

/**
 * The factory's name and logo: from the loaded document when it has them (logo2 before logo),
 * else from the device's copy of an earlier load; `keep` is the copy to store, or null when the
 * document gave nothing new.
 */
export function pickBrand(docBrand: unknown, cached: unknown): { brand: Brand; keep: Brand | null } {
  const fresh = brandFrom(docBrand);
  if (fresh) {
    const old = brandFrom(cached);
    const same = !!old && old.name === fresh.name && old.logo === fresh.logo;
    return { brand: fresh, keep: same ? null : fresh };
  }
  return { brand: brandFrom(cached) ?? { name: '', logo: '' }, keep: null };
}

/** A line's total for a return: quantity × price, two decimals at most, empty when 0. */
export function lineTotalText(qty: number, price: number): string {
  const t = qty * price;
  return Number.isFinite(t) && t !== 0 ? fmtNum(t) : '';
}

/** The document's markup: one `fd-doc` element. Every value is escaped. */
export function formDocHtml(d: FormDocData, brand: Brand, lang: DocLang): string {
  const L = LABELS[lang];
  const e = escapeHtml;
  const cols = d.kind === 'quote' ? QUOTE_COLS : RETURN_COLS;
  const title = L[d.kind] + (d.kind === 'quote' && d.no ? ' ' + d.no : '');
  const logo = brand.logo
    ? '<img src="' +
      e(brand.logo) +
      '" alt="">' +
      (brand.name ? '<div class="fd-nm">' + e(brand.name) + '</div>' : '')
    : '<b>' + e(brand.name) + '</b>';
  const partyLabel = d.kind === 'retS' ? L.supplier : L.customer;
  const meta = (
    [
      [partyLabel, d.party],
      [L.date, d.date],
    ] as const
  )
    .filter(([, v]) => v.trim() !== '')
    .map(([k, v]) => '<span><b>' + e(k) + ':</b> <bdi>' + e(v) + '</bdi></span>')
    .join('');
  const head = '<tr>' + cols.map((c) => '<th>' + e(L[c]) + '</th>').join('') + '</tr>';
  const body = d.lines
    .map((cells) => '<tr>' + cols.map((_, i) => '<td>' + e(cells[i] ?? '') + '</td>').join('') + '</tr>')
    .join('');
  const note =
    d.note && d.note.trim() ? '<div class="fd-note">' + e(L.note) + ': ' + e(d.note.trim()) + '</div>' : '';
  const totals = d.totals
    .map(([k, v]) => '<div class="fd-sum"><span>' + e(k) + '</span><b><bdi>' + e(v) + '</bdi></b></div>')
    .join('');
  return (
    '<div class="fd-doc" dir="' +
    (lang === 'en' ? 'ltr' : 'rtl') +
    '" lang="' +
    lang +
    '"><div class="fd-cap"><div class="fd-logo">' +
    logo +
    '</div><div class="fd-ttl">' +
    e(title) +
    '</div></div><div class="fd-meta">' +
    meta +
    '</div><table class="fd-tb"><thead>' +
    head +
    '</thead><tbody>' +
    body +
    '</tbody></table>' +
    note +
    totals +
    '</div>'
  );
}

/** An amount with the currency of the document's language. */
export function docMoney(x: number, lang: DocLang): string {
  return fmtNum(x) + LABELS[lang].currency;
}

/** A sales statement as its editor holds it. */
export interface QuoteForm {
  no: string;
  party: string;
  date: string;
  lines: LineForm[];
  /** the invoice discount in percent, transport and tax as typed or ticked */
  disc: string;
  transport: string;
  vat: boolean;
  note: string;
  totals: Totals;
}

/**
 * The printed sales statement: every line with anything typed in it, in the nine columns (measures a
 * unit line does not use stay empty, a line total of 0 is empty), then the discount, transport and
 * tax that apply and the total, so that the printed lines and figures add up as on the form.
 */
export function quoteDocData(q: QuoteForm, types: ItemType[], lang: DocLang): FormDocData {
  const L = LABELS[lang];
  const lines = q.lines
    .filter((l) => [l.code, l.dens, l.qty, l.w, l.l, l.h, l.price, l.disc].some((v) => v.trim() !== ''))
    .map((l) => {
      const unit = l.u !== '';
      const amount = roundPound(lineAmount(lineRecord(l, types)));
      return [
        l.code.trim(),
        l.dens.trim(),
        l.qty.trim(),
        unit ? '' : l.w.trim(),
        unit ? '' : l.l.trim(),
        unit || l.m === 3 ? '' : l.h.trim(),
        // the program's unit words in the printed language; a unit typed by hand stays as typed
        lang === 'en' ? english(shownUnit(l)) : shownUnit(l),
        l.price.trim(),
        Number.isFinite(amount) && amount !== 0 ? fmtNum(amount) : '',
      ];
    });
  const totals: [string, string][] = [];
  const disc = num(q.disc);
  if (disc > 0) totals.push([L.disc, fmtNum(disc) + '%']);
  const transport = num(q.transport);
  if (transport > 0) totals.push([L.transport, docMoney(transport, lang)]);
  if (q.vat) totals.push([L.vat, docMoney(q.totals.vat, lang)]);
  totals.push([L.total, docMoney(q.totals.total, lang)]);
  return { kind: 'quote', no: q.no, party: q.party, date: q.date, lines, note: q.note, totals };
}
