// Texts of the customers section's "بيان بيع" tab: the quote list, its cards and the saved banner.
export const QT = {
  add: '+ بيان بيع جديد',
  cancel: 'إلغاء',
  note: 'بيان البيع عرض سعر للعميل فقط: مش بيأثر على الحساب ولا الخزنة ولا المخزن ولا قائمة الدخل.',
  title: 'بيان بيع ',
  sep: ' · ',
  currency: ' ج.م',
  none: 'لا توجد بيانات بيع.',
  correct: 'تعديل',
  del: 'حذف',
  delAsk: 'تأكيد الحذف؟',
  saved: '✓ تم حفظ بيان البيع ',
  done: 'تم',
  prev: '‹ السابق',
  next: 'التالي ›',
  page: (p: number, pages: number, n: number) => 'صفحة ' + p + ' من ' + pages + ' · ' + n + ' بيان',
} as const;
