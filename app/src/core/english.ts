// English for texts that are built, not drawn from a table: the lines the program writes into
// statements, the cash list and notices ("فاتورة رقم 12", "دفعة مقدمة فاتورة 7"), and the document's
// month names and digits. A text a user typed has no entry and stays as it is.
//
// Order of trial: an exact entry; then the patterns, the one with the longest fixed text first (so
// "فاتورة رقم $" wins over "فاتورة $"); then the entries ending in ":" as prefixes, longest first.
// In a pattern "$" is any run of at least one character (the shortest that lets the whole text
// match) and "#" a run of digits; the matched parts go, in order, into the English text. "@" is a
// run like "$" that may be one of the program's fixed words (a cash category), alone or before
// " - " and a note: the word is given in English, anything else stays as it is. "&" is a run like
// "$" that may be one of the program's own messages (an entry of a text table or of this file, such
// as the local backend's refusals): the message is given in English, a server's free text stays.

import { englishEntry } from './lang';

const EXACT: Record<string, string> = {
  'رصيد سابق': 'Previous balance',
  'رصيد أول المدة': 'Opening balance',
  فاتورة: 'Invoice',
  قبض: 'Receipt',
  صرف: 'Payout',
  مرتجع: 'Return',
  خصم: 'Discount',
  نقدي: 'Cash',
  آجل: 'Credit',
  كاش: 'Mobile cash',
  'إنستا باي': 'InstaPay',
  شيك: 'Cheque',
  // the program's fixed words kept in the document: price tiers, units, invoice tabs' own names
  جملة: 'Wholesale',
  'نص جملة': 'Half wholesale',
  قطاعي: 'Retail',
  'متر مكعب': 'Cubic metre',
  'م³': 'm³',
  م3: 'm³',
  كيلو: 'kg',
  كجم: 'kg',
  عبوة: 'Pack',
  كرتونة: 'Carton',
  قطعة: 'Piece',
  متر: 'Metre',
  'متر مربع': 'Square metre',
  لتر: 'Litre',
  طن: 'Ton',
  شوال: 'Sack',
  كيس: 'Bag',
  لفة: 'Roll',
  دستة: 'Dozen',
  طقم: 'Set',
  'فاتورة فوم': 'Foam invoice',
  'فاتورة اسفنج': 'Sponge invoice',
  'فاتورة جديدة': 'New invoice',
  // stock movements' kinds and the purchase's unit
  شراء: 'Purchase',
  بيع: 'Sale',
  'مرتجع عميل': 'Customer return',
  'مرتجع مورد': 'Supplier return',
  وحدة: 'Unit',
  // statement lines without a number
  'قبض نقدية': 'Cash receipt',
  'سداد من الخزنة': 'Paid from the cash box',
  'رصيد افتتاحي': 'Opening balance',
  'دفعة عند الاستلام': 'Paid on receipt',
  // cash lines whose invoice or supplier is gone: the bare label
  'قبض على فاتورة': 'Receipt on invoice',
  'دفعة عند استلام فاتورة مورد': 'Payment on receiving supplier invoice',
  // a supplier payment's note when none was typed, and the note of an advance paid in instalments
  مشتريات: 'Purchases',
  'سلفة بالتقسيط': 'Advance in instalments',
  // the local edition's answer while the factory server cannot be reached
  'لا يوجد اتصال بسيرفر المصنع': 'No connection to the factory server',
  // an imported statement line without a text of its own
  مدين: 'Debit',
  دائن: 'Credit',
  // the cash box's expense categories
  مورد: 'Supplier',
  سلف: 'Advances',
  مرتبات: 'Salaries',
  نقل: 'Transport',
  'كهرباء ومياه': 'Electricity and water',
  غاز: 'Gas',
  إيجار: 'Rent',
  صيانة: 'Maintenance',
  أخرى: 'Other',
};

