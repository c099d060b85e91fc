// The spreadsheet import: which kind of records a sheet holds, where its header row is, how its cells
// read (amounts, phones, dates), and the plan of what one sheet adds to the document (records to add,
// rows skipped as existing, rows with errors, codes changed). The import only adds; nothing existing
// is changed.
//
// Plans of several sheets are chained in the fixed kind order (customers, suppliers, types, cash,
// statement lines): each plan is made on the document as the earlier ones leave it, so receipts from
// customers added by the same file find them. The preview and the confirming edit run the same chain.
//
// Lookups go through maps and sets built once per plan: a file of 15,000 rows against a document of
// 15,000 records plans in well under a second.
import { texts } from './lang';
import { coll, nextCustomerCode, takeIds, type Doc, type Edit, type Rec } from './doc';
import { addDays, daysInMonth, formatDay } from './dates';
import { nameForm, normDigits, num, readNumber, str } from './read';
import { fmtPlainNum, round2 } from './money';
import { UNITS } from './items';
import { CATS, CAT_OTHER, CAT_SUPPLIER } from './cashbook';
import { refsByName } from './stock';
import { partyInUse } from './parties';

export type Kind = 'customers' | 'suppliers' | 'types' | 'cash' | 'stmt';

/** The kinds in the order an import applies them: parties first, so later sheets can name them. */
export const KINDS: readonly Kind[] = ['customers', 'suppliers', 'types', 'cash', 'stmt'];

const KIND_LABEL = texts(
  'import.KIND_LABEL',
  { customers: 'العملاء', suppliers: 'الموردين', types: 'الأصناف', cash: 'الخزنة', stmt: 'كشف الحساب' },
  {
    customers: 'Customers',
    suppliers: 'Suppliers',
    types: 'Items',
    cash: 'Cash box',
    stmt: 'Account statement',
  },
);

const kindInfo = (kind: Kind, coll: string, sheet: string) => ({
  /** the kind's name on screen, in the interface's language */
  get label(): string {
    return KIND_LABEL[kind];
  },
  coll,
  /** the sheet's name in a template: Arabic whatever the language, as the import looks for it */
  sheet,
});

export const KIND_INFO: Record<Kind, { readonly label: string; coll: string; sheet: string }> = {
  customers: kindInfo('customers', 'customers', 'العملاء'),
  suppliers: kindInfo('suppliers', 'suppliers', 'الموردين'),
  types: kindInfo('types', 'types', 'الأصناف'),
  cash: kindInfo('cash', 'cashbook', 'الخزنة'),
  stmt: kindInfo('stmt', 'xst', 'كشف حساب'),
};

const PHONE = [
  'التليفون',
  'الموبايل',
  'الهاتف',
  'رقم التليفون',
  'رقم الموبايل',
  'تليفون',
  'موبايل',
  'محمول',
  'phone',
  'mobile',
  'tel',
];
const BAL = ['الرصيد', 'رصيد', 'الرصيد الافتتاحي', 'رصيد افتتاحي', 'balance', 'opening'];
const DATE = ['التاريخ', 'تاريخ', 'date'];

/** Each kind's fields in their fixed order, each with its header words (the first is the template's). */
export const FIELDS: Record<Kind, [field: string, words: string[]][]> = {
  customers: [
    ['name', ['الاسم', 'اسم العميل', 'العميل', 'name', 'customer']],
    ['phone', PHONE],
    ['bal', BAL],
  ],
  suppliers: [
    ['name', ['الاسم', 'اسم المورد', 'المورد', 'name', 'supplier']],
    ['phone', PHONE],
    ['bal', BAL],
  ],
  types: [
    ['name', ['الاسم', 'اسم الصنف', 'الصنف', 'name', 'item', 'product']],
    ['cat', ['القسم', 'الفئة', 'category']],
    ['unit', ['الوحدة', 'unit']],
    ['price', ['سعر البيع', 'سعر', 'البيع', 'price']],
    ['buy', ['سعر الشراء', 'الشراء', 'cost', 'buy']],
    ['qty', ['الكمية الحالية', 'الكمية', 'الرصيد', 'qty', 'quantity', 'stock']],
    ['code', ['الكود', 'كود', 'code']],
  ],
  cash: [
    ['date', DATE],
    ['kind', ['النوع', 'نوع الحركة', 'الحركة', 'نوع', 'type']],
    ['amount', ['المبلغ', 'مبلغ', 'القيمة', 'amount', 'value']],
    ['in', ['وارد', 'قبض', 'ايراد', 'داخل', 'مقبوضات', 'in', 'income', 'receipt']],
    ['out', ['منصرف', 'صرف', 'مصروف', 'مصروفات', 'خارج', 'مدفوعات', 'out', 'expense', 'payment']],
    ['cust', ['العميل', 'اسم العميل', 'customer']],
    ['supp', ['المورد', 'اسم المورد', 'supplier']],
    ['cat', ['التصنيف', 'البند', 'الفئة', 'category']],
    ['from', ['المصدر', 'من', 'from']],
    ['note', ['البيان', 'ملاحظات', 'ملاحظة', 'التفاصيل', 'الوصف', 'note', 'notes', 'description']],
  ],
  stmt: [
    [
      'party',
      [
        'الاسم',
        'اسم العميل',
        'اسم المورد',
        'العميل',
        'المورد',
        'الطرف',
        'الحساب',
        'اسم الحساب',
        'name',
        'account',
        'party',
      ],
    ],
    ['ptype', ['النوع', 'نوع الحساب', 'نوع الطرف', 'type']],
    ['date', DATE],
    ['text', ['البيان', 'التفاصيل', 'ملاحظات', 'الوصف', 'description', 'note']],
    ['debit', ['مدين', 'عليه', 'debit', 'dr']],
    ['credit', ['دائن', 'له', 'credit', 'cr']],
  ],
};

