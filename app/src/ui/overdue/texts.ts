// Texts of the overdue customers window.
export const OV = {
  title: (n: number) => 'عملاء لم يدفعوا منذ أكثر من 7 أيام (' + n + ')',
  name: 'العميل',
  balance: 'المتبقي',
  since: 'آخر دفعة',
  days: 'الأيام',
  /** after the date when no payment was ever found: the date is a sale's */
  sale: ' (فاتورة)',
  close: 'إغلاق',
  more: 'عرض المزيد',
} as const;
