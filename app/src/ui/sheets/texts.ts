// Texts of the invoice sheets and of the invoice design settings.
export const TEXT = {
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
};

/**
 * The second template's fixed header: the owner company's address line, phone numbers and logo.
 * Values the factory supplies; the logo falls back to the factory logo when empty.
 */
export const YS_HEADER = {
  address: 'المنطقة الصناعية - طريق مصر إسكندرية الصحراوي',
  phones: 'ت: 01000000000 - 01200000000',
  logo: '',
};

/** The factory name and the line under it when the document has none (as in the main screen's top bar). */
export const FALLBACK = { name: 'الفارنو لمستلزمات المراتب', sub: 'خامات وشاسيهات واسفنج وفوم' };
