// Texts of the overdue customers window.
import { texts } from '../../core/lang';
export const OV = texts(
  'overdue.OV',
  {
    title: (n: number) => 'عملاء لم يدفعوا منذ أكثر من 7 أيام (' + n + ')',
    name: 'العميل',
    balance: 'المتبقي',
    since: 'آخر دفعة',
    days: 'الأيام',
    /** after the date when no payment was ever found: the date is a sale's */
    sale: ' (فاتورة)',
    close: 'إغلاق',
    more: 'عرض المزيد',
  },
  {
    title: (n: number) => 'Customers who have not paid for more than 7 days (' + n + ')',
    name: 'Customer',
    balance: 'Remaining',
    since: 'Last payment',
    days: 'Days',
    sale: ' (invoice)',
    close: 'Close',
    more: 'Show more',
  },
);
