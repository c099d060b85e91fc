// Item reports: what was sold to customers (sales invoices) or bought from suppliers (purchases) per
// item over a period, filtered by party and item name, largest total first; and the caption of the
// printed report.
import { inLang, texts, type Lang } from './lang';
import { coll, type Doc, type Rec } from './doc';
import { lineTotal, lineVolume, type Line } from './invoice';
import { LRI, PDI, roundPound } from './money';
import { partyCode, type PartyKind } from './parties';
import { num, str } from './read';
import { isCubic } from './stock';

export interface ReportFilter {
  /** a party's display code, digits only */
  code: string;
  /** part of a party's name, or its display code */
  party: string;
  /** part of an item name */
  item: string;
  from: string;
  to: string;
}

export const NO_REPORT_FILTER: ReportFilter = { code: '', party: '', item: '', from: '', to: '' };

export interface ReportGroup {
  name: string;
  lines: number;
  qty: number;
  vol: number;
  total: number;
}

export interface Report {
  groups: ReportGroup[];
  sums: { lines: number; qty: number; vol: number; total: number };
  /** the parties the party filters let through; null when no party filter is typed */
  parties: Rec[] | null;
}

const docKey = (kind: PartyKind) => (kind === 'customers' ? 'invoices' : 'purchases');
const partyKey = (kind: PartyKind) => (kind === 'customers' ? 'custId' : 'suppId');

/** The parties the code box and the party box let through, or null when both are empty. */
export function reportParties(doc: Doc, kind: PartyKind, f: ReportFilter): Rec[] | null {
  const code = f.code.trim();
  const text = f.party.trim();
  if (!code && !text) return null;
  return coll(doc, kind).filter((p) => {
    if (!p || typeof p !== 'object') return false;
    const c = String(partyCode(doc, kind, p.id));
    if (code && c !== code) return false;
    return !text || str(p.name).includes(text) || c === text;
  });
}

/** Every line (customers) or item (suppliers) with its figures worked out, one entry per row. */
interface Flat {
  date: string[];
  pid: Float64Array;
  /** index into `names` */
  name: Int32Array;
  names: string[];
  qty: Float64Array;
  vol: Float64Array;
  total: Float64Array;
}

const flatMemo = new WeakMap<object, Flat>();

/**
 * The rows of all sales invoices or purchases with their quantity, volume and rounded amount, made
 * once per change of the collection: a report under any filter is then one tight pass.
 */
function flatRows(doc: Doc, kind: PartyKind): Flat {
  const docs = coll(doc, docKey(kind));
  const hit = flatMemo.get(docs);
  if (hit) return hit;
  const pk = partyKey(kind);
  const date: string[] = [];
  const pid: number[] = [];
  const name: number[] = [];
  const qty: number[] = [];
  const vol: number[] = [];
  const total: number[] = [];
  const names: string[] = [];
  const index = new Map<unknown, number>();
  const byKey = new Map<string, number>();
  for (const d of docs) {
    if (!d || typeof d !== 'object') continue;
    const rows = kind === 'customers' ? d.lines : d.items;
    if (!Array.isArray(rows)) continue;
    const day = str(d.date);
    const who = num(d[pk]);
    for (const r of rows as Rec[]) {
      if (!r || typeof r !== 'object') continue;
      const raw = kind === 'customers' ? r.dens : r.name;
      let k = index.get(raw);
      if (k === undefined) {
        const key = str(raw).trim() || '-';
        k = byKey.get(key);
        if (k === undefined) byKey.set(key, (k = names.push(key) - 1));
        index.set(raw, k);
      }
      date.push(day);
      pid.push(who);
      name.push(k);
      const q = num(r.qty);
      qty.push(q);
      if (kind === 'customers') {
        vol.push(lineVolume(r as Line));
        total.push(lineTotal(r as Line, d.tpl));
      } else {
        vol.push(isCubic(str(r.unit)) ? q : 0);
        total.push(roundPound(q * num(r.price)));
      }
    }
  }
  const flat: Flat = {
    date,
    pid: Float64Array.from(pid),
    name: Int32Array.from(name),
    names,
    qty: Float64Array.from(qty),
    vol: Float64Array.from(vol),
    total: Float64Array.from(total),
  };
  flatMemo.set(docs, flat);
  return flat;
}

/** The item report of one kind under a filter. */
export function itemReport(doc: Doc, kind: PartyKind, f: ReportFilter): Report {
  const parties = reportParties(doc, kind, f);
  const ids = parties && new Set(parties.map((p) => p.id));
  const flat = flatRows(doc, kind);
  const acc = flat.names.map((name): ReportGroup => ({ name, lines: 0, qty: 0, vol: 0, total: 0 }));
  const { from, to } = f;
  for (let i = 0; i < flat.date.length; i++) {
    const day = flat.date[i];
    if ((from && day < from) || (to && day > to)) continue;
    if (ids && !ids.has(flat.pid[i])) continue;
    const g = acc[flat.name[i]];
    g.lines++;
    g.qty += flat.qty[i];
    g.vol += flat.vol[i];
    g.total += flat.total[i];
  }
  const by = acc.filter((g) => g.lines > 0);
  const item = f.item.trim();
  const groups = by.filter((g) => !item || g.name.includes(item)).sort((a, b) => b.total - a.total);
  const sums = { lines: 0, qty: 0, vol: 0, total: 0 };
  for (const g of groups) {
    sums.lines += g.lines;
    sums.qty += g.qty;
    sums.vol += g.vol;
    sums.total += g.total;
  }
  return { groups, sums, parties };
}

const isolate = (day: string) => LRI + day + PDI;

const CAPTION = texts(
  'itemReport.CAPTION',
  {
    customer: 'العميل: ',
    supplier: 'المورد: ',
    code: 'الكود: ',
    item: 'الصنف: ',
    from: 'من تاريخ: ',
    to: 'إلى تاريخ: ',
    start: 'البداية',
  },
  {
    customer: 'Customer: ',
    supplier: 'Supplier: ',
    code: 'Code: ',
    item: 'Item: ',
    from: 'From date: ',
    to: 'To date: ',
    start: 'the start',
  },
);

/** The printed report's caption: party, item and period, joined by "   |   ", in the printed language. */
export function reportCaption(
  doc: Doc,
  kind: PartyKind,
  f: ReportFilter,
  parties: Rec[] | null,
  openItem: string,
  today: string,
  l: Lang = 'ar',
): string {
  const T = inLang(CAPTION, l);
  const parts: string[] = [];
  const who = kind === 'customers' ? T.customer : T.supplier;
  if (parties) {
    if (parties.length === 1) {
      const p = parties[0];
      if (kind === 'customers') parts.push(T.code + partyCode(doc, kind, p.id));
      parts.push(who + str(p.name));
    } else parts.push(who + (f.party.trim() || f.code.trim()));
  }
  const item = openItem || f.item.trim();
  if (item) parts.push(T.item + item);
  if (f.from || f.to) {
    parts.push(T.from + isolate(f.from || T.start));
    parts.push(T.to + isolate(f.to || today));
  }
  return parts.join('   |   ');
}
