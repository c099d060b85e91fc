// Texts of the return screens ("مرتجع عميل", "مرتجع مورد").
import type { RetKind } from '../../core/returns';

export const RT = {
  head: { c: 'مرتجع عميل', s: 'مرتجع مورد' } as Record<RetKind, string>,
  pickParty: { c: 'اختر العميل', s: 'اختر المورد' } as Record<RetKind, string>,
  code: 'الكود',
  item: 'الصنف',
  qty: 'الكمية',
  price: 'السعر',
  remove: '✕',
  addRow: '+ صنف',
  // the pieces' measures of a volume or width item, and the party's lines to take them from
  fromLine: { c: 'من فاتورة العميل', s: 'من فاتورة المورد' } as Record<RetKind, string>,
  typed: 'مقاس مكتوب',
  lineNo: 'رقم ',
  w: 'العرض',
  l: 'الطول',
  h: 'الارتفاع',
  note: 'ملاحظة (اختياري)',
  total: 'إجمالي المرتجع',
  currency: ' ج.م',
  hint: {
    c: 'بيتخصم من حساب العميل وبترجع الكمية للمخزن.',
    s: 'بيتخصم من حساب المورد وبتطلع الكمية من المخزن.',
  } as Record<RetKind, string>,
  save: 'حفظ المرتجع',
  earlier: 'المرتجعات السابقة',
  retNo: 'مرتجع رقم ',
  none: 'لا توجد مرتجعات.',
  del: 'حذف',
  delAsk: 'تأكيد الحذف؟',
  more: 'عرض المزيد',
  shownOf: (shown: number, all: number) => 'آخر ' + shown + ' من ' + all,
} as const;
