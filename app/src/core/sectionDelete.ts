// Deleting a whole section of the document (the owner's last resort, always after a backup download):
// what each section counts, what blocks its delete, and the edit that clears it.
import { coll, type Doc, type Rec } from './doc';

export type SectionKey =
  | 'invoices'
  | 'quotes'
  | 'purchases'
  | 'rets'
  | 'cashbook'
  | 'employees'
  | 'customers'
  | 'suppliers'
  | 'types';

export interface SectionRow {
  key: SectionKey;
  /** the name shown */
  name: string;
  /** the name on the button, "حذف كل " + this */
  button: string;
  /** what is counted, after the count in the confirmation */
  what: string;
  count: number;
  /** names of the sections whose records still point at this one's */
  blockers: string[];
}

const has = (doc: Doc, key: string) => coll(doc, key).length > 0;
const cashWith = (doc: Doc, field: string) =>
  coll<Rec>(doc, 'cashbook').some((r) => r && r[field] !== undefined && r[field] !== null && r[field] !== '');

/** The sections in their order, with counts and blockers. */
export function sectionRows(doc: Doc): SectionRow[] {
  const n = (k: string) => coll(doc, k).length;
  const row = (
    key: SectionKey,
    name: string,
    what: string,
    count: number,
    blockers: string[] = [],
    button = name,
  ): SectionRow => ({ key, name, button, what, count, blockers });
  const custBlock: string[] = [];
  if (has(doc, 'invoices')) custBlock.push('الفواتير');
  if (has(doc, 'quotes')) custBlock.push('بيانات البيع');
  if (has(doc, 'rets')) custBlock.push('المرتجعات');
  if (cashWith(doc, 'custId')) custBlock.push('الخزنة');
  const suppBlock: string[] = [];
  if (has(doc, 'purchases') || has(doc, 'payouts')) suppBlock.push('فواتير الشراء');
  if (has(doc, 'rets')) suppBlock.push('المرتجعات');
  if (cashWith(doc, 'suppId')) suppBlock.push('الخزنة');
  return [
    row('invoices', 'الفواتير', 'فاتورة (وكل الدفعات المسجلة عليها)', n('invoices')),
    row('quotes', 'بيانات البيع (عروض الأسعار)', 'بيان بيع', n('quotes'), [], 'عروض الأسعار'),
    row(
      'purchases',
      'فواتير الشراء من الموردين',
      'فاتورة شراء (ومعاها دفعات الموردين)',
      n('purchases') + n('payouts'),
    ),
    row('rets', 'المرتجعات', 'مرتجع', n('rets')),
    row('cashbook', 'الخزنة', 'حركة خزنة', n('cashbook')),
    row('employees', 'العاملين', 'عامل (ومعاهم الحضور والسلف)', n('employees')),
    row('customers', 'العملاء', 'عميل (وكشوف حسابهم)', n('customers'), custBlock),
    row('suppliers', 'الموردين', 'مورد (وكشوف حسابهم)', n('suppliers'), suppBlock),
    row('types', 'الأصناف', 'صنف (ومعاه كمية الجرد المحفوظة)', n('types')),
  ];
}

/** Whether a row may be deleted now. */
export const deletable = (r: SectionRow) => r.count > 0 && r.blockers.length === 0;

/** The typed word that confirms a delete. */
export const DELETE_WORD = 'حذف';

/** The typed text confirms when, trimmed, it is exactly the word. */
export const typedWord = (typed: string, word: string) => typed.trim() === word;

const xstOf = (doc: Doc, keep: (r: Rec) => boolean) => coll<Rec>(doc, 'xst').filter((r) => !r || keep(r));

/**
 * The edit that clears a section. It checks again on the document it is applied to: a section that
 * is blocked there (a record that points at it arrived meanwhile) is left as it is.
 */
export function clearSection(key: SectionKey) {
  return (doc: Doc): Doc => {
    const row = sectionRows(doc).find((r) => r.key === key);
    if (!row || row.blockers.length) return doc;
    switch (key) {
      case 'invoices':
        return { ...doc, invoices: [], receipts: [], fixes: [] };
      case 'purchases':
        return { ...doc, purchases: [], payouts: [] };
      case 'rets':
        return { ...doc, rets: [], xst: xstOf(doc, (r) => r.ret === undefined || r.ret === null) };
      case 'employees':
        return { ...doc, employees: [], attendance: [], advances: [], advplan: [], advded: [] };
      case 'customers':
        return { ...doc, customers: [], mdisc: [], xst: xstOf(doc, (r) => r.kind !== 'customers') };
      case 'suppliers':
        return { ...doc, suppliers: [], xst: xstOf(doc, (r) => r.kind !== 'suppliers') };
      default:
        return { ...doc, [key]: [] };
    }
  };
}

/** The backup file name before a delete: "backup-before-delete-" + key + "-" + UTC moment, colons as hyphens. */
export function beforeDeleteName(key: SectionKey, now: number): string {
  return (
    'backup-before-delete-' +
    key +
    '-' +
    new Date(now).toISOString().slice(0, 19).replace(/:/g, '-') +
    '.json'
  );
}