const PATTERNS: [string, string][] = [
  ['الإيرادات (# فاتورة)', 'Revenue ($ invoices)'],
  ['مرتبات مستحقة (# عامل)', 'Salaries due ($ employees)'],
  ['اختر فئة (#)', 'Choose category ($)'],
  ['عن الفترة من $ إلى $', 'For the period from $ to $'],
  [
    'الضريبة المضافة (#) مش محسوبة كإيراد، والمبيعات بعد الخصم وبدون الضريبة.',
    'VAT ($) is not counted as revenue, and sales are after discount and excluding tax.',
  ],
  [
    'الضريبة المضافة (#) مش محسوبة كإيراد, والمبيعات بعد الخصم وبدون الضريبة.',
    'VAT ($) is not counted as revenue, and sales are after discount and excluding tax.',
  ],
  ['#ث', '$s'],
  ['# أيام', '$ days'],
  ['# يوم', '$ days'],
  ['الفواتير ($)', 'Invoices ($)'],
  ['فاتورة $', 'Invoice $'],
  ['فاتورة فوم $', 'Foam invoice $'],
  ['فاتورة اسفنج $', 'Sponge invoice $'],
  ['متبقي $', 'Remaining $'],
  ['حد ائتماني $', 'Credit limit $'],
  ['حد $ (متجاوز)', 'Limit $ (exceeded)'],
  ['حد $', 'Limit $'],
  [
    '⚠ تنبيه: حساب العميل بعد الفاتورة $ ج.م وده أكتر من حده الائتماني $ ج.م (زيادة $ ج.م). تقدر تكمل لو انت قررت.',
    "⚠ Warning: the customer's account after this invoice is $ EGP, above the credit limit of $ EGP (over by $ EGP). You can continue if you decide to.",
  ],
  ['تأكيد الاستيراد ($)', 'Confirm import ($)'],
  ['إذن تسليم رقم $', 'Delivery note no. $'],
  ['$ فاتورة', '$ invoices'],
  ['$ عميل', '$ customers'],
  ['$ مورد', '$ suppliers'],
  ['خصم %$: $', 'Discount %$: $'],
  ['خصم %$', 'Discount %$'],
  ['· شيك رقم $', '· cheque no. $'],
  ['شيك رقم $', 'Cheque no. $'],
  ['% عن $', '% of $'],
  ['*إجمالي الحساب: $', '*Account total: $'],
  ['*الرصيد الحالي: $', '*Current balance: $'],
  ['. تم تخطي $', '. Skipped $'],
  ['| الرصيد $', '| Balance $'],
  ['إجمالي الحجم: $', 'Total volume: $'],
  ['إجمالي الفاتورة: $', 'Invoice total: $'],
  ['التاريخ: $', 'Date: $'],
  ['السيد: $', 'Mr.: $'],
  ['العميل: $', 'Customer: $'],
  ['المؤرشفين ($', 'Archived ($'],
  ['بتاريخ $', 'on $'],
  ['تنزيل دفعة: $', 'Down payment: $'],
  ['حركات خزنة $', 'Cashbox entries $'],
  ['حساب سابق: $', 'Previous balance: $'],
  ['خصم شهري $', 'Monthly discount $'],
  ['دفعات $', 'Payments $'],
  ['دفعة على فاتورة $', 'Payment on invoice $'],
  ['دفعة على فاتورة فوم $', 'Payment on foam invoice $'],
  ['دفعة على فاتورة اسفنج $', 'Payment on sponge invoice $'],
  ['مورد: $', 'Supplier: $'],
  ['عميل: $', 'Customer: $'],
  ['دفعة عند استلام فاتورة مورد $', 'Payment on receiving supplier invoice $'],
  ['دفعة مقدمة فاتورة $', 'Down payment, invoice $'],
  ['رصيد سابق: $', 'Previous balance: $'],
  ['سداد للمورد $', 'Payment to supplier $'],
  ['سداد موردين $', 'Supplier payments $'],
  ['صرف: @', 'Paid out: @'],
  ['صرف: سلفة $', 'Paid out: advance $'],
  ['صرف: سلفة $ - سلفة بالتقسيط', 'Paid out: advance $ - advance in instalments'],
  ['صرف: مرتب $', 'Paid out: salary $'],
  ['سلفة $', 'Advance $'],
  ['مرتب $', 'Salary $'],
  ['دفعة مقدمة فاتورة فوم $', 'Down payment, foam invoice $'],
  ['دفعة مقدمة فاتورة اسفنج $', 'Down payment, sponge invoice $'],
  ['عملاء $', 'Customers $'],
  ['فاتورة رقم $', 'Invoice no. $'],
  ['فاتورة مورد$', 'Supplier invoice$'],
  ['فاتورة-$', 'invoice-$'],
  ['فواتير $', 'Invoices $'],
  [
    'فواتير رقمها كان مستخدم فاتخذت رقم جديد (القديم ← الجديد): $',
    'Invoices whose number was already used got a new number (old → new): $',
  ],
  ['قبض على فاتورة $', 'Receipt on invoice $'],
  ['قبض من $', 'Received from $'],
  ['قيمة الفاتورة: $', 'Invoice value: $'],
  ['كجم × $', 'kg × $'],
  ['كشف حساب: $', 'Statement: $'],
  ['كشف-حساب-$', 'statement-$'],
  ['مدفوع: $', 'Paid: $'],
  ['مشتريات $', 'Purchases $'],
  ['مشتريات: $', 'Purchases: $'],
  ['موردين $', 'Suppliers $'],
  ['نقل: $', 'Transport: $'],
  ['مرتجع فاتورة $', 'Return, invoice $'],
  ['مرتجع عميل رقم $', 'Customer return no. $'],
  ['مرتجع مورد رقم $', 'Supplier return no. $'],
  ['مرتجع $', 'Return $'],
  ['فاتورة - $', 'Invoice - $'],
  ['الفواتير السابقة ($ إلى $)', 'Previous invoices ($ to $)'],
  // an account function's refusal with the backend's own message
  ['تعذر التنفيذ: &', 'Could not be done: &'],
];

