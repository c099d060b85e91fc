// Deleting a whole section of the document (the owner's last resort, always after a backup download):
// what each section counts, what blocks its delete, and the edit that clears it.
import { texts } from './lang';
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
  /** the name on the button and its confirmation, "حذف كل " + this (in English in lower case) */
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

/** The sections' names and what each counts, in the interface's language. */
const SECTION_TEXT = texts(
  'sectionDelete.SECTION_TEXT',
  {
    invoices: 'الفواتير',
    invoicesButton: 'الفواتير',
    invoicesWhat: 'فاتورة (وكل الدفعات المسجلة عليها)',
    quotes: 'بيانات البيع (عروض الأسعار)',
    quotesShort: 'بيانات البيع',
    quotesButton: 'عروض الأسعار',
    quotesWhat: 'بيان بيع',
    purchases: 'فواتير الشراء من الموردين',
    purchasesButton: 'فواتير الشراء من الموردين',
    purchasesShort: 'فواتير الشراء',
    purchasesWhat: 'فاتورة شراء (ومعاها دفعات الموردين)',
    rets: 'المرتجعات',
    retsButton: 'المرتجعات',
    retsWhat: 'مرتجع',
    cashbook: 'الخزنة',
    cashbookButton: 'الخزنة',
    cashbookWhat: 'حركة خزنة',
    employees: 'العاملين',
    employeesButton: 'العاملين',
    employeesWhat: 'عامل (ومعاهم الحضور والسلف)',
    customers: 'العملاء',
    customersButton: 'العملاء',
    customersWhat: 'عميل (وكشوف حسابهم)',
    suppliers: 'الموردين',
    suppliersButton: 'الموردين',
    suppliersWhat: 'مورد (وكشوف حسابهم)',
    types: 'الأصناف',
    typesButton: 'الأصناف',
    typesWhat: 'صنف (ومعاه كمية الجرد المحفوظة)',
  },
  {
    invoices: 'Invoices',
    invoicesButton: 'invoices',
    invoicesWhat: 'invoices (and every payment recorded on them)',
    quotes: 'Sales statements (price quotes)',
    quotesShort: 'Sales statements',
    quotesButton: 'price quotes',
    quotesWhat: 'sales statements',
    purchases: 'Purchase invoices from suppliers',
    purchasesButton: 'purchase invoices from suppliers',
    purchasesShort: 'Purchase invoices',
    purchasesWhat: "purchase invoices (with the suppliers' payments)",
    rets: 'Returns',
    retsButton: 'returns',
    retsWhat: 'returns',
    cashbook: 'Cash box',
    cashbookButton: 'cash box entries',
    cashbookWhat: 'cash box entries',
    employees: 'Employees',
    employeesButton: 'employees',
    employeesWhat: 'employees (with their attendance and advances)',
    customers: 'Customers',
    customersButton: 'customers',
    customersWhat: 'customers (and their statements)',
    suppliers: 'Suppliers',
    suppliersButton: 'suppliers',
    suppliersWhat: 'suppliers (and their statements)',
    types: 'Items',
    typesButton: 'items',
    typesWhat: 'items (with their saved stock count)',
  },
);

/** The sections in their order, with counts and blockers. */
export function sectionRows(doc: Doc): SectionRow[] {
  const n = (k: string) => coll(doc, k).length;
  const row = (
    key: SectionKey,
    name: string,
    what: string,
    count: number,
    blockers: string[],
    button: string,
  ): SectionRow => ({ key, name, button, what, count, blockers });
  const T = SECTION_TEXT;
  const custBlock: string[] = [];
  if (has(doc, 'invoices')) custBlock.push(T.invoices);
  if (has(doc, 'quotes')) custBlock.push(T.quotesShort);
  if (has(doc, 'rets')) custBlock.push(T.rets);
  if (cashWith(doc, 'custId')) custBlock.push(T.cashbook);
  const suppBlock: string[] = [];
  if (has(doc, 'purchases') || has(doc, 'payouts')) suppBlock.push(T.purchasesShort);
  if (has(doc, 'rets')) suppBlock.push(T.rets);
  if (cashWith(doc, 'suppId')) suppBlock.push(T.cashbook);
  return [
    row('invoices', T.invoices, T.invoicesWhat, n('invoices'), [], T.invoicesButton),
    row('quotes', T.quotes, T.quotesWhat, n('quotes'), [], T.quotesButton),
    row('purchases', T.purchases, T.purchasesWhat, n('purchases') + n('payouts'), [], T.purchasesButton),
    row('rets', T.rets, T.retsWhat, n('rets'), [], T.retsButton),
    row('cashbook', T.cashbook, T.cashbookWhat, n('cashbook'), [], T.cashbookButton),
    row('employees', T.employees, T.employeesWhat, n('employees'), [], T.employeesButton),
    row('customers', T.customers, T.customersWhat, n('customers'), custBlock, T.customersButton),
    row('suppliers', T.suppliers, T.suppliersWhat, n('suppliers'), suppBlock, T.suppliersButton),
    row('types', T.types, T.typesWhat, n('types'), [], T.typesButton),
  ];
}

/** Whether a row may be deleted now. */
export const deletable = (r: SectionRow) => r.count > 0 && r.blockers.length === 0;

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
