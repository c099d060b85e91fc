// Texts of the shared pieces of the money screens.
export const PAY_TEXT = {
  chqNo: 'رقم الشيك (اختياري)',
  chqDue: 'تاريخ الاستحقاق',
  chqNote: 'الخانة الثانية: تاريخ استحقاق الشيك (اختياري)',
  whoTitle: 'المسؤول',
} as const;