// the activity lines the change guard writes: "أضاف عميل معرض الأمل", "حذف فاتورة مورد #A-17"; the
// record's own label (a name, "#" and a number, an amount) stays as it is
const ACTIVITY_WORDS: [string, string][] = [
  ['عميل', 'customer'],
  ['مورد', 'supplier'],
  ['فاتورة', 'invoice'],
  ['دفعة عميل', 'customer payment'],
  ['فاتورة مورد', 'supplier invoice'],
  ['دفعة مورد', 'supplier payment'],
  ['حركة خزنة', 'cash box entry'],
  ['عامل', 'employee'],
  ['حضور', 'attendance'],
  ['سيارة', 'vehicle'],
  ['صنف', 'item'],
];
const ACTIVITY_VERBS: [string, string][] = [
  ['أضاف', 'Added'],
  ['عدّل', 'Changed'],
  ['حذف', 'Deleted'],
];
for (const [verb, verbEn] of ACTIVITY_VERBS)
  for (const [word, wordEn] of ACTIVITY_WORDS)
    PATTERNS.push([verb + ' ' + word + ' $', verbEn + ' ' + wordEn + ' $']);

const PREFIXES: [string, string][] = [
  [
    'تم تصحيح مبلغ فاتورة نقدي في الخزنة (بعد الخصم):',
    'Cash invoice amounts corrected in the cash box (after discount):',
  ],
  ['تم الدمج ✓ (لم يُحذف أو يُعدّل أي شيء). المضاف:', 'Merged ✓ (nothing was deleted or changed). Added:'],
  ['قبل الاستيراد انسخ نسخة احتياطية احتياطًا:', 'Before importing, take a backup copy to be safe:'],
  ['أخطاء (مش هتتضاف، صححها في الملف):', 'Errors (will not be added, correct them in the file):'],
  ['تم تطبيق الخصم الشهري:', 'Monthly discount applied:'],
  ['متخطّى (موجود بالفعل):', 'Skipped (already there):'],
  ['إجمالي ساعات اليوم:', "Day's total hours:"],
  ['أسعار هذا العميل:', "This customer's prices:"],
  ['إجمالي الفاتورة:', 'Invoice total:'],
  ['إضافة عميل جديد:', 'Add a new customer:'],
  ['إضافة مورد جديد:', 'Add a new supplier:'],
  ['إجمالي الحساب:', 'Account total:'],
  ['الرصيد الحالي:', 'Current balance:'],
  ['قيمة الفاتورة:', 'Invoice value:'],
  ['تعذر التنفيذ:', 'Could not be done:'],
  ['إجمالي الحجم:', 'Total volume:'],
  ['اتغيّر الكود:', 'Code changed:'],
  ['أعمدة الملف:', 'File columns:'],
  ['تنزيل دفعة:', 'Down payment:'],
  ['حركة الصنف:', 'Item movements:'],
  ['أول المضاف:', 'First added:'],
  ['حساب سابق:', 'Previous balance:'],
  ['رصيد سابق:', 'Previous balance:'],
  ['آخر نسخة:', 'Last copy:'],
  ['كشف حساب:', 'Statement:'],
  ['آخر دخول:', 'Last login:'],
  ['آخر ظهور:', 'Last seen:'],
  ['التكلفة:', 'Cost:'],
  ['الأصناف:', 'Items:'],
  ['التاريخ:', 'Date:'],
  ['المسؤول:', 'Handled by:'],
  ['مشتريات:', 'Purchases:'],
  ['العميل:', 'Customer:'],
  ['السيد:', 'Mr.:'],
  ['مدفوع:', 'Paid:'],
  ['غياب:', 'Absent:'],
  ['صرف:', 'Paid out:'],
  ['نقل:', 'Transport:'],
];