/**
 * Each kind's template sheet: the header row and one example row that the import skips. The column
 * words are Arabic in both languages (the words a file is read by); the example's values follow the
 * interface's language, except the unit, which must be one of the program's units as the document
 * keeps them.
 */
export const TEMPLATE_ROWS = texts(
  'import.TEMPLATE_ROWS',
  {
    customers: [
      ['الاسم', 'التليفون', 'الرصيد'],
      ['(مثال) محمد أحمد السيد', '01001234567', '1500'],
    ],
    suppliers: [
      ['الاسم', 'التليفون', 'الرصيد'],
      ['(مثال) مصنع النيل للكيماويات', '01112345678', '8000'],
    ],
    types: [
      ['الاسم', 'القسم', 'الوحدة', 'سعر البيع', 'سعر الشراء', 'الكمية الحالية', 'الكود'],
      ['(مثال) سفنج ضغط عالي', '', 'متر مكعب', '2300', '2200', '10', ''],
    ],
    cash: [
      ['التاريخ', 'النوع', 'المبلغ', 'العميل', 'المورد', 'التصنيف', 'البيان'],
      ['(مثال) 2026-11-01', 'قبض', '500', 'محمد أحمد السيد', '', '', 'دفعة'],
    ],
    stmt: [
      ['الاسم', 'النوع', 'التاريخ', 'البيان', 'مدين', 'دائن'],
      ['(مثال) محمد أحمد السيد', 'عميل', '2026-10-01', 'فاتورة 1001', '3000', '0'],
    ],
  } as Record<Kind, string[][]>,
  {
    customers: [
      ['الاسم', 'التليفون', 'الرصيد'],
      ['(example) Mohamed Ahmed', '01001234567', '1500'],
    ],
    suppliers: [
      ['الاسم', 'التليفون', 'الرصيد'],
      ['(example) Nile Chemicals Factory', '01112345678', '8000'],
    ],
    types: [
      ['الاسم', 'القسم', 'الوحدة', 'سعر البيع', 'سعر الشراء', 'الكمية الحالية', 'الكود'],
      ['(example) High-density foam', '', 'متر مكعب', '2300', '2200', '10', ''],
    ],
    cash: [
      ['التاريخ', 'النوع', 'المبلغ', 'العميل', 'المورد', 'التصنيف', 'البيان'],
      ['(example) 2026-11-01', 'receipt', '500', 'Mohamed Ahmed', '', '', 'payment'],
    ],
    stmt: [
      ['الاسم', 'النوع', 'التاريخ', 'البيان', 'مدين', 'دائن'],
      ['(example) Mohamed Ahmed', 'customer', '2026-10-01', 'Invoice 1001', '3000', '0'],
    ],
  },
) as Record<Kind, string[][]>;

/** The source written on an imported cash row without one; kept in the document in Arabic. */
export const FROM_DEFAULT = 'استيراد من إكسيل';

/**
 * A sheet's name as the English interface shows it: the name the reader gives a sheet of a workbook
 * that names none ("ورقة 2") reads "Sheet 2"; a name the file gives stays as it is.
 */
export function sheetNameEn(name: string): string {
  const m = /^ورقة (\d+)$/.exec(name);
  return m ? 'Sheet ' + m[1] : name;
}

