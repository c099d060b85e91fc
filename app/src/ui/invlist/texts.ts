// Texts of the invoice list, the invoice card, the saved banner and the invoice-tab settings.
import { texts } from '../../core/lang';
export const TEXT = texts(
  'invlist.TEXT',
  {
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
  },
  {
    search: 'Customer / code / invoice no.',
    note: 'Note',
    all: 'All',
    tab: 'Invoice',
    from: 'From date',
    to: 'To date',
    kind: 'Type',
    credit: 'Credit',
    cash: 'Cash',
    heads: ['Date', 'No.', 'Customer', 'Code', 'Type', 'Total', 'Paid', 'Remaining'],
    footer: (n: number) => 'Total (' + n + ' invoices)',
    hint: 'Press any row to open the whole invoice',
    back: '↩ Back to the invoice list',
    none: 'No invoices.',
    prev: '‹ Previous',
    next: 'Next ›',
    page: (p: number, pages: number, rows: number) =>
      'Page ' + p + ' of ' + pages + ' · ' + rows + ' invoices',
    open: 'Remaining ',
    paid: 'Paid',
    by: ' · 👤 ',
    currency: ' EGP',
    payBox: 'Payment amount',
    payButton: 'Record payment',
    payDone: '✓ Payment recorded',
    receipts: 'Payments on the invoice',
    correct: '✎ Edit the invoice',
    del: 'Delete',
    delAsk: 'Confirm delete?',
    fileName: (no: unknown) => 'invoice-' + String(no ?? ''),
    saved: '✓ Invoice saved ',
    newInvoice: 'New invoice',
    done: 'Done',
    tabsTitle: 'Invoice tabs in Customers: show, name and first invoice number',
    show: 'Show',
    firstNo: 'First no.',
    tabsNote:
      'An empty name = the usual name, and an empty first number = the usual numbering. The number is used for the next invoice only if it is larger than the last number in the same tab. Hiding and changing the name or number change no old invoice.',
  },
);
