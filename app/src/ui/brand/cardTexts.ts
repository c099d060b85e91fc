// Texts of the owner's settings cards of the factory's identity.
import { texts } from '../../core/lang';

export const TEXT = texts(
  'brand.cards',
  {
    // pictures
    notPicture: 'الملف ده مش صورة',
    unsupported: 'الصورة مش مدعومة',
    pickFile: 'اختيار صورة من الجهاز',
    camera: 'تصوير بالكاميرا',
    resetTitle: 'الرجوع للصورة الأصلية',
    reset: '↺',

    // factory data
    factoryTitle: 'بيانات المصنع (تظهر في الفاتورة وكشف الحساب)',
    name: 'اسم المصنع',
    sub: 'السطر تحت الاسم (اختياري)',
    template: 'قالب الفاتورة',
    addr: 'العنوان (اختياري، بيظهر في رأس الفاتورة)',
    phone: 'التليفون (اختياري)',
    tax: 'رقم التسجيل الضريبي (اختياري)',
    logo: 'اللوجو (صورة PNG)',
    logoPick: 'اختر ملف من الجهاز',
    logoRemove: 'إزالة اللوجو',
    logo2: 'لوجو صغير لكشف الحساب (عربي فقط)',
    logo2Remove: 'إزالة اللوجو الصغير',
    save: 'حفظ بيانات المصنع',
    saved: '✓ تم الحفظ',

    // login background
    loginBgTitle: 'خلفية شاشة الدخول',
    loginBgNote:
      'الصورة اللي ورا كلمة السر قبل ما تدخل. صورتين: واحدة للكمبيوتر وواحدة للموبايل، والشاشة بتختار حسب عرضها. بتتحفظ مع بيانات المصنع، وبتظهر على كل جهاز بعد أول دخول عليه. من غير كتابة كتير في النص عشان مربع الدخول فوقها.',
    bgWide: {
      title: 'صورة الكمبيوتر',
      hint: 'المقاس المناسب: 1920 × 1080 بكسل (عرضية) JPG أو PNG',
      changed: '✓ تم تغيير خلفية الكمبيوتر',
      reset: '✓ رجعت الصورة الأصلية',
    },
    bgNarrow: {
      title: 'صورة الموبايل',
      hint: 'المقاس المناسب: 1080 × 1920 بكسل (طولية) JPG أو PNG',
      changed: '✓ تم تغيير خلفية الموبايل',
      reset: '✓ رجعت الصورة الأصلية',
    },
    loginLogo: {
      title: 'لوجو شاشة الدخول',
      hint: 'المقاس المناسب: 262 × 82 بكسل (الشعار والاسم مع بعض) PNG بخلفية شفافة',
      changed: '✓ اتحفظ اللوجو',
      reset: '✓ رجعت علامة VK والاسم',
    },

    // social links
    socialTitle: 'روابط التواصل الاجتماعي',
    socialNote: 'بتظهر كأيقونات على شاشة الدخول، والضغط عليها بيفتح الرابط. سيب اللي مش عايزه فاضي.',
    socBoxes: [
      { key: 'x', label: 'اكس', hint: 'https://x.com/اسم_الصفحة' },
      { key: 'ig', label: 'انستجرام', hint: 'https://instagram.com/اسم_الصفحة' },
      { key: 'fb', label: 'فيسبوك', hint: 'https://facebook.com/اسم_الصفحة' },
      { key: 'wa', label: 'واتساب', hint: 'https://wa.me/201000000000' },
    ],
    badLink: 'الرابط ده مش هيتحفظ: اكتب عنوان صفحة زي facebook.com/اسم_الصفحة',

    // decoration
    ornTitle: 'الزخرفة',
    ornNote1: 'الزخرفة اللي بتظهر في خلفية الصفحة بس، في كل الثيمات. اختار صورتك وهتتحفظ مع بيانات المصنع.',
    ornNote2: 'مقاس الصورة المناسب: 600 × 100 بكسل تقريبا (عريضة)، PNG بخلفية شفافة أفضل.',
    ornNone: 'مفيش زخرفة',
    ornDelTitle: 'إزالة الزخرفة',
    ornDeleted: '✓ اتشالت الزخرفة',
    ornChanged: '✓ تم تغيير الزخرفة',
    ornCleared: '✓ تم تغيير الزخرفة، واتشالت المربعات الرمادية من الصورة',

    // entry picture
    entryNote1: 'الصورة اللي بتظهر بعد كلمة السر وقبل دخول البرنامج.',
    entryNote2:
      'أفضل مقاس: عرض 1600 × ارتفاع 1000 بكسل (صورة أفقية). لو عايز الكتابة بس من غير خلفية اختار ملف PNG شفاف، وإلا JPG عادي.',
    entryChanged: '✓ تم تغيير الشاشة الافتتاحية',
    entryReset: '✓ رجعت الصورة الأصلية',
    entryShow: 'إظهار الشاشة الافتتاحية عند فتح البرنامج',
    entryOn: '✓ الشاشة الافتتاحية شغالة',
    entryOff: '✓ الشاشة الافتتاحية مقفولة',
    entrySound: 'تشغيل صوت «بسم الله الرحمن الرحيم»',
    soundOn: '✓ الصوت شغال',
    soundOff: '✓ الصوت مقفول',

    // message bar
    tickHead: 'الشريط المتحرك',
    tickNote:
      'شريط أعلى الشاشة في كل الصفحات، بيلف بالنص اللي تكتبه. مش بيطبع. ألوانه بتيجي من الثيم المختار إلا لو اخترت ألوان بنفسك.',
    tickOn: 'الشريط شغّال — اضغط للإيقاف',
    tickOff: 'الشريط متوقف — اضغط للتشغيل',
    tickFs: 'حجم الخط',
    tickDur: 'مدة الدورة',
    seconds: 'ث',
    tickBg: 'لون الشريط',
    tickFg: 'لون النص',
    themeColours: 'الألوان: من الثيم',
    backToTheme: 'رجوع لألوان الثيم',
    tickText: 'نص الشريط',
    tickHint: 'اكتب التوجيهات أو الرسالة اللي تلف في الشريط',
    tickDir: 'اتجاه الحركة',
    dirs: [
      { value: 'ltr', label: 'يمين → شمال' },
      { value: 'rtl', label: 'شمال → يمين' },
    ],
    preview: 'معاينة',
    sample: 'نص تجريبي — اكتب النص اللي عايزه',
  } as const,
  {
    notPicture: 'This file is not a picture',
    unsupported: 'This picture is not supported',
    pickFile: 'Choose a picture from this device',
    camera: 'Take a photo',
    resetTitle: 'Back to the original picture',
    reset: '↺',

    factoryTitle: 'Factory details (shown on the invoice and the statement)',
    name: 'Factory name',
    sub: 'Line under the name (optional)',
    template: 'Invoice template',
    addr: 'Address (optional, shown at the head of the invoice)',
    phone: 'Phone (optional)',
    tax: 'Tax registration number (optional)',
    logo: 'Logo (PNG picture)',
    logoPick: 'Choose a file from this device',
    logoRemove: 'Remove the logo',
    logo2: 'Small logo for the statement (Arabic only)',
    logo2Remove: 'Remove the small logo',
    save: 'Save factory details',
    saved: '✓ Saved',

    loginBgTitle: 'Login screen background',
    loginBgNote:
      'The picture behind the password before you log in. Two pictures: one for the computer and one for the phone; the screen picks by its width. Saved with the factory details and shown on every device after its first login. Keep writing in the picture light, the login box sits on top of it.',
    bgWide: {
      title: 'Computer picture',
      hint: 'Best size: 1920 × 1080 pixels (landscape), JPG or PNG',
      changed: '✓ Computer background changed',
      reset: '✓ The original picture is back',
    },
    bgNarrow: {
      title: 'Phone picture',
      hint: 'Best size: 1080 × 1920 pixels (portrait), JPG or PNG',
      changed: '✓ Phone background changed',
      reset: '✓ The original picture is back',
    },
    loginLogo: {
      title: 'Login screen logo',
      hint: 'Best size: 262 × 82 pixels (mark and name together), PNG with a transparent background',
      changed: '✓ Logo saved',
      reset: '✓ The VK mark and name are back',
    },

    socialTitle: 'Social media links',
    socialNote:
      'Shown as icons on the login screen; pressing one opens the link. Leave the ones you do not want empty.',
    socBoxes: [
      { key: 'x', label: 'X', hint: 'https://x.com/page_name' },
      { key: 'ig', label: 'Instagram', hint: 'https://instagram.com/page_name' },
      { key: 'fb', label: 'Facebook', hint: 'https://facebook.com/page_name' },
      { key: 'wa', label: 'WhatsApp', hint: 'https://wa.me/201000000000' },
    ],
    badLink: 'This link will not be saved: write a page address like facebook.com/page_name',

    ornTitle: 'Ornament',
    ornNote1:
      'The ornament shown only in the page background, in every theme. Choose your picture; it is saved with the factory details.',
    ornNote2:
      'Best picture size: about 600 × 100 pixels (wide); a PNG with a transparent background is best.',
    ornNone: 'No ornament',
    ornDelTitle: 'Remove the ornament',
    ornDeleted: '✓ Ornament removed',
    ornChanged: '✓ Ornament changed',
    ornCleared: '✓ Ornament changed, and the grey squares were taken out of the picture',

    entryNote1: 'The picture shown after the password and before the program opens.',
    entryNote2:
      'Best size: 1600 wide × 1000 high pixels (landscape). For the writing alone with no background choose a transparent PNG, otherwise a plain JPG.',
    entryChanged: '✓ Entry screen changed',
    entryReset: '✓ The original picture is back',
    entryShow: 'Show the entry screen when the program opens',
    entryOn: '✓ Entry screen on',
    entryOff: '✓ Entry screen off',
    entrySound: 'Play the «Bismillah» greeting',
    soundOn: '✓ Sound on',
    soundOff: '✓ Sound off',

    tickHead: 'Moving ticker',
    tickNote:
      'A bar at the top of every page that scrolls the text you write. It is not printed. Its colours come from the chosen theme unless you pick your own.',
    tickOn: 'Ticker running — press to stop',
    tickOff: 'Ticker stopped — press to start',
    tickFs: 'Font size',
    tickDur: 'Loop time',
    seconds: 's',
    tickBg: 'Bar colour',
    tickFg: 'Text colour',
    themeColours: 'Colours: from the theme',
    backToTheme: 'Back to the theme colours',
    tickText: 'Ticker text',
    tickHint: 'Write the instructions or the message that scrolls in the bar',
    tickDir: 'Direction',
    dirs: [
      { value: 'ltr', label: 'Right → left' },
      { value: 'rtl', label: 'Left → right' },
    ],
    preview: 'Preview',
    sample: 'Sample text — write the text you want',
  },
);