export const MSG = texts(
  'import.MSG',
  {
    noHeaderCash: 'مش لاقي عناوين الخزنة (لازم التاريخ + المبلغ أو وارد/منصرف). حمّل القالب.',
    noHeaderStmt: 'مش لاقي عناوين كشف الحساب (لازم الاسم + التاريخ + مدين/دائن). حمّل القالب.',
    noHeader: 'مش لاقي صف العناوين (لازم عمود «الاسم»). حمّل القالب.',
    unknownSheet: (name: string) =>
      'مقدرتش أعرف الورقة «' + name + '». سمّيها: العملاء، الموردين، الأصناف، الخزنة أو كشف حساب.',
    emptyName: 'الاسم فاضي',
    exists: 'موجود بالفعل',
    badBal: 'الرصيد مش رقم صحيح',
    noCat: (c: string) => 'القسم «' + c + '» مش موجود في الأقسام',
    badUnit: (u: string) => 'الوحدة «' + u + '» مش من وحدات البرنامج',
    badPrice: 'سعر البيع مش رقم صحيح',
    badBuy: 'سعر الشراء مش رقم صحيح',
    badQty: 'الكمية مش رقم صحيح',
    badCode: 'الكود لازم يكون رقم صحيح',
    codeChanged: (given: number, got: number) => 'الكود ' + given + ' مستخدم، اتاخد الكود ' + got + '.',
    badDate: 'التاريخ مش مفهوم (اكتبه 2026-11-30)',
    badAmount: 'المبلغ مش رقم صحيح',
    inAndOut: 'فيه مبلغ وارد ومنصرف في نفس الصف',
    badKind: (k: string) => 'النوع «' + k + '» مش مفهوم (قبض أو صرف)',
    noKind: 'مفيش نوع (قبض أو صرف)',
    notPositive: 'المبلغ لازم يكون أكبر من صفر',
    receiptFromSupplier: 'القبض بيكون من عميل، مش من مورد',
    noCustomer: (n: string) => 'العميل «' + n + '» مش موجود، استورد العملاء الأول',
    noSupplier: (n: string) => 'المورد «' + n + '» مش موجود، استورد الموردين الأول',
    supplierCatNoName: 'التصنيف مورد لكن اسم المورد فاضي',
    cashExists: 'موجود بالفعل في الخزنة',
    badDebitCredit: 'مدين أو دائن مش رقم صحيح',
    bothZero: 'مدين ودائن الاتنين صفر',
    bothSet: 'مدين ودائن الاتنين في نفس الصف، اكتبهم في صفين',
    bothParties: 'الاسم موجود عميل ومورد، اكتب النوع (عميل أو مورد)',
    noParty: (n: string, where: 'customers' | 'suppliers' | 'both') =>
      '«' +
      n +
      '» مش موجود ' +
      (where === 'suppliers'
        ? 'في الموردين'
        : where === 'customers'
          ? 'في العملاء'
          : 'في العملاء ولا الموردين') +
      '، استوردهم الأول',
    stmtExists: 'موجود بالفعل في كشف الحساب',
    readError: 'مقدرتش أقرأ الملف. تأكد إنه إكسيل (xlsx) أو CSV.',
    noRows: 'الملف مفيهوش صفوف بيانات.',
    sheetPrefix: (sheet: string) => 'ورقة «' + sheet + '»: ',
    ignored: 'اتجاهلت أوراق: ',
    cashSummary: (totalIn: string, totalOut: string) => 'وارد ' + totalIn + ' · منصرف ' + totalOut,
    stmtSummary: (accounts: number, debits: string, credits: string) =>
      accounts + ' حساب · مدين ' + debits + ' · دائن ' + credits,
  },
  {
    noHeaderCash:
      'Cash box headings not found (date + amount, or in/out, are needed). Download the template.',
    noHeaderStmt:
      'Statement headings not found (name + date + debit/credit are needed). Download the template.',
    noHeader: 'Heading row not found (a «الاسم» column is needed). Download the template.',
    unknownSheet: (name: string) =>
      'Could not tell what sheet «' +
      sheetNameEn(name) +
      '» is. Name it: العملاء، الموردين، الأصناف، الخزنة or كشف حساب.',
    emptyName: 'The name is empty',
    exists: 'Already there',
    badBal: 'The balance is not a valid number',
    noCat: (c: string) => 'The category «' + c + '» is not among the categories',
    badUnit: (u: string) => 'The unit «' + u + '» is not one of the program’s units',
    badPrice: 'The selling price is not a valid number',
    badBuy: 'The purchase price is not a valid number',
    badQty: 'The quantity is not a valid number',
    badCode: 'The code must be a whole number',
    codeChanged: (given: number, got: number) => 'Code ' + given + ' is used; code ' + got + ' was taken.',
    badDate: 'The date is not understood (write it as 2026-11-30)',
    badAmount: 'The amount is not a valid number',
    inAndOut: 'There is an in and an out amount in the same row',
    badKind: (k: string) => 'The type «' + k + '» is not understood (قبض or صرف)',
    noKind: 'No type (قبض or صرف)',
    notPositive: 'The amount must be above zero',
    receiptFromSupplier: 'A receipt comes from a customer, not from a supplier',
    noCustomer: (n: string) => 'The customer «' + n + '» does not exist; import the customers first',
    noSupplier: (n: string) => 'The supplier «' + n + '» does not exist; import the suppliers first',
    supplierCatNoName: 'The category is supplier but the supplier name is empty',
    cashExists: 'Already in the cash box',
    badDebitCredit: 'Debit or credit is not a valid number',
    bothZero: 'Debit and credit are both zero',
    bothSet: 'Debit and credit are both in the same row; write them in two rows',
    bothParties: 'The name is both a customer and a supplier; write the type (عميل or مورد)',
    noParty: (n: string, where: 'customers' | 'suppliers' | 'both') =>
      '«' +
      n +
      '» does not exist ' +
      (where === 'suppliers'
        ? 'among the suppliers'
        : where === 'customers'
          ? 'among the customers'
          : 'among the customers or suppliers') +
      '; import them first',
    stmtExists: 'Already in the statement',
    readError: 'Could not read the file. Make sure it is Excel (xlsx) or CSV.',
    noRows: 'The file has no data rows.',
    sheetPrefix: (sheet: string) => 'Sheet «' + sheetNameEn(sheet) + '»: ',
    ignored: 'Sheets ignored: ',
    cashSummary: (totalIn: string, totalOut: string) => 'In ' + totalIn + ' · out ' + totalOut,
    stmtSummary: (accounts: number, debits: string, credits: string) =>
      accounts + (accounts === 1 ? ' account' : ' accounts') + ' · debit ' + debits + ' · credit ' + credits,
  },
);

// ---- text forms and cell readers ----

/**
 * The header normal form, for headers, sheet names and kind words: digits as ASCII, the name form,
 * Arabic letter variants folded (أ إ آ ٱ → ا, ى → ي, ة → ه), short vowels and tatweel dropped,
 * everything from the first "(" dropped, colons removed, and a leading "ال" removed.
 * So "الإسم:" and "اسم" are equal, and "رقم الموبايل (اختياري)" is "رقم الموبايل".
 */
