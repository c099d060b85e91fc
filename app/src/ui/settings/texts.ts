// Texts of the settings section's frame.
import { texts } from '../../core/lang';

export const NAMES = texts(
  'settings.NAMES',
  {
    tabs: {
      general: 'إعدادات عامة',
      ticker: 'الشريط المتحرك',
      backup: 'نسخ احتياطي',
      users: 'المستخدمين',
      import: 'استيراد من إكسيل',
      entry: 'الشاشة الافتتاحية',
      invoice: 'شكل الفاتورة',
      dash: 'بطاقات لوحة التحكم',
    },
    cards: {
      fonts: 'الخطوط (النوع والحجم والسُمك)',
      entry: 'الشاشة الافتتاحية',
      loginBg: 'خلفية شاشة الدخول',
      social: 'روابط التواصل الاجتماعي',
      ornament: 'الزخرفة',
      menus: 'إعدادات قوائم البرنامج (الأحجام والأزرار)',
    },
  },
  {
    tabs: {
      general: 'General settings',
      ticker: 'Moving ticker',
      backup: 'Backup',
      users: 'Users',
      import: 'Import from Excel',
      entry: 'Entry screen',
      invoice: 'Invoice layout',
      dash: 'Dashboard cards',
    },
    cards: {
      fonts: 'Fonts (type, size and weight)',
      entry: 'Entry screen',
      loginBg: 'Login screen background',
      social: 'Social media links',
      ornament: 'Ornament',
      menus: 'Program menu settings (sizes and buttons)',
    },
  },
);

export const TEXT = texts(
  'settings.TEXT',
  {
    reset: '↺ رجوع كل شيء للافتراضي',
    resetArmed: 'اضغط تاني للتأكيد: رجوع الخطوط للوضع الافتراضي',
    closed: '▾',
    open: '▴',
    empty: 'الإعدادات دي هتظهر هنا قريب.',
  },
  {
    reset: '↺ Put everything back to the default',
    resetArmed: 'Press again to confirm: fonts back to the default',
    closed: '▾',
    open: '▴',
    empty: 'These settings will show here soon.',
  },
);
