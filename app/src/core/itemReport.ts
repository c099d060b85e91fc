// Item reports: what was sold to customers (sales invoices) or bought from suppliers (purchases) per
// item over a period, filtered by party and item name, largest total first; and the caption of the
// printed report.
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

/** The item report of one kind under a filter. */
export function itemReport(doc: Doc, kind: PartyKind, f: ReportFilter): Report {
  const parties = reportParties(doc, kind, f);
  const ids = parties && new Set(parties.map((p) => p.id));
  const by = new Map<string, ReportGroup>();
  const group = (name: unknown) => {
    const key = str(name).trim() || '-';
    let g = by.get(key);
    if (!g) by.set(key, (g = { name: key, lines: 0, qty: 0, vol: 0, total: 0 }));
    return g;
  };
  const pk = partyKey(kind);
  for (const d of coll(doc, docKey(kind))) {
    if (!d || typeof d !== 'object') continue;
    const date = str(d.date);
    if ((f.from && date < f.from) || (f.to && date > f.to)) continue;
    if (ids && !ids.has(num(d[pk]))) continue;
    const rows = Array.isArray(kind === 'customers' ? d.lines : d.items)
      ? ((kind === 'customers' ? d.lines : d.items) as Rec[])
      : [];
    for (const r of rows) {
      if (!r || typeof r !== 'object') continue;
      if (kind === 'customers') {
        const g = group(r.dens);
        g.lines++;
        g.qty += num(r.qty);
        g.vol += lineVolume(r as Line);
        g.total += lineTotal(r as Line, d.tpl);
      } else {
        const g = group(r.name);
        g.lines++;
        g.qty += num(r.qty);
        if (isCubic(str(r.unit))) g.vol += num(r.qty);
        g.total += roundPound(num(r.qty) * num(r.price));
      }
    }
  }
  const item = f.item.trim();
  const groups = [...by.values()]
    .filter((g) => !item || g.name.includes(item))
    .sort((a, b) => b.total - a.total);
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

/** The printed report's caption: party, item and period, joined by "   |   ". */
export function reportCaption(
  doc: Doc,
  kind: PartyKind,
  f: ReportFilter,
  parties: Rec[] | null,
  openItem: string,
  today: string,
): string {
  const parts: string[] = [];
  const who = kind === 'customers' ? 'العميل: ' : 'المورد: ';
  if (parties) {
    if (parties.length === 1) {
      const p = parties[0];
      if (kind === 'customers') parts.push('الكود: ' + partyCode(doc, kind, p.id));
      parts.push(who + str(p.name));
    } else parts.push(who + (f.party.trim() || f.code.trim()));
  }
  const item = openItem || f.item.trim();
  if (item) parts.push('الصنف: ' + item);
  if (f.from || f.to) {
    parts.push('من تاريخ: ' + isolate(f.from || 'البداية'));
    parts.push('إلى تاريخ: ' + isolate(f.to || today));
  }
  return parts.join('   |   ');
}
