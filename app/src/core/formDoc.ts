// The printed document of an entry form that has no sheet of its own (a return, a sales statement
// being written): the form's values as a plain page with the factory's name or logo, in Arabic or
// English. Pure: the screens hand in the values, the brand and the language.
import { fmtNum } from './money';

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
