// Texts of the backup sub-tab and of the section delete card.
import { texts } from '../../core/lang';

export const BK = texts(
  'backup.BK',
  {
    intro:
      'نسخة احتياطية: انسخ النص وخزّنه في مكان آمن (ملاحظات أو إيميل لنفسك). النسخة الكاملة تقدر تتسترجع بالكامل.',
    fileTitle: 'نسخة احتياطية كملف (على جهازك)',
    never: 'لسه ما أخدتش نسخة.',
    ago: (days: number, last: string) => 'آخر نسخة: من ' + days + ' يوم (' + last.slice(0, 10) + ').',
    keep: ' الملف بيتحفظ في تنزيلات الجهاز. احتفظ بيه في مكان تاني كمان (فلاشة أو إيميل).',
    now: 'تنزيل نسخة دلوقتي',
    saved: '✓ نزل الملف: ',
    auto: 'تنزيل نسخة تلقائي لما أفتح البرنامج ويكون عدّى الوقت المحدد (لو مقفول: بيطلع تذكير بس)',
    every: 'كل كام يوم',
    daily: 'كل يوم',
    days: (n: number) => n + ' أيام',
    closedNote:
      'ملحوظة: المتصفح مش بيسمح بتنزيل ملفات والبرنامج مقفول، فالنسخة التلقائية بتحصل أول ما تفتح البرنامج.',
    failed: 'ما قدرتش أنزّل الملف.',

    jsonTitle: 'كل البيانات (JSON)',
    counts: (inv: number, cust: number, supp: number) =>
      inv + ' فاتورة · ' + cust + ' عميل · ' + supp + ' مورد',
    copyAll: 'نسخ كل البيانات',
    copied: 'تم النسخ ✓',
    copyPrompt: 'انسخ النص',
    tooLarge: 'البيانات كبيرة على النسخ، فنزلت كملف: ',

    mergeTitle: 'دمج بيانات من نسخة أخرى (بدون حذف)',
    mergeNote: 'الصق نص نسخة احتياطية (من النسخة الأوفلاين مثلاً). بيضيف الناقص بس ومش بيمسح ولا يعدل حاجة.',
    pickFile: 'اختر ملف من الجهاز',
    pastePh: 'أو الصق النص هنا',
    mergeText: 'دمج من النص',
    notCopy: 'الملف أو النص مش نسخة صحيحة',
    ask: 'هيتم إضافة الناقص من النسخة دي للبيانات الحالية بدون حذف. متأكد؟',
    yes: 'أيوه، ادمج',
    no: 'لا',
    merging: 'جاري الدمج…',
    days_: 'نسخ البرنامج اليومية على الجهاز (الأحدث الأول):',
    dayMerge: 'دمج',
    dayRestore: 'استرجاع',
    dayFailed: 'النسخة دي مش متاحة دلوقتي.',

    csvTitle: 'جدول الفواتير (CSV، يفتح في إكسيل)',
    copyCsv: 'نسخ جدول الفواتير',

    restoreTitle: 'استرجاع النسخة كاملة',
    restoreNote:
      'بيحط النسخة اللي تختارها مكان كل البيانات الحالية (اللي اتضاف بعدها بيتشال). قبل الاسترجاع بينزل ملف نسخة بالبيانات الحالية أوتوماتيك.',
    restorePick: 'اختر ملف النسخة',
    restoreFrom: (what: string, inv: number, cust: number, supp: number) =>
      'النسخة: ' +
      what +
      ' (' +
      inv +
      ' فاتورة · ' +
      cust +
      ' عميل · ' +
      supp +
      ' مورد). اكتب كلمة «استرجاع» للتأكيد:',
    restoreWord: 'استرجاع',
    restoreGo: 'استرجاع النسخة كاملة',
    restoreDone: (name: string) =>
      '✓ اترجعت النسخة. نزل ملف نسخة بالبيانات اللي كانت قبل الاسترجاع: ' + name + ' ، احتفظ بيه.',
    cancel: 'إلغاء',
  },
  {
    intro:
      'Backup: copy the text and keep it somewhere safe (notes or an email to yourself). A full copy can be restored completely.',
    fileTitle: 'Backup as a file (on your device)',
    never: 'No copy taken yet.',
    ago: (days: number, last: string) => 'Last copy: ' + days + ' days ago (' + last.slice(0, 10) + ').',
    keep: " The file is kept in the device's downloads. Keep it somewhere else too (a flash drive or an email).",
    now: 'Download a copy now',
    saved: '✓ File downloaded: ',
    auto: 'Download a copy automatically when I open the program and the set time has passed (when off: only a reminder)',
    every: 'Every how many days',
    daily: 'Every day',
    days: (n: number) => n + ' days',
    closedNote:
      'Note: the browser does not allow downloading files while the program is closed, so the automatic copy happens as soon as you open the program.',
    failed: 'Could not download the file.',
    jsonTitle: 'All data (JSON)',
    counts: (inv: number, cust: number, supp: number) =>
      inv + ' invoices · ' + cust + ' customers · ' + supp + ' suppliers',
    copyAll: 'Copy all data',
    copied: 'Copied ✓',
    copyPrompt: 'Copy the text',
    tooLarge: 'The data is too large to copy, so it was downloaded as a file: ',
    mergeTitle: 'Merge data from another copy (without deleting)',
    mergeNote:
      'Paste the text of a backup (from the offline copy, for example). It only adds what is missing and deletes or changes nothing.',
    pickFile: 'Choose a file from the device',
    pastePh: 'Or paste the text here',
    mergeText: 'Merge from the text',
    notCopy: 'The file or text is not a valid copy',
    ask: 'What is missing will be added from this copy to the current data, without deleting. Are you sure?',
    yes: 'Yes, merge',
    no: 'No',
    merging: 'Merging…',
    days_: "The program's daily copies on the device (newest first):",
    dayMerge: 'Merge',
    dayRestore: 'Restore',
    dayFailed: 'This copy is not available now.',
    csvTitle: 'Invoice table (CSV, opens in Excel)',
    copyCsv: 'Copy the invoice table',
    restoreTitle: 'Restore the whole copy',
    restoreNote:
      'Puts the copy you choose in place of all current data (what was added after it is removed). Before restoring, a copy of the current data is downloaded automatically.',
    restorePick: 'Choose the copy file',
    restoreFrom: (what: string, inv: number, cust: number, supp: number) =>
      'The copy: ' +
      what +
      ' (' +
      inv +
      ' invoices · ' +
      cust +
      ' customers · ' +
      supp +
      ' suppliers). Type the word «RESTORE» to confirm:',
    restoreWord: 'RESTORE',
    restoreGo: 'Restore the whole copy',
    restoreDone: (name: string) =>
      '✓ The copy was restored. A copy of the data from before the restore was downloaded: ' +
      name +
      ', keep it.',
    cancel: 'Cancel',
  },
);

