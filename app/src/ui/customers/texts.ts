// Texts of the customers section and of the party screens both sections share (the registry, the
// party card and the account statement). Where the two kinds differ, a pair { customers, suppliers }.
import type { PartyKind } from '../../core/parties';

type Pair = Record<PartyKind, string>;

export const CUST_TABS = {
  add: 'إضافة عميل',
  list: 'الفواتير السابقة',
  stmt: 'كشف حساب العميل',
  ret: 'مرتجع عميل',
  qt: 'بيان بيع',
  items: 'تقارير الأصناف',
} as const;

export const PT = {
  namePh: { customers: 'اسم العميل', suppliers: 'اسم المورد' } as Pair,
  phone: 'الموبايل',
  prevBal: 'رصيد سابق',
  sameName: {
    customers: 'تنبيه: فيه عميل بنفس الاسم بالفعل. تقدر تضيفه برضه لو ده شخص تاني.',
    suppliers: 'تنبيه: فيه مورد بنفس الاسم بالفعل. تقدر تضيفه برضه لو ده شخص تاني.',
  } as Pair,
  tierTitle: 'شريحة السعر',
  add: 'إضافة',
  search: 'بحث بالاسم أو الموبايل',
  more: (n: number) => 'عرض المزيد (' + n + ')',
  archived: (n: number) => 'المؤرشفين (' + n + ')',
  back: '← رجوع للقائمة',
  archNote:
    'المؤرشفون مش بيظهروا في القوائم واختيار الفاتورة، لكن فواتيرهم وأرصدتهم وكشف حسابهم محفوظة. اضغط «استعادة» لرجوعه.',
  armed: '؟',
  del: '×',
  theOther: { customers: 'المورد', suppliers: 'العميل' } as Pair,
  otherWord: { customers: 'مورد', suppliers: 'عميل' } as Pair,
  netWith: 'صافي مع ',
  limit: 'حد ',
  over: ' (متجاوز)',
  zilafHint: '💰 اضغط لتحديد أسعار هذا العميل',
  current: 'الرصيد الحالي',
  openingCol: 'الرصيد الافتتاحي',
  cur: ' ج.م',
  // the card
  tabData: 'البيانات',
  tabDisc: 'الخصم',
  tabOpening: 'رصيد افتتاحي',
  tabLimit: 'حد ائتماني',
  codePh: 'الكود',
  codeTitle: 'كود العميل',
  name: 'الاسم',
  save: 'حفظ',
  saved: '✓ تم الحفظ',
  openingHint: {
    customers: 'حسابه القديم عليه قبل استخدام البرنامج',
    suppliers: 'المستحق له قبل استخدام البرنامج',
  } as Pair,
  openingSaved: '✓ تم حفظ الرصيد الافتتاحي',
  limitHint:
    'أقصى مبلغ يقدر يبقى عليه للمصنع. بتحدده انت بنفسك لكل عميل. لو الفاتورة هتعدّيه بيظهر تنبيه بس. اتركه فاضي أو صفر = بدون حد',
  limitSaved: '✓ تم حفظ الحد الائتماني',
  archive: 'أرشفة',
  restore: 'استعادة',
  archiveTitle: 'إخفاء من القوائم',
  noDelete: 'لا حذف',
  noDeleteTitle: 'لا يمكن الحذف لوجود حركات، استخدم الأرشفة',
  delete: 'حذف',
  confirmDelete: 'تأكيد الحذف؟',
  invoices: (n: number) => 'الفواتير (' + n + ')',
  hideInvoices: 'إخفاء الفواتير',
  remaining: 'متبقي ',
  // linking
  linkedTo: 'مربوط بـ ',
  net: 'الصافي ',
  unlink: 'فك الربط',
  suggest: (word: string, name: string) => 'اقتراح: ربط بـ ' + word + ' «' + name + '»',
  linkOther: (word: string) => 'ربط بـ ' + word + ' آخر...',
  link: 'ربط',
  // discount pane
  discInv: 'على الفاتورة',
  discMonth: 'شهري',
  discPct: 'نسبة الخصم %',
  discLocked: 'غير مسموح بتعديل الخصومات',
  priceLocked: 'غير مسموح بتعديل الأسعار',
  discSaved: '✓ تم حفظ الخصم',
  discHintMonth:
    'ينزل في حسابه تلقائياً يوم 1 من كل شهر على مسحوبات الشهر اللي فات، وبيظهرلك إشعار مرة واحدة. تقدر تتراجع عنه',
  discHintInv: 'تظهر تلقائياً في فاتورته الجديدة على الإجمالي وتقدر تعدلها',
  mdiscHead: 'الخصومات الشهرية المسجلة',
  mdiscVoid: ' (ملغي)',
  undo: 'تراجع',
  undoAsk: 'تراجع عن هذا الخصم وإرجاع المبلغ لحسابه؟ (لن يتكرر تلقائياً لنفس الشهر)',
  // supplier card
  amount: 'المبلغ',
  note: 'بيان',
  addPurchase: 'تسجيل مشتريات',
  payOut: 'سداد من الخزنة',
  /** followed by the date and a closing bracket */
  paidHim: 'دفعنا له (',
  purchase: 'فاتورة مورد',
  barePurchase: 'مشتريات: ',
  paidOnReceipt: 'مدفوع عند الاستلام ',
  rest: ' · المتبقي ',
  // receipts on an invoice
  receiptPh: 'مبلغ الدفعة',
  receiptBtn: 'تسجيل دفعة',
  paidUp: 'مدفوعة',
} as const;

export const ST = {
  codePh: 'كود العميل',
  pick: { customers: 'اختر العميل...', suppliers: 'اختر المورد...' } as Pair,
  archivedMark: ' (مؤرشف)',
  from: 'من',
  to: 'إلى',
  merge: (other: string, name: string) => ' دمج حساب ' + other + ' «' + name + '» في الكشف (الصافي)',
  title: { customers: 'كشف حساب', suppliers: 'كشف حساب مورد' } as Pair,
  mergedTitle: (other: string) => ' (صافي مع ' + other + ')',
  period: 'في الفترة',
  debitTotal: 'إجمالي المسحوبات',
  creditTotal: 'إجمالي المدفوعات',
  current: 'الرصيد الحالي',
  cols: ['التاريخ', 'البيان', 'رقم البيان', 'مدين', 'دائن', 'رصيد'],
  earlier: (n: number) => 'عرض الحركات الأقدم (' + n + ')',
  closing: 'هذا الكشف حتى تاريخه. في حالة الاختلاف أو طلب مراجعة يرجى التواصل معنا',
  noPhone: 'لا يوجد رقم موبايل، اختر الشخص بنفسك في واتساب.',
  /** the name the statement's pictures and PDF are made from */
  fileName: (party: string) => 'كشف-حساب-' + party,
} as const;

export const WHO_TEXT = {
  title: 'المسؤولون عن الخزنة',
  newPh: 'اسم جديد',
  del: '🗑',
  add: '+',
} as const;