export function headerForm(text: string): string {
  let t = nameForm(normDigits(text))
    .replace(/[\u0623\u0625\u0622\u0671]/g, '\u0627')
    .replace(/\u0649/g, '\u064a')
    .replace(/\u0629/g, '\u0647')
    .replace(/[\u064b-\u0652\u0640]/g, '');
  const bracket = t.indexOf('(');
  if (bracket >= 0) t = t.slice(0, bracket);
  t = t.replace(/[:\uff1a]/g, '').trim();
  if (t.startsWith('\u0627\u0644')) t = t.slice(2).trim();
  return t;
}

/**
 * An amount cell: digits converted, blanks removed, "(123.5)" as −123.5, "," and "٬" only between
 * groups of three digits (a decimal comma such as "1250,5" is not a number: reading it as 12505
 * would book ten times the money), "٫" as the point. Empty is 0; null when it is not a number.
 */
export function parseAmount(text: string): number | null {
  let t = normDigits(text).replace(/\s+/g, '');
  if (t === '') return 0;
  let neg = false;
  const br = /^\((.*)\)$/.exec(t);
  if (br) {
    t = br[1];
    neg = true;
    if (t.startsWith('-')) return null;
  }
  const n = readNumber(t);
  if (n === null) return null;
  return neg ? -n : n;
}

/**
 * A phone cell: digits converted, a trailing ".0" of a number cell dropped, only digits and "+"
 * kept; ten digits starting with 1 get back the leading 0 a spreadsheet strips from a mobile number.
 */
export function parsePhone(text: string): string {
  const t = normDigits(text)
    .trim()
    .replace(/\.0+$/, '')
    .replace(/[^\d+]/g, '');
  return /^1\d{9}$/.test(t) ? '0' + t : t;
}

const SERIAL = /^(\d{4,6})(?:\.\d+)?$/;
const YMD = /^(\d{4})[-/.](\d{1,2})[-/.](\d{1,2})(?!\d)/;
const DMY = /^(\d{1,2})[-/.](\d{1,2})[-/.](\d{2,4})(?!\d)/;

/**
 * A date cell as YYYY-MM-DD, or "" when it is not a date: a spreadsheet serial day number (whole
 * part 20000..80000, counted in calendar days from 1899-12-30, or from 1904-01-01 in a workbook
 * that uses the 1904 date system), or a text starting with year-month-day or day-month-year
 * (separators "-", "/" or "."; a two-digit year is in 2000s). The day must exist: 2026-02-30 is "".
 */
export function parseDate(text: string, date1904 = false): string {
  const t = normDigits(text).trim();
  if (!t) return '';
  const s = SERIAL.exec(t);
  if (s) {
    const days = Number(s[1]);
    if (days < 20000 || days > 80000) return '';
    return addDays(date1904 ? '1904-01-01' : '1899-12-30', days) ?? '';
  }
  let y: number, m: number, d: number;
  const a = YMD.exec(t);
  if (a) [y, m, d] = [Number(a[1]), Number(a[2]), Number(a[3])];
  else {
    const b = DMY.exec(t);
    if (!b) return '';
    [d, m, y] = [Number(b[1]), Number(b[2]), Number(b[3])];
    if (y < 100) y += 2000;
  }
  if (y < 1000 || m < 1 || m > 12 || d < 1 || d > daysInMonth(y, m)) return '';
  return formatDay(y, m, d);
}

// ---- sheets, header rows and items ----

/** A sheet as read from a file: its name and rows of cell texts (row i is the sheet's row i + 1). */
export interface Sheet {
  name: string;
  rows: string[][];
  /** the workbook counts serial dates from 1904-01-01 */
  date1904?: boolean;
}

/** One data row of a sheet: the trimmed text of each field ("" when unmapped) and its row number. */
export interface Item {
  row: number;
  f: Record<string, string>;
}

const WORD_FORMS = new Map<Kind, { field: string; forms: string[] }[]>(
  KINDS.map((k) => [k, FIELDS[k].map(([field, words]) => ({ field, forms: words.map(headerForm) }))]),
);

/** The columns of a row's headers, by field: exact words first, then words of 4+ letters contained. */
export function mapHeaders(row: string[], kind: Kind): Record<string, number> {
  const heads = row.map((c) => headerForm(c ?? ''));
  const taken = new Set<number>();
  const out: Record<string, number> = {};
  const fields = WORD_FORMS.get(kind)!;
  for (const { field, forms } of fields) {
    const col = heads.findIndex((h, i) => !taken.has(i) && h !== '' && forms.includes(h));
    if (col >= 0) {
      out[field] = col;
      taken.add(col);
    }
  }
  for (const { field, forms } of fields) {
    if (field in out) continue;
    const long = forms.filter((w) => w.length >= 4);
    const col = heads.findIndex((h, i) => !taken.has(i) && long.some((w) => h.includes(w)));
    if (col >= 0) {
      out[field] = col;
      taken.add(col);
    }
  }
  return out;
}

function holdsRequired(map: Record<string, number>, kind: Kind): boolean {
  if (kind === 'cash') return 'date' in map && ('amount' in map || 'in' in map || 'out' in map);
  if (kind === 'stmt') return 'party' in map && 'date' in map && ('debit' in map || 'credit' in map);
  return 'name' in map;
}

