// Texts of the stock screens: stock taking, the movement panel of one item, the item reports.
export const SK = {
  head: 'المخزن',
  sub: 'جرد الأصناف',
  all: 'كل الأصناف',
  noCat: 'بدون فئة',
  avail: 'المتوفر ',
  sep: ' · ',
  countPh: 'الجرد',
  none: 'لا توجد أصناف في هذه الفئة.',
  save: 'حفظ الجرد',
  saved: (n: number) => '✓ تم حفظ الجرد (' + n + ' صنف)',
  last: 'آخر عمليات الجرد',
  lastRow: (n: number) => n + ' صنف',
} as const;

export const MV = {
  title: 'حركة الصنف: ',
  none: 'لا توجد حركات',
  cols: ['التاريخ', 'النوع', 'العميل/المورد', 'رقم الفاتورة', 'الكمية', 'الإجمالي', 'المستخدم'],
  dash: '-',
  user: '👤 ',
  shown: (n: number, all: number) => 'آخر ' + n + ' من ' + all,
  sales: 'إجمالي مبيعات الصنف',
  purchases: 'إجمالي المشتريات',
} as const;

export const IR = {
  title: 'تقارير الأصناف',
  code: 'كود',
  party: { customers: 'عميل / كود (اختياري)', suppliers: 'مورد / كود (اختياري)' },
  item: 'اسم الصنف',
  from: 'من تاريخ',
  to: 'إلى تاريخ',
  cols: ['الصنف', 'عدد البنود', 'الكمية', 'الحجم م³', 'الإجمالي'],
  foot: 'إجمالي كل الأصناف',
  file: 'Item-Report',
} as const;
