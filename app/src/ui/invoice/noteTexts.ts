// Texts of the delivery-note editor (the invoice tabs of a "zilaf" factory).
import { texts } from '../../core/lang';
export const NT = texts(
  'invoice.NT',
  {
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
  },
  {
    head: 'Delivery note no.',
    nameLabel: 'Customer (type the first letters of the name)',
    qty: 'Count',
    kilos: 'Quantity (kg)',
    w: 'Width',
    l: 'Length',
    type: 'Type',
    price: 'Price',
    kiloPrice: 'Price per kilo',
    piecePrice: 'Unit price',
    total: 'Total',
    noType: '...',
    keep: (price: string, name: string) => `💾 Keep ${price} as the fixed price of this item for ${name}`,
    sumTotal: 'Invoice total',
    sumPrev: 'Previous balance',
    sumDown: 'Down payment',
    sumAccount: 'Account total',
    save: 'Save',
    dropTip: 'This line will not be saved: it lacks the type, the count, a price above zero or the width',
    dropped: (n: number) =>
      n === 1
        ? '⚠ One line marked in red will not be saved (it lacks the type, the count, a price above zero or the width)'
        : `⚠ ${n} lines marked in red will not be saved (they lack the type, the count, a price above zero or the width)`,
  },
);
