// Texts of the delivery-note editor (the invoice tabs of a "zilaf" factory).
export const NT = {
  head: 'رقم إذن التسليم',
  nameLabel: 'العميل (اكتب أول حروف الاسم)',
  qty: 'العدد',
  kilos: 'الكمية (كجم)',
  w: 'العرض',
  l: 'الطول',
  type: 'النوع',
  price: 'السعر',
  kiloPrice: 'سعر الكيلو',
  piecePrice: 'سعر الوحدة',
  total: 'الإجمالي',
  noType: '...',
  keep: (price: string, name: string) => `💾 احفظ ${price} كسعر دائم لـ ${name} لهذا الصنف`,
  sumTotal: 'إجمالي الفاتورة',
  sumPrev: 'رصيد سابق',
  sumDown: 'تنزيل دفعة',
  sumAccount: 'إجمالي الحساب',
  save: 'حفظ',
  // a typed line that saving would drop, and the line beside the save button
  dropTip: 'البند ده مش هيتحفظ: ناقصه النوع أو العدد أو سعر أكبر من صفر أو العرض',
  dropped: (n: number) =>
    n === 1
      ? '⚠ بند واحد معلّم بالأحمر مش هيتحفظ (ناقصه النوع أو العدد أو سعر أكبر من صفر أو العرض)'
      : `⚠ ${n} بنود معلّمة بالأحمر مش هتتحفظ (ناقصها النوع أو العدد أو سعر أكبر من صفر أو العرض)`,
} as const;
