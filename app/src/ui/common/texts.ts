// Texts of the shared pieces of the money screens.
import { texts } from '../../core/lang';
export const PAY_TEXT = texts(
  'common.PAY_TEXT',
  {
    chqNo: 'رقم الشيك (اختياري)',
    chqDue: 'تاريخ الاستحقاق',
    chqNote: 'الخانة الثانية: تاريخ استحقاق الشيك (اختياري)',
    whoTitle: 'المسؤول',
  },
  {
    chqNo: 'Cheque number (optional)',
    chqDue: 'Due date',
    chqNote: 'Second box: the cheque due date (optional)',
    whoTitle: 'Handled by',
  },
);

/** Why a number box refuses its text (NumBox). */
export const NUM_TEXT = texts(
  'common.NUM_TEXT',
  {
    nan: 'مش رقم',
    neg: 'لازم صفر أو أكتر',
    low: 'أقل من المسموح',
    high: 'الحد الأقصى ',
  },
  {
    nan: 'Not a number',
    neg: 'Must be zero or more',
    low: 'Below the allowed minimum',
    high: 'The maximum is ',
  },
);

/** What a destructive button asks on its first press (ConfirmButton). */
export const CONFIRM_TEXT = texts(
  'common.CONFIRM_TEXT',
  { askDelete: 'تأكيد الحذف؟', ask: 'تأكيد؟' },
  { askDelete: 'Confirm delete?', ask: 'Confirm?' },
);
