// Texts of the settings tab "استيراد من إكسيل". The messages of the plans are in core/import (MSG).
import { sheetNameEn, type Kind } from '../../core/import';
import { texts } from '../../core/lang';

export const IT = texts(
  'import.IT',
  {
    title: 'استيراد من إكسيل',
    /** between the names of the first records to be added */
    listSep: '، ',
    note: 'بيضيف الناقص بس. أي حاجة موجودة بتتخطّى ومش بتتعدّل. أرصدة العملاء والموردين بتتسجل كرصيد افتتاحي. الاستيراد بيتم على الموقع اللي انت فيه بس.',
    allMode: 'ملف واحد بكل الأوراق',
    allNote:
      'الورقة بتتعرف من اسمها: العملاء، الموردين، الأصناف، الخزنة، كشف حساب. الترتيب بيتظبط لوحده (العملاء والموردين الأول).',
    kindNote: 'أعمدة الملف: ',
    columns: {
      customers: 'الاسم | التليفون | الرصيد (الموجب = عليه فلوس لينا)',
      suppliers: 'الاسم | التليفون | الرصيد (الموجب = علينا فلوس له)',
      types: 'الاسم | القسم | الوحدة | سعر البيع | سعر الشراء | الكمية الحالية | الكود',
      cash: 'التاريخ | النوع (قبض أو صرف) | المبلغ | العميل (للقبض) | المورد (للصرف) | التصنيف | البيان. ممكن بدل النوع والمبلغ عمودين «وارد» و«منصرف».',
      stmt: 'الاسم | النوع (عميل أو مورد، اختياري) | التاريخ | البيان | مدين | دائن. مدين = زوّد الحساب، دائن = نقّصه.',
    } as Record<Kind, string>,
    templateAll: 'تحميل قالب فاضي (5 أوراق)',
    template: (label: string) => 'تحميل قالب ' + label,
    backupNote: 'قبل الاستيراد انسخ نسخة احتياطية احتياطًا:',
    backupCopy: 'نسخ نسخة احتياطية',
    copied: 'تم النسخ ✓',
    copyPrompt: 'انسخ النص',
    pick: 'اختر ملف إكسيل أو CSV',
    reading: 'جاري قراءة الملف…',
    planning: 'جاري تجهيز المعاينة…',
    noDeflate: 'المتصفح ده مش بيفتح إكسيل. احفظ الملف CSV وجرب تاني.',
    oldXls: 'ده ملف إكسيل قديم (xls). افتحه في إكسيل واحفظه «Excel Workbook (xlsx)» وجرب تاني.',
    ofSheet: (sheet: string) => ' (ورقة «' + sheet + '»)',
    willAdd: 'هيتضاف',
    willSkip: 'هيتخطى (موجود)',
    hasError: 'فيه خطأ',
    firstAdded: 'أول المضاف: ',
    skippedList: 'متخطّى (موجود بالفعل):',
    changedList: 'اتغيّر الكود:',
    errorList: 'أخطاء (مش هتتضاف، صححها في الملف):',
    row: (row: number, name: string, msg: string) => 'صف ' + row + ': ' + (name || '—') + ' · ' + msg,
    more: (n: number) => '… و' + n + ' كمان',
    stmtWarn:
      'تنبيه: كشف الحساب بيتضاف على رصيد العميل/المورد الحالي. لو استوردت رصيد افتتاحي في ورقة العملاء ونفس الرصيد في الكشف هيتحسب مرتين.',
    confirm: (n: number) => 'تأكيد الاستيراد (' + n + ')',
    cancel: 'إلغاء',
    notSaved: 'لسه مفيش حاجة اتحفظت. هتتضاف بس لما تضغط تأكيد.',
    done: (counts: string[], skipped: number, errors: number) =>
      'تم إضافة ' +
      counts.join('، ') +
      (skipped ? ' وتخطي ' + skipped + ' موجودين' : '') +
      (errors ? ' و' + errors + ' فيهم خطأ لم يُضافوا' : '') +
      '.',
    undo: 'تراجع عن الاستيراد ده',
    undone: 'تم التراجع عن الاستيراد.',
  },
  {
    title: 'Import from Excel',
    listSep: ', ',
    note: 'Only adds what is missing. Anything already there is skipped and not changed. Customer and supplier balances are recorded as opening balances. The import applies to the site you are on only.',
    allMode: 'One file with all the sheets',
    allNote:
      'Each sheet is known by its name: العملاء, الموردين, الأصناف, الخزنة, كشف حساب. The order sorts itself out (customers and suppliers first).',
    kindNote: 'File columns: ',
    columns: {
      customers: 'Name | Phone | Balance (positive = he owes us)',
      suppliers: 'Name | Phone | Balance (positive = we owe him)',
      types: 'Name | Category | Unit | Selling price | Buying price | Current quantity | Code',
      cash: 'Date | Type (قبض or صرف) | Amount | Customer (for receipts) | Supplier (for payouts) | Category | Description. Instead of type and amount, two columns «وارد» and «منصرف» will do.',
      stmt: 'Name | Type (عميل or مورد, optional) | Date | Description | Debit | Credit. Debit = raises the account, credit = lowers it.',
    },
    templateAll: 'Download an empty template (5 sheets)',
    template: (label: string) => 'Download the template ' + label,
    backupNote: 'Before importing, take a backup copy to be safe:',
    backupCopy: 'Copy a backup',
    copied: 'Copied ✓',
    copyPrompt: 'Copy the text',
    pick: 'Choose an Excel or CSV file',
    reading: 'Reading the file…',
    planning: 'Preparing the preview…',
    noDeflate: 'This browser cannot open Excel. Save the file as CSV and try again.',
    oldXls:
      'This is an old Excel file (xls). Open it in Excel, save it as «Excel Workbook (xlsx)» and try again.',
    ofSheet: (sheet: string) => ' (sheet «' + sheetNameEn(sheet) + '»)',
    willAdd: 'Will be added',
    willSkip: 'Will be skipped (exists)',
    hasError: 'Has an error',
    firstAdded: 'First added: ',
    skippedList: 'Skipped (already there):',
    changedList: 'Code changed:',
    errorList: 'Errors (will not be added, correct them in the file):',
    row: (row: number, name: string, msg: string) => 'Row ' + row + ': ' + (name || '—') + ' · ' + msg,
    more: (n: number) => '… and ' + n + ' more',
    stmtWarn:
      "Note: the statement is added to the customer's/supplier's current balance. If you imported an opening balance in the customers sheet and the same balance in the statement, it counts twice.",
    confirm: (n: number) => 'Confirm import (' + n + ')',
    cancel: 'Cancel',
    notSaved: 'Nothing is saved yet. It is added only when you press confirm.',
    done: (counts: string[], skipped: number, errors: number) =>
      'Added ' +
      counts.join(', ') +
      (skipped ? ', skipped ' + skipped + ' already there' : '') +
      (errors ? ', and ' + errors + ' with errors were not added' : '') +
      '.',
    undo: 'Undo this import',
    undone: 'The import was undone.',
  },
);
