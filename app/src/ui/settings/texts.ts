// Texts of the settings section's frame.
import type { EntryCard, SettingsTab } from './panels';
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

export const SUBTABS: { key: SettingsTab; label: string }[] = [
  {
    key: 'general',
    get label() {
      return NAMES.tabs.general;
    },
  },
  {
    key: 'ticker',
    get label() {
      return NAMES.tabs.ticker;
    },
  },
  {
    key: 'backup',
    get label() {
      return NAMES.tabs.backup;
    },
  },
  {
    key: 'users',
    get label() {
      return NAMES.tabs.users;
    },
  },
  {
    key: 'import',
    get label() {
      return NAMES.tabs.import;
    },
  },
  {
    key: 'entry',
    get label() {
      return NAMES.tabs.entry;
    },
  },
  {
    key: 'invoice',
    get label() {
      return NAMES.tabs.invoice;
    },
  },
  {
    key: 'dash',
    get label() {
      return NAMES.tabs.dash;
    },
  },
];

/** The cards of the entry sub-tab: first column, second column, and the one below both. */
export const ENTRY_CARDS: { key: EntryCard; title: string; col: 0 | 1 | 2 }[] = [
  {
    key: 'fonts',
    get title() {
      return NAMES.cards.fonts;
    },
    col: 0,
  },
  {
    key: 'entry',
    get title() {
      return NAMES.cards.entry;
    },
    col: 0,
  },
  {
    key: 'loginBg',
    get title() {
      return NAMES.cards.loginBg;
    },
    col: 1,
  },
  {
    key: 'social',
    get title() {
      return NAMES.cards.social;
    },
    col: 1,
  },
  {
    key: 'ornament',
    get title() {
      return NAMES.cards.ornament;
    },
    col: 1,
  },
  {
    key: 'menus',
    get title() {
      return NAMES.cards.menus;
    },
    col: 2,
  },
];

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