export const MONTHS_AR = [
  'يناير',
  'فبراير',
  'مارس',
  'أبريل',
  'مايو',
  'يونيو',
  'يوليو',
  'أغسطس',
  'سبتمبر',
  'أكتوبر',
  'نوفمبر',
  'ديسمبر',
] as const;
export const MONTHS_EN = [
  'January',
  'February',
  'March',
  'April',
  'May',
  'June',
  'July',
  'August',
  'September',
  'October',
  'November',
  'December',
] as const;

interface Pattern {
  re: RegExp;
  en: string;
  fixed: number;
}

function escape(s: string): string {
  return s.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
}

function compile([ar, en]: [string, string]): Pattern {
  let src = '';
  let fixed = 0;
  for (const ch of ar) {
    if (ch === '$' || ch === '@' || ch === '&') src += '(.+?)';
    else if (ch === '#') src += '(\\d+)';
    else {
      src += escape(ch);
      fixed++;
    }
  }
  return { re: new RegExp('^' + src + '$', 's'), en, fixed };
}

/** The patterns in the order they are tried: the longest fixed text first, equal ones as listed. */
export const PATTERN_ORDER: readonly Pattern[] = PATTERNS.map(compile)
  .map((p, i) => ({ p, i }))
  .sort((a, b) => b.p.fixed - a.p.fixed || a.i - b.i)
  .map((x) => x.p);

const PREFIX_ORDER = [...PREFIXES].sort((a, b) => b[0].length - a[0].length);

function fixedWord(part: string): string {
  const cut = part.indexOf(' - ');
  const head = cut < 0 ? part : part.slice(0, cut);
  const en = EXACT[head];
  return en === undefined ? part : en + part.slice(head.length);
}

function ownMessage(part: string): string {
  return englishEntry(part) ?? whole(part) ?? part;
}

function fill(en: string, parts: string[]): string {
  let i = 0;
  return en.replace(/[$@&]/g, (slot) => {
    const part = parts[i++] ?? '';
    return slot === '@' ? fixedWord(part) : slot === '&' ? ownMessage(part) : part;
  });
}

const ARABIC = /[\u0600-\u06FF]/;
const MARKS = /[\u200E\u200F]/g;

/** One whole text in English, or null when nothing knows it. */
function whole(t: string): string | null {
  const exact = EXACT[t];
  if (exact !== undefined) return exact;
  for (const p of PATTERN_ORDER) {
    const m = p.re.exec(t);
    if (m) return fill(p.en, m.slice(1));
  }
  for (const [ar, en] of PREFIX_ORDER) if (t.startsWith(ar)) return en + t.slice(ar.length);
  return null;
}

// a month name counts only beside a number ("نوفمبر ٢٠٢٦", "5 مارس"): a name a user gave a customer
// or an item ("مارس للتجارة") is left alone
const MONTH_NAMES = MONTHS_AR.join('|') + '|إبريل';
const MONTH_RE = new RegExp(
  '(?:' + MONTH_NAMES + ')(?=\\s*[0-9\u0660-\u0669])|(?<=[0-9\u0660-\u0669]\\s*)(?:' + MONTH_NAMES + ')',
  'g',
);

/** Arabic-Indic digits as ASCII digits and Arabic month names beside a number as English ones. */
export function latinDigitsAndMonths(t: string): string {
  return t
    .replace(/[\u0660-\u0669]/g, (d) => String(d.charCodeAt(0) - 0x0660))
    .replace(/[\u06F0-\u06F9]/g, (d) => String(d.charCodeAt(0) - 0x06f0))
    .replace(
      MONTH_RE,
      (m) => MONTHS_EN[m === 'إبريل' ? 3 : MONTHS_AR.indexOf(m as (typeof MONTHS_AR)[number])],
    );
}

const SEPARATORS = /( · |، | \| )/;

/**
 * A built text in English: the white space around it kept, a text without Arabic letters left as
 * it is; a text nothing knows whole is cut at " · ", "، " and " | " and each piece tried alone.
 * Numbers keep their digits (Arabic-Indic ones become ASCII) and months their English names.
 */
export function english(text: string): string {
  const lead = /^\s*/.exec(text)![0];
  const trail = text.length > lead.length ? /\s*$/.exec(text)![0] : '';
  const t = text.slice(lead.length, text.length - trail.length).replace(MARKS, '');
  if (!t || !ARABIC.test(t)) return text;
  let out = whole(t);
  if (out === null) {
    const pieces = t.split(SEPARATORS);
    if (pieces.length > 1) {
      out = pieces
        .map((piece, i) => (i % 2 === 1 ? (piece === '، ' ? ', ' : piece) : (whole(piece) ?? piece)))
        .join('');
    } else out = t;
  }
  return lead + latinDigitsAndMonths(out.replace(/سداد للمورد/g, 'Payment to supplier')) + trail;
}