export const DEL = texts(
  'backup.DEL',
  {
    title: 'حذف قسم كامل',
    note: 'كل قسم ليه زر حذف لوحده، وبيمسح القسم ده بس. قبل أي حذف بينزل ملف نسخة احتياطية بكل البيانات أوتوماتيك. لازم تكتب كلمة «حذف» للتأكيد. العملاء والموردين مش بيتمسحوا طول ما فيه فواتير أو حركات مرتبطة بيهم: امسح الفواتير الأول.',
    button: (name: string) => 'حذف كل ' + name,
    cancel: 'إلغاء',
    blocked: (names: string[]) =>
      'مش هينفع الحذف دلوقتي: لسه فيه بيانات مرتبطة في (' + names.join('، ') + '). امسحها الأول.',
    ask: (count: number, what: string) =>
      'هتمسح ' +
      count +
      ' ' +
      what +
      ' نهائيًا من البرنامج. هينزل ملف نسخة احتياطية الأول. اكتب كلمة «حذف» للتأكيد:',
    word: 'حذف',
    confirm: (name: string, _button: string) => 'تأكيد حذف ' + name,
    done: (name: string, count: number, file: string) =>
      '✓ اتمسح قسم ' +
      name +
      ' (' +
      count +
      '). نزل ملف نسخة قبل الحذف: ' +
      file +
      ' ، احتفظ بيه. تقدر ترجّع منه من «دمج بيانات من نسخة أخرى».',
    failed: 'ما قدرتش أنزّل ملف النسخة، فما اتمسحش حاجة.',
  },
  {
    title: 'Delete a whole section',
    note: 'Each section has its own delete button and clears only that section. Before any delete, a backup file with all data is downloaded automatically. You must type the word «DELETE» to confirm. Customers and suppliers are not deleted while invoices or entries refer to them: delete the invoices first.',
    button: (name: string) => 'Delete all ' + name,
    cancel: 'Cancel',
    blocked: (names: string[]) =>
      'Cannot delete now: there is still related data in (' + names.join(', ') + '). Delete it first.',
    ask: (count: number, what: string) =>
      'You will delete ' +
      count +
      ' ' +
      what +
      ' from the program for good. A backup file is downloaded first. Type the word «DELETE» to confirm:',
    word: 'DELETE',
    confirm: (_name: string, button: string) => 'Confirm deleting ' + button,
    done: (name: string, count: number, file: string) =>
      '✓ The section ' +
      name +
      ' was cleared (' +
      count +
      '). A copy from before the delete was downloaded: ' +
      file +
      ', keep it. You can bring it back with «Merge data from another copy».',
    failed: 'Could not download the copy file, so nothing was deleted.',
  },
);
