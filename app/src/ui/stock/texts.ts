// Texts of the stock screens: stock taking, the movement panel of one item, the item reports.
import { texts } from '../../core/lang';
export const SK = texts(
  'stock.SK',
  {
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
  },
  {
    head: 'Stock',
    sub: 'Stock taking',
    all: 'All items',
    noCat: 'No category',
    avail: 'Available ',
    sep: ' · ',
    countPh: 'Count',
    none: 'No items in this category.',
    save: 'Save the count',
    saved: (n: number) => '✓ Stock count saved (' + n + ' items)',
    last: 'Last stock counts',
    lastRow: (n: number) => n + ' items',
  },
);

export const MV = texts(
  'stock.MV',
  {
    title: 'حركة الصنف: ',
    none: 'لا توجد حركات',
    cols: ['التاريخ', 'النوع', 'العميل/المورد', 'رقم الفاتورة', 'الكمية', 'الإجمالي', 'المستخدم'],
    dash: '-',
    user: '👤 ',
    shown: (n: number, all: number) => 'آخر ' + n + ' من ' + all,
    sales: 'إجمالي مبيعات الصنف',
    purchases: 'إجمالي المشتريات',
  },
  {
    title: 'Item movements: ',
    none: 'No movements',
    cols: ['Date', 'Type', 'Customer/Supplier', 'Invoice no.', 'Quantity', 'Total', 'User'],
    dash: '-',
    user: '👤 ',
    shown: (n: number, all: number) => 'Last ' + n + ' of ' + all,
    sales: 'Total sales of the item',
    purchases: 'Total purchases',
  },
);

export const IR = texts(
  'stock.IR',
  {
    title: 'تقارير الأصناف',
    code: 'كود',
    party: { customers: 'عميل / كود (اختياري)', suppliers: 'مورد / كود (اختياري)' },
    item: 'اسم الصنف',
    from: 'من تاريخ',
    to: 'إلى تاريخ',
    cols: ['الصنف', 'عدد البنود', 'الكمية', 'الحجم م³', 'الإجمالي'],
    foot: 'إجمالي كل الأصناف',
    file: 'Item-Report',
  },
  {
    title: 'Item reports',
    code: 'Code',
    party: { customers: 'Customer / code (optional)', suppliers: 'Supplier / code (optional)' },
    item: 'Item name',
    from: 'From date',
    to: 'To date',
    cols: ['Item', 'Lines', 'Quantity', 'Volume m³', 'Total'],
    foot: 'Total of all items',
    file: 'Item-Report',
  },
);
