// Texts of the suppliers section's sub-tabs (the party screens' texts are in ../customers/texts.ts).
export const SUPP_TABS = {
  add: 'إضافة مورد',
  new: 'فاتورة جديدة',
  list: 'الفواتير السابقة',
  stmt: 'كشف حساب المورد',
  ret: 'مرتجع مورد',
  items: 'تقارير الأصناف',
} as const;

/** The purchases list ("الفواتير السابقة") and the purchase view. */
export const PT = {
  search: 'مورد / كود / رقم فاتورة',
  from: 'من تاريخ',
  to: 'إلى تاريخ',
  kind: 'النوع',
  all: 'الكل',
  credit: 'آجل',
  cash: 'نقدي',
  heads: ['التاريخ', 'رقم', 'المورد', 'الكود', 'النوع', 'الإجمالي', 'المدفوع', 'المتبقي'],
  footer: (n: number) => 'الإجمالي (' + n + ' فاتورة)',
  hint: 'اضغط على أي صف لفتح الفاتورة كاملة',
  none: 'لا توجد فواتير.',
  prev: '‹ السابق',
  next: 'التالي ›',
  page: (p: number, pages: number, rows: number) => 'صفحة ' + p + ' من ' + pages + ' · ' + rows + ' فاتورة',
  back: '↩ رجوع لكشف الفواتير',
  title: 'فاتورة شراء',
  by: ' · 👤 ',
  currency: ' ج.م',
  open: 'متبقي ',
  paid: 'مدفوعة',
  del: 'حذف',
  delAsk: 'تأكيد الحذف؟',
} as const;
