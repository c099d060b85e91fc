// Texts of the main screen's frame.
import { texts } from '../../core/lang';

export const TEXT = texts(
  'shell',
  {
    builtInTitle: 'الفارنو لمستلزمات المراتب',
    builtInSub: 'خامات وشاسيهات واسفنج وفوم',
    /** the page title the application sets at start */
    pageTitle: 'الفارنو - نظام المصنع',
    /** the line under it when the document has no `brand` */
    fallbackSub: 'خامات وشاسيهات واسفنج وفوم',
    productName: 'Varno Kest',

    // login form
    loginUser: 'الإيميل أو اسم المستخدم',
    loginPassword: 'كلمة السر',
    loginButton: 'دخول',
    loginBusy: 'جاري الدخول...',

    // entry splash
    enter: 'دخول',

    // top bar and toolbar
    userMark: '👤 ',
    clockMark: '🕒 ',
    refresh: 'تحديث',
    refreshBusy: '…',
    logout: 'خروج',
    paperTitle: 'مقاس الورق',
    orientTitle: 'اتجاه الورق',
    factoryChoice: 'المصنع',

    // logout dialog
    logoutQuestion: 'هل تريد الخروج؟',
    confirm: 'تأكيد',
    cancel: 'إلغاء',

    // working screen
    switching: 'جاري تحميل المصنع...',
    sectionSoon: 'القسم ده هيتفعل قريب.',
    dashTab: 'ملخص الأداء',
    start: {
      title: 'ابدأ من هنا',
      types: { text: 'سجّل الأصناف وأسعارها', go: 'الأصناف' },
      customers: { text: 'ضيف عملاءك', go: 'العملاء' },
      invoice: { text: 'اكتب أول فاتورة من تاب «فاتورة جديدة» في العملاء', go: 'العملاء' },
    },

    // correction notices
    fixesHead: 'تم تصحيح مبلغ فاتورة نقدي في الخزنة (بعد الخصم):',
    mdiscHead: 'تم تطبيق الخصم الشهري:',
    done: 'تم',

    // backup
    backupDone: '✓ نزلت نسخة احتياطية تلقائي: ',
    backupNever: 'لسه ما أخدتش نسخة احتياطية.',
    backupAgo: (days: number) => 'آخر نسخة احتياطية من ' + days + ' يوم.',
    backupNow: 'نزّل نسخة دلوقتي',

    /** the main tabs' names by key */
    tabs: {
      customers: 'العملاء',
      suppliers: 'الموردين',
      cash: 'الخزنة',
      income: 'قائمة الدخل',
      employees: 'العاملين',
      items: 'الأصناف',
      stock: 'المخزن',
      themes: 'الثيمات',
      settings: 'الإعدادات',
    } as Record<string, string>,
  },
  {
    builtInTitle: 'El Varno Mattress Supplies',
    builtInSub: 'Materials, frames, sponge and foam',
    pageTitle: 'El Varno - Factory System',
    fallbackSub: 'Materials, frames, sponge and foam',
    productName: 'Varno Kest',
    loginUser: 'Email or user name',
    loginPassword: 'Password',
    loginButton: 'Log in',
    loginBusy: 'Logging in...',
    enter: 'Enter',
    userMark: '👤 ',
    clockMark: '🕒 ',
    refresh: 'Refresh',
    refreshBusy: '…',
    logout: 'Log out',
    paperTitle: 'Paper size',
    orientTitle: 'Paper orientation',
    factoryChoice: 'Factory',
    logoutQuestion: 'Do you want to log out?',
    confirm: 'Confirm',
    cancel: 'Cancel',
    switching: 'Loading the factory...',
    sectionSoon: 'This section is coming soon.',
    dashTab: 'Performance summary',
    start: {
      title: 'Start here',
      types: { text: 'Enter the items and their prices', go: 'Items' },
      customers: { text: 'Add your customers', go: 'Customers' },
      invoice: { text: 'Write the first invoice from the «New invoice» tab in Customers', go: 'Customers' },
    },
    fixesHead: 'Cash invoice amounts corrected in the cash box (after discount):',
    mdiscHead: 'Monthly discount applied:',
    done: 'Done',
    backupDone: '✓ A backup copy was downloaded automatically: ',
    backupNever: 'No backup copy taken yet.',
    backupAgo: (days: number) => 'Last backup copy ' + days + ' days ago.',
    backupNow: 'Download a copy now',
    tabs: {
      customers: 'Customers',
      suppliers: 'Suppliers',
      cash: 'Cash box',
      income: 'Income statement',
      employees: 'Employees',
      items: 'Items',
      stock: 'Stock',
      themes: 'Themes',
      settings: 'Settings',
    },
  },
);
