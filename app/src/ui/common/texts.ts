// Texts of the shared pieces of the money screens.
export const PAY_TEXT = {
  chqNo: 'رقم الشيك (اختياري)',
  chqDue: 'تاريخ الاستحقاق',
  chqNote: 'الخانة الثانية: تاريخ استحقاق الشيك (اختياري)',
  whoTitle: 'المسؤول',
} as const;

/** Why a number box refuses its text (NumBox). */
export const NUM_TEXT = {
  nan: 'مش رقم',
  neg: 'لازم صفر أو أكتر',
  low: 'أقل من المسموح',
  high: 'الحد الأقصى ',
} as const;
