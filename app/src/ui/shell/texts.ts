// Texts of the main screen's frame.
export const TEXT = {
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
} as const;
