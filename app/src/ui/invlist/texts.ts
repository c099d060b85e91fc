// Texts of the invoice list, the invoice card, the saved banner and the invoice-tab settings.
export const TEXT = {
  // filters
  search: 'عميل / كود / رقم فاتورة',
  note: 'الملاحظة',
  all: 'الكل',
  tab: 'الفاتورة',
  from: 'من تاريخ',
  to: 'إلى تاريخ',
  kind: 'النوع',
  credit: 'آجل',
  cash: 'نقدي',

  // table
  heads: ['التاريخ', 'رقم', 'العميل', 'الكود', 'النوع', 'الإجمالي', 'المدفوع', 'المتبقي'],
  footer: (n: number) => 'الإجمالي (' + n + ' فاتورة)',
  hint: 'اضغط على أي صف لفتح الفاتورة كاملة',
  back: '↩ رجوع لكشف الفواتير',
  none: 'لا توجد فواتير.',
  prev: '‹ السابق',
  next: 'التالي ›',
  page: (p: number, pages: number, rows: number) => 'صفحة ' + p + ' من ' + pages + ' · ' + rows + ' فاتورة',

  // card
  open: 'متبقي ',
  paid: 'مدفوعة',
  by: ' · 👤 ',
  currency: ' ج.م',
  payBox: 'مبلغ الدفعة',
  payButton: 'تسجيل دفعة',
  payDone: '✓ تم تسجيل الدفعة',
  receipts: 'الدفعات على الفاتورة',
  correct: '✎ تعديل الفاتورة',
  del: 'حذف',
  delAsk: 'تأكيد الحذف؟',
  fileName: (no: unknown) => 'فاتورة-' + String(no ?? ''),

  // saved banner
  saved: '✓ تم حفظ الفاتورة ',
  newInvoice: 'فاتورة جديدة',
  done: 'تم',

  // invoice-tab settings
  tabsTitle: 'تابات الفواتير في العملاء: إظهار، اسم، ورقم أول فاتورة',
  show: 'إظهار',
  firstNo: 'أول رقم',
  tabsNote:
    'الاسم الفاضي = الاسم العادي، ورقم أول فاتورة فاضي = الترقيم العادي. الرقم بيتستخدم للفاتورة الجاية بس لو أكبر من آخر رقم في نفس التاب. الإخفاء وتغيير الاسم والرقم ما بيغيروش أي فاتورة قديمة.',
};
