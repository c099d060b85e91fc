// Texts of the invoice sheets and of the invoice design settings. The sheets read them in the
// language they print in (`inLang(TEXT, l)`), the settings in the interface's.
import { texts } from '../../core/lang';

export const TEXT = texts(
  'sheets.TEXT',
  {
    // standard sheet
    billTo: 'المطلوب من السيد',
    noteLabel: 'ملاحظة: ',
    date: 'التاريخ',
    heads: ['العدد', 'العرض', 'الطول', 'الارتفاع', 'البيان', 'السعر', 'الخصم', 'سعر الوحدة', 'الإجمالي'],
    currency: ' ج.م',
    signatures: ['المدير', 'المحاسب', 'توقيع المستلم'],

    // the factory's contact lines on the letterhead
    phoneMark: 'ت: ',
    taxLabel: 'رقم التسجيل الضريبي: ',

    // second template
    ysWritten: 'تحريرا في',
    ysTitle: 'بيان مبيعات',
    ysBillTo: 'المطلوب من',
    ysTotal: 'الإجمالي',
    ysHeads: ['عدد/وزن', 'العرض', 'الطول', 'الارتفاع', 'البيان', 'الوحدة', 'السعر', 'الإجمالي'],

    // delivery note
    hdDate: 'التاريخ',
    hdCustomer: 'العميل',
    hdHeads: ['م', 'العدد / الكمية', 'العرض', 'الطول', 'النوع', 'السعر', 'سعر الوحدة', 'الإجمالي'],
    hdSignatures: ['مدير التسليم', 'المستلم'],

    // invoice design settings
    designTitle: 'شكل الفاتورة',
    designNote: 'الاختيار يُطبَّق على كل فواتير المصنع، والطباعة تخرج بنفس الشكل.',
    skinNames: ['كلاسيك ذهبي', 'شريط جانبي', 'مؤسسي', 'داكن', 'بسيط'],
    preview: 'معاينة',
    logosTitle: 'لوجو كل تاب في الفواتير',
    logoChange: 'تغيير اللوجو',
    logoPick: 'اختر صورة',
    logoRemove: 'إزالة',
    logosNote:
      'التاب اللي من غير لوجو بياخد لوجو المصنع الأساسي. فاتورة المورد بتاخد لوجو المصنع الأساسي. اللوجو بيظهر في الفاتورة على الشاشة والطباعة والـ PDF.',
    templateLabel: 'قالب الفاتورة',
  },
  {
    billTo: 'Bill to Mr.',
    noteLabel: 'Note: ',
    date: 'Date',
    heads: ['Qty', 'Width', 'Length', 'Height', 'Description', 'Price', 'Discount', 'Unit price', 'Total'],
    currency: ' EGP',
    signatures: ['Manager', 'Accountant', "Recipient's signature"],
    phoneMark: 'Tel: ',
    taxLabel: 'Tax registration no.: ',
    ysWritten: 'Issued on',
    ysTitle: 'Sales statement',
    ysBillTo: 'Bill to',
    ysTotal: 'Total',
    ysHeads: ['Qty/weight', 'Width', 'Length', 'Height', 'Description', 'Unit', 'Price', 'Total'],
    hdDate: 'Date',
    hdCustomer: 'Customer',
    hdHeads: ['No.', 'Count / quantity', 'Width', 'Length', 'Type', 'Price', 'Unit price', 'Total'],
    hdSignatures: ['Delivery manager', 'Recipient'],
    designTitle: 'Invoice design',
    designNote: "The choice applies to all the factory's invoices, and printing comes out the same.",
    skinNames: ['Classic gold', 'Side strip', 'Corporate', 'Dark', 'Simple'],
    preview: 'Preview',
    logosTitle: 'Logo of each invoice tab',
    logoChange: 'Change logo',
    logoPick: 'Choose a picture',
    logoRemove: 'Remove',
    logosNote:
      "A tab without a logo takes the factory's main logo. Supplier invoices take the factory's main logo. The logo shows on the invoice on screen, in print and in the PDF.",
    templateLabel: 'Invoice template',
  },
);

/**
 * The second template's fixed header: the owner company's address line, phone numbers and logo.
 * Values the factory supplies; the logo falls back to the factory logo when empty.
 */
export const YS_HEADER = texts(
  'sheets.YS_HEADER',
  {
    address: 'المنطقة الصناعية - طريق مصر إسكندرية الصحراوي',
    phones: 'ت: 01000000000 - 01200000000',
    logo: '',
  },
  {
    address: 'Industrial zone - Cairo-Alexandria desert road',
    phones: 'Tel: 01000000000 - 01200000000',
    logo: '',
  },
);

/** The factory name and the line under it when the document has none (as in the main screen's top bar). */
export const FALLBACK = texts(
  'sheets.FALLBACK',
  { name: 'الفارنو لمستلزمات المراتب', sub: 'خامات وشاسيهات واسفنج وفوم' },
  { name: 'El Varno Mattress Supplies', sub: 'Materials, frames, sponge and foam' },
);
