import { describe, expect, it } from 'vitest';
import { english, latinDigitsAndMonths, PATTERN_ORDER } from './english';
import type { Doc } from './doc';
import { ACTIVITY_KINDS, attribute } from './guard';
// the session's messages: a table of the local backend's own texts
import '../data/texts';

describe('english', () => {
  it.each([
    // the longest fixed text wins over a general pattern listed before it
    ['فاتورة رقم 12', 'Invoice no. 12'],
    ['فاتورة 2031', 'Invoice 2031'],
    ['إذن تسليم رقم 7', 'Delivery note no. 7'],
    ['دفعة مقدمة فاتورة 7', 'Down payment, invoice 7'],
    ['دفعة على فاتورة 15', 'Payment on invoice 15'],
    ['قبض على فاتورة 3', 'Receipt on invoice 3'],
    ['خصم %10: 250', 'Discount %10: 250'],
    ['خصم %10', 'Discount %10'],
    ['خصم شهري 2026-11', 'Monthly discount 2026-11'],
    ['حد 5,000 (متجاوز)', 'Limit 5,000 (exceeded)'],
    ['حد 5,000', 'Limit 5,000'],
    ['حد ائتماني 5,000', 'Credit limit 5,000'],
    ['شيك رقم 44', 'Cheque no. 44'],
    ['· شيك رقم 44', '· cheque no. 44'],
    ['الإيرادات (12 فاتورة)', 'Revenue (12 invoices)'],
    ['مرتبات مستحقة (3 عامل)', 'Salaries due (3 employees)'],
    ['12 فاتورة', '12 invoices'],
    ['45ث', '45s'],
    ['3 أيام', '3 days'],
    // the rest of a prefix entry stays as it is
    ['التكلفة: 1,200 ج.م', 'Cost: 1,200 ج.م'],
    ['تم تطبيق الخصم الشهري: أحمد', 'Monthly discount applied: أحمد'],
  ])('%s → %s', (ar, en) => {
    expect(english(ar)).toBe(en);
  });

  it('keeps the variable parts as they are, a name included', () => {
    expect(english('قبض من محمد علي')).toBe('Received from محمد علي');
    expect(english('سداد للمورد الأمل')).toBe('Payment to supplier الأمل');
  });

  it.each([
    // the program's fixed words kept in the document, shown in English where they are drawn
    ['قطعة', 'Piece'],
    ['متر مكعب', 'Cubic metre'],
    ['نص جملة', 'Half wholesale'],
    ['إنستا باي', 'InstaPay'],
    ['فاتورة فوم 12', 'Foam invoice 12'],
    ['دفعة مقدمة فاتورة اسفنج 40', 'Down payment, sponge invoice 40'],
    // a cash category after "صرف:" with and without the user's note; the note stays as typed
    ['صرف: كهرباء ومياه', 'Paid out: Electricity and water'],
    ['صرف: نقل - عربية الحاج', 'Paid out: Transport - عربية الحاج'],
    ['صرف: سلفة أحمد سمير', 'Paid out: advance أحمد سمير'],
    ['صرف: مرتب أحمد - نوفمبر', 'Paid out: salary أحمد - نوفمبر'],
    ['صرف: سلفة كريم - سلفة بالتقسيط', 'Paid out: advance كريم - advance in instalments'],
    ['صرف: سلفة كريم - سلفة للعيد', 'Paid out: advance كريم - سلفة للعيد'],
    ['قبض على فاتورة', 'Receipt on invoice'],
    // a name where a category could be stays a name
    ['صرف: شركة النيل', 'Paid out: شركة النيل'],
    ['مرتب نوفمبر ٢٠٢٦', 'Salary November 2026'],
  ])('fixed word %s → %s', (ar, en) => {
    expect(english(ar)).toBe(en);
  });

  it.each([
    // the record's label stays as it is: a name, "#" and a number, an amount
    ['أضاف عميل معرض الأمل', 'Added customer معرض الأمل'],
    ['عدّل فاتورة #2001', 'Changed invoice #2001'],
    ['حذف فاتورة مورد #A-17', 'Deleted supplier invoice #A-17'],
    ['أضاف دفعة عميل 500', 'Added customer payment 500'],
    ['حذف حركة خزنة 250', 'Deleted cash box entry 250'],
    // a customer whose name starts with a record word is still a customer
    ['أضاف عميل مورد الخير', 'Added customer مورد الخير'],
  ])('activity line %s → %s', (ar, en) => {
    expect(english(ar)).toBe(en);
  });

  it('reads every activity line the change guard writes in English', () => {
    const lines: string[] = [];
    const before = Object.fromEntries(ACTIVITY_KINDS.map(([k]) => [k, [{ id: 1, name: 'س' }, { id: 2 }]]));
    const after = Object.fromEntries(
      ACTIVITY_KINDS.map(([k]) => [
        k,
        [
          { id: 1, name: 'ص' },
          { id: 3, no: 7 },
        ],
      ]),
    );
    attribute(before as Doc, after as Doc, 'مدير', lines);
    expect(lines).toHaveLength(ACTIVITY_KINDS.length * 3);
    // what is left once the labels go is English only
    const left = lines.map((l) => english(l).replace(/ (ص|س)$/, '')).filter((l) => /[\u0600-\u06ff]/.test(l));
    expect(left).toEqual([]);
  });

  it.each([
    // the local backend's own messages, from the fixed texts and from the session's table
    ['تعذر التنفيذ: لا يوجد اتصال بسيرفر المصنع', 'Could not be done: No connection to the factory server'],
    ['تعذر التنفيذ: غير مسجل', 'Could not be done: Not logged in'],
    ['تعذر التنفيذ: تعذر تسجيل الدخول', 'Could not be done: Could not log in'],
    // a server's or the system's own text stays as it came
    ['تعذر التنفيذ: الحساب ده مقفول', 'Could not be done: الحساب ده مقفول'],
    [
      'تعذر التنفيذ: permission denied for function 12',
      'Could not be done: permission denied for function 12',
    ],
  ])('a refusal after "Could not be done:": %s', (ar, en) => {
    expect(english(ar)).toBe(en);
  });

  it('tries the patterns longest fixed text first', () => {
    const fixed = PATTERN_ORDER.map((p) => p.fixed);
    expect(fixed).toEqual([...fixed].sort((a, b) => b - a));
  });

  it.each([
    ['ABC 123', 'ABC 123'],
    ['', ''],
    ['   ', '   '],
    ['اسم كتبه مستخدم', 'اسم كتبه مستخدم'],
  ])('leaves %j alone', (t, same) => {
    expect(english(t)).toBe(same);
  });

  it('keeps the white space around a text and drops direction marks', () => {
    expect(english('  فاتورة 5\n')).toBe('  Invoice 5\n');
    expect(english('\u200Fفاتورة رقم 9\u200E')).toBe('Invoice no. 9');
  });

  it('translates the known pieces of a joined text and keeps the unknown ones', () => {
    expect(english('فاتورة رقم 4 · كلام مستخدم')).toBe('Invoice no. 4 · كلام مستخدم');
    expect(english('ملاحظة، شيك رقم 8')).toBe('ملاحظة, Cheque no. 8');
  });

  it.each([
    ['نوفمبر ٢٠٢٦', 'November 2026'],
    ['5 إبريل', '5 April'],
    ['۱۲', '12'],
    // a month name that is part of a name, with no number beside it, is a name
    ['مارس للتجارة', 'مارس للتجارة'],
  ])('digits and months: %s', (ar, en) => {
    expect(latinDigitsAndMonths(ar)).toBe(en);
  });
});