const HEADER_ROWS = 12;

function headerRow(
  sheet: Sheet,
  kind: Kind,
  needUnit = false,
): { at: number; map: Record<string, number> } | null {
  const last = Math.min(sheet.rows.length, HEADER_ROWS);
  for (let i = 0; i < last; i++) {
    const map = mapHeaders(sheet.rows[i] ?? [], kind);
    if (holdsRequired(map, kind) && (!needUnit || 'unit' in map)) return { at: i, map };
  }
  return null;
}

// an example row of a template: "(مثال) …" or "مثال: …"; in English only "(example) …", so a real
// name such as "Example Trading" is still read
const EXAMPLE = /^[(\s]*مثال|^\s*\(\s*example\s*\)/i;

/** The data rows of a sheet read as `kind`, or the message why its header row is not found. */
export function findItems(sheet: Sheet, kind: Kind): { items: Item[] } | { error: string } {
  const head = headerRow(sheet, kind);
  if (!head) {
    return {
      error: kind === 'cash' ? MSG.noHeaderCash : kind === 'stmt' ? MSG.noHeaderStmt : MSG.noHeader,
    };
  }
  const fields = FIELDS[kind].map(([f]) => f);
  const key = kind === 'stmt' ? 'party' : kind === 'cash' ? 'date' : 'name';
  const items: Item[] = [];
  for (let r = head.at + 1; r < sheet.rows.length; r++) {
    const row = sheet.rows[r] ?? [];
    const f: Record<string, string> = {};
    let any = false;
    for (const field of fields) {
      const col = head.map[field];
      const v = col === undefined ? '' : String(row[col] ?? '').trim();
      f[field] = v;
      if (v) any = true;
    }
    if (!any || EXAMPLE.test(f[key])) continue;
    items.push({ row: r + 1, f });
  }
  return { items };
}

/** The kind of a sheet by its name, else by its header rows; null when neither tells. */
export function detectKind(sheet: Sheet): Kind | null {
  const n = headerForm(sheet.name);
  const has = (...ws: string[]) => ws.some((w) => n.includes(w));
  if (has('كشف', 'statement', 'ledger')) return 'stmt';
  if (has('خزن', 'نقد', 'cash', 'safe')) return 'cash';
  if (has('صنف', headerForm('الأصناف'), 'item', 'product', 'منتج')) return 'types';
  if (has('عمل', 'customer', 'client')) return 'customers';
  if (has('مورد', 'suppl', 'vendor')) return 'suppliers';
  if (headerRow(sheet, 'stmt')) return 'stmt';
  if (headerRow(sheet, 'cash')) return 'cash';
  if (headerRow(sheet, 'types', true)) return 'types';
  return null;
}

/**
 * The parts of a file's sheets: in the one-file mode (`mode` null) each sheet by its detected kind,
 * else the first sheet of the chosen kind (or the first sheet) read as that kind. `red` is the
 * message to show: why nothing can be imported, or which sheets were left out.
 */
export function fileParts(sheets: Sheet[], mode: Kind | null): { parts: Part[]; red: string } {
  if (mode && !sheets.length) return { parts: [], red: MSG.readError };
  const parts: Part[] = [];
  const msgs: string[] = [];
  const take = (s: Sheet, kind: Kind, prefix: boolean) => {
    const r = findItems(s, kind);
    if ('error' in r) msgs.push((prefix ? MSG.sheetPrefix(s.name) : '') + r.error);
    else if (r.items.length) parts.push({ kind, sheet: s.name, items: r.items, date1904: s.date1904 });
  };
  if (!mode)
    for (const s of sheets) {
      const kind = detectKind(s);
      if (kind) take(s, kind, true);
      else msgs.push(MSG.unknownSheet(s.name));
    }
  else take(sheets.find((x) => detectKind(x) === mode) ?? sheets[0], mode, false);
  if (!parts.length) return { parts, red: msgs[0] ?? MSG.noRows };
  return { parts, red: msgs.length ? MSG.ignored + msgs.join(' | ') : '' };
}

// ---- plans ----

/** A listed row of a plan: its row number, the name shown with it, and the message. */
export interface RowNote {
  row: number;
  name: string;
  msg: string;
}

export interface Plan {
  kind: Kind;
  add: Rec[];
  skipped: RowNote[];
  errors: RowNote[];
  changed: RowNote[];
  summary: string;
}

/** A sheet's items as one kind: one part of an import. */
export interface Part {
  kind: Kind;
  sheet: string;
  items: Item[];
  date1904?: boolean;
}

function firstByName(list: Rec[]): Map<string, Rec> {
  const m = new Map<string, Rec>();
  for (const r of list) {
    if (!r || typeof r !== 'object') continue;
    const k = nameForm(str(r.name));
    if (!m.has(k)) m.set(k, r);
  }
  return m;
}

const money = (x: number) => fmtPlainNum(round2(x));

interface Acc {
  add: Rec[];
  skipped: RowNote[];
  errors: RowNote[];
  changed: RowNote[];
}

function newAcc(): Acc {
  return { add: [], skipped: [], errors: [], changed: [] };
}

function planParties(doc: Doc, kind: 'customers' | 'suppliers', items: Item[]): Plan {
  const acc = newAcc();
  const seen = new Set(firstByName(coll(doc, kind)).keys());
  let id = takeIds(doc, 0).next;
  let code = kind === 'customers' ? nextCustomerCode(doc) : 0;
  for (const { row, f } of items) {
    const name = f.name;
    if (!name) {
      acc.errors.push({ row, name: '', msg: MSG.emptyName });
      continue;
    }
    const key = nameForm(name);
    if (seen.has(key)) {
      acc.skipped.push({ row, name, msg: MSG.exists });
      continue;
    }
    const bal = parseAmount(f.bal);
    if (bal === null) {
      acc.errors.push({ row, name, msg: MSG.badBal });
      continue;
    }
    seen.add(key);
    const rec: Rec = { id: id++, name, phone: parsePhone(f.phone) };
    if (bal !== 0) rec.opening = bal;
    if (kind === 'customers') rec.code = code++;
    acc.add.push(rec);
  }
  return { kind, ...acc, summary: '' };
}

function findUnit(text: string): string | null {
  const h = headerForm(text);
  return UNITS.find((u) => u === text || headerForm(u) === h) ?? null;
}

function planTypes(doc: Doc, items: Item[]): Plan {
  const acc = newAcc();
  const types = coll(doc, 'types');
  const seen = new Set(firstByName(types).keys());
  const cats = firstByName(coll(doc, 'categories'));
  const taken = new Set<number>();
  const highByCat = new Map<unknown, number>();
  let high = 0;
  const count = (code: number, cat: unknown) => {
    taken.add(code);
    if (code > high) high = code;
    if (cat !== undefined && code > (highByCat.get(cat) ?? 0)) highByCat.set(cat, code);
  };
  for (const t of types) {
    if (!t || typeof t !== 'object') continue;
    const c = num(t.code);
    count(c > 0 ? c : t.id, t.cat);
  }
  let id = takeIds(doc, 0).next;
  for (const { row, f } of items) {
    const name = f.name;
    const err = (msg: string) => acc.errors.push({ row, name, msg });
    if (!name) {
      err(MSG.emptyName);
      continue;
    }
    const key = nameForm(name);
    if (seen.has(key)) {
      acc.skipped.push({ row, name, msg: MSG.exists });
      continue;
    }
    const cat = f.cat ? cats.get(nameForm(f.cat)) : undefined;
    if (f.cat && !cat) {
      err(MSG.noCat(f.cat));
      continue;
    }
    const unit = f.unit ? findUnit(f.unit) : null;
    if (f.unit && !unit) {
      err(MSG.badUnit(f.unit));
      continue;
    }
    const price = parseAmount(f.price);
    if (price === null || price < 0) {
      err(MSG.badPrice);
      continue;
    }
    const buy = parseAmount(f.buy);
    if (buy === null || buy < 0) {
      err(MSG.badBuy);
      continue;
    }
    const qty = parseAmount(f.qty);
    if (qty === null) {
      err(MSG.badQty);
      continue;
    }
    const given = f.code ? parseAmount(f.code) : 0;
    if (given === null || (f.code && (!Number.isInteger(given) || given < 1))) {
      err(MSG.badCode);
      continue;
    }
    let code = given;
    if (!given || taken.has(given)) {
      const start = cat ? num(cat.start) : 0;
      code = start > 0 ? Math.max(start - 1, highByCat.get(cat!.id) ?? 0) + 1 : high + 1;
      while (taken.has(code)) code++;
      if (given) acc.changed.push({ row, name, msg: MSG.codeChanged(given, code) });
    }
    seen.add(key);
    const rec: Rec = { id: id++, name, price, code };
    if (unit) rec.unit = unit;
    if (cat) rec.cat = cat.id;
    if (buy !== 0) rec.buy = buy;
    rec.tiers = [null, null, null, null, null];
    if (qty !== 0) {
      rec.qty = qty;
      rec.qid = rec.id;
    }
    count(code, cat?.id);
    acc.add.push(rec);
  }
  return { kind: 'types', ...acc, summary: '' };
}

const RECEIPT_WORDS = new Set(
  ['قبض', 'وارد', 'ايراد', 'داخل', 'دخل', 'قبض من عميل', 'مقبوضات', 'in', 'receipt', 'income', '+'].map(
    headerForm,
  ),
);
const PAYMENT_WORDS = new Set(
  ['صرف', 'منصرف', 'مصروف', 'خارج', 'خرج', 'سداد', 'مدفوعات', 'out', 'expense', 'payment', '-'].map(
    headerForm,
  ),
);
const CAT_FORMS = new Map<string, string>(CATS.map((c) => [headerForm(c), c]));

/** The duplicate key of a cash entry: date, kind, amount, the parties, category, source and note. */
function cashKey(r: Rec): string {
  return [
    str(r.date),
    str(r.kind),
    num(r.amount),
    str(r.custId),
    str(r.suppId),
    str(r.cat),
    nameForm(str(r.from)),
    nameForm(str(r.note)),
  ].join('\u0001');
}

/** Counts of existing records by key: each absorbs one identical imported row. */
function keyCounts(list: Rec[], key: (r: Rec) => string): Map<string, number> {
  const m = new Map<string, number>();
  for (const r of list) if (r && typeof r === 'object') m.set(key(r), (m.get(key(r)) ?? 0) + 1);
  return m;
}

function absorbs(counts: Map<string, number>, key: string): boolean {
  const n = counts.get(key) ?? 0;
  if (n > 0) counts.set(key, n - 1);
  return n > 0;
}

function planCash(doc: Doc, items: Item[], date1904: boolean): Plan {
  const acc = newAcc();
  const customers = firstByName(coll(doc, 'customers'));
  const suppliers = firstByName(coll(doc, 'suppliers'));
  const existing = keyCounts(coll(doc, 'cashbook'), cashKey);
  let id = takeIds(doc, 0).next;
  let totalIn = 0;
  let totalOut = 0;
  for (const { row, f } of items) {
    const name = f.cust || f.supp || f.note;
    const err = (msg: string) => acc.errors.push({ row, name, msg });
    const date = parseDate(f.date, date1904);
    if (!date) {
      err(MSG.badDate);
      continue;
    }
    let dir: 'in' | 'out' | '' = '';
    let amount = 0;
    if (f.in || f.out) {
      const a = parseAmount(f.in);
      const b = parseAmount(f.out);
      if (a === null || b === null) {
        err(MSG.badAmount);
        continue;
      }
      if (a !== 0 && b !== 0) {
        err(MSG.inAndOut);
        continue;
      }
      if (a < 0 || b < 0) {
        // a negative figure in a column that already says the direction: a reversal, not a receipt
        err(MSG.notPositive);
        continue;
      }
      if (a !== 0) [dir, amount] = ['in', a];
      else if (b !== 0) [dir, amount] = ['out', b];
    }
    if (!dir && f.amount) {
      const a = parseAmount(f.amount);
      if (a === null) {
        err(MSG.badAmount);
        continue;
      }
      const k = headerForm(f.kind);
      if (f.kind && RECEIPT_WORDS.has(k)) dir = 'in';
      else if (f.kind && PAYMENT_WORDS.has(k)) dir = 'out';
      else if (!f.kind && a < 0) dir = 'out';
      else if (f.kind) {
        err(MSG.badKind(f.kind));
        continue;
      } else {
        err(MSG.noKind);
        continue;
      }
      if (f.kind && a < 0) {
        err(MSG.notPositive);
        continue;
      }
      amount = Math.abs(a);
    }
    if (!dir || amount === 0) {
      err(MSG.notPositive);
      continue;
    }
    const rec: Rec = { id: 0, date, kind: dir, amount, note: f.note };
    if (dir === 'in') {
      if (f.supp) {
        err(MSG.receiptFromSupplier);
        continue;
      }
      if (f.cust) {
        const c = customers.get(nameForm(f.cust));
        if (!c) {
          err(MSG.noCustomer(f.cust));
          continue;
        }
        rec.custId = c.id;
      } else rec.from = f.from || f.note || FROM_DEFAULT;
    } else {
      const known = f.cat ? CAT_FORMS.get(headerForm(f.cat)) : undefined;
      if (f.supp) {
        const s = suppliers.get(nameForm(f.supp));
        if (!s) {
          err(MSG.noSupplier(f.supp));
          continue;
        }
        rec.cat = CAT_SUPPLIER;
        rec.suppId = s.id;
      } else if (known === CAT_SUPPLIER) {
        err(MSG.supplierCatNoName);
        continue;
      } else if (known) rec.cat = known;
      else {
        rec.cat = CAT_OTHER;
        if (f.cat) rec.note = f.cat + (f.note ? ' - ' + f.note : '');
      }
    }
    if (absorbs(existing, cashKey(rec))) {
      acc.skipped.push({ row, name, msg: MSG.cashExists });
      continue;
    }
    rec.id = id++;
    if (dir === 'in') totalIn += amount;
    else totalOut += amount;
    acc.add.push(rec);
  }
  return { kind: 'cash', ...acc, summary: MSG.cashSummary(money(totalIn), money(totalOut)) };
}

const TOTAL_WORDS = ['الاجمالي', 'اجمالي', 'المجموع', 'الرصيد', 'رصيد', 'total', 'balance'].map(headerForm);
const CUSTOMER_WORDS = new Set(['عميل', 'عملاء', 'customer', 'c'].map(headerForm));
const SUPPLIER_WORDS = new Set(['مورد', 'موردين', 'supplier', 's'].map(headerForm));

function stmtKey(r: Rec): string {
  return [str(r.kind), str(r.pid), str(r.date), nameForm(str(r.text)), num(r.debit), num(r.credit)].join(
    '\u0001',
  );
}

function planStmt(doc: Doc, items: Item[], date1904: boolean): Plan {
  const acc = newAcc();
  const customers = firstByName(coll(doc, 'customers'));
  const suppliers = firstByName(coll(doc, 'suppliers'));
  const existing = keyCounts(coll(doc, 'xst'), stmtKey);
  let id = takeIds(doc, 0).next;
  let debits = 0;
  let credits = 0;
  const accounts = new Set<string>();
  const totalWord = (t: string) => {
    const h = headerForm(t);
    return h !== '' && TOTAL_WORDS.some((w) => h.startsWith(w));
  };
  for (const { row, f } of items) {
    const name = f.party;
    const err = (msg: string) => acc.errors.push({ row, name, msg });
    if (!f.date && (totalWord(f.party) || totalWord(f.text))) continue;
    if (!name) {
      err(MSG.emptyName);
      continue;
    }
    const date = parseDate(f.date, date1904);
    if (!date) {
      err(MSG.badDate);
      continue;
    }
    const debit = parseAmount(f.debit);
    const credit = parseAmount(f.credit);
    if (debit === null || credit === null || debit < 0 || credit < 0) {
      err(MSG.badDebitCredit);
      continue;
    }
    if (debit === 0 && credit === 0) {
      err(MSG.bothZero);
      continue;
    }
    if (debit !== 0 && credit !== 0) {
      err(MSG.bothSet);
      continue;
    }
    const t = headerForm(f.ptype);
    const said = CUSTOMER_WORDS.has(t) ? 'customers' : SUPPLIER_WORDS.has(t) ? 'suppliers' : null;
    const key = nameForm(name);
    const c = said !== 'suppliers' ? customers.get(key) : undefined;
    const s = said !== 'customers' ? suppliers.get(key) : undefined;
    if (c && s) {
      err(MSG.bothParties);
      continue;
    }
    const party = c ?? s;
    if (!party) {
      err(MSG.noParty(name, said ?? 'both'));
      continue;
    }
    const kind = c ? 'customers' : 'suppliers';
    const rec: Rec = {
      id: 0,
      kind,
      pid: party.id,
      date,
      text: f.text || (debit ? 'مدين' : 'دائن'),
      debit,
      credit,
    };
    if (absorbs(existing, stmtKey(rec))) {
      acc.skipped.push({ row, name, msg: MSG.stmtExists });
      continue;
    }
    rec.id = id++;
    debits += debit;
    credits += credit;
    accounts.add(kind + ':' + party.id);
    acc.add.push(rec);
  }
  return {
    kind: 'stmt',
    ...acc,
    summary: MSG.stmtSummary(accounts.size, money(debits), money(credits)),
  };
}

/** The plan of one part on `doc`: what it adds, skips and refuses. */
export function planPart(doc: Doc, part: Part): Plan {
  const d1904 = !!part.date1904;
  switch (part.kind) {
    case 'customers':
    case 'suppliers':
      return planParties(doc, part.kind, part.items);
    case 'types':
      return planTypes(doc, part.items);
    case 'cash':
      return planCash(doc, part.items, d1904);
    case 'stmt':
      return planStmt(doc, part.items, d1904);
  }
}

/** The document with a plan's records appended and the counter raised by their number. */
export function applyPlan(doc: Doc, plan: Plan): Doc {
  if (!plan.add.length) return doc;
  const key = KIND_INFO[plan.kind].coll;
  const { next } = takeIds(doc, plan.add.length);
  return { ...doc, [key]: [...coll(doc, key), ...plan.add], next };
}

/** The parts in the order an import applies them (stable within one kind). */
export function ordered(parts: Part[]): Part[] {
  return parts
    .map((p, i) => ({ p, i }))
    .sort((a, b) => KINDS.indexOf(a.p.kind) - KINDS.indexOf(b.p.kind) || a.i - b.i)
    .map(({ p }) => p);
}

/**
 * The plans of all parts, chained: each made on the document as the earlier ones leave it, in kind
 * order. Gives the plans (in that order) and the resulting document.
 */
export function planAll(doc: Doc, parts: Part[]): { plans: { part: Part; plan: Plan }[]; doc: Doc } {
  let d = doc;
  const plans = ordered(parts).map((part) => {
    const plan = planPart(d, part);
    d = applyPlan(d, plan);
    return { part, plan };
  });
  return { plans, doc: d };
}

/** The ids an import added, by kind. */
export type Added = Record<Kind, number[]>;

/**
 * The confirming edit: plans every part again on the document it is applied to and appends the
 * records. `done` hears the ids added (each time the edit is applied; the last one counts).
 */
export function importEdit(parts: Part[], done: (added: Added) => void): Edit {
  return (doc) => {
    const { plans, doc: out } = planAll(doc, parts);
    const added: Added = { customers: [], suppliers: [], types: [], cash: [], stmt: [] };
    for (const { plan } of plans) for (const r of plan.add) added[plan.kind].push(r.id);
    done(added);
    return out;
  };
}

function without(doc: Doc, key: string, ids: Set<number>): Doc {
  const list = coll(doc, key);
  if (!ids.size || !list.some((r) => r && ids.has(r.id))) return doc;
  return { ...doc, [key]: list.filter((r) => !(r && ids.has(r.id))) };
}

/**
 * Undoes an import: removes its cash entries and statement lines, then its item types except those
 * a sale, purchase or return names or that were counted since, then its customers and suppliers
 * except those something still refers to (an invoice, cash entry, monthly discount, purchase,
 * payout or statement line).
 */
export function undoImport(added: Added): Edit {
  return (doc) => {
    let d = without(doc, 'cashbook', new Set(added.cash));
    d = without(d, 'xst', new Set(added.stmt));
    const typeIds = new Set(added.types);
    if (typeIds.size) {
      const refs = refsByName(d);
      const named = new Set([...refs.keys()].map(nameForm));
      const keep = (t: Rec) => named.has(nameForm(str(t.name))) || (t.qid !== undefined && t.qid !== t.id);
      for (const t of coll(d, 'types')) if (t && typeIds.has(t.id) && keep(t)) typeIds.delete(t.id);
      d = without(d, 'types', typeIds);
    }
    for (const kind of ['customers', 'suppliers'] as const) {
      const ids = new Set(added[kind]);
      if (!ids.size) continue;
      const used = partyInUse(d, kind);
      for (const id of [...ids]) if (used(id)) ids.delete(id);
      d = without(d, kind, ids);
    }
    return d;
  };
}
