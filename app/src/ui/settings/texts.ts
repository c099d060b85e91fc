// Texts of the settings section's frame.
import type { EntryCard, SettingsTab } from './panels';

export const SUBTABS: { key: SettingsTab; label: string }[] = [
  { key: 'general', label: 'إعدادات عامة' },
  { key: 'ticker', label: 'الشريط المتحرك' },
  { key: 'backup', label: 'نسخ احتياطي' },
  { key: 'users', label: 'المستخدمين' },
  { key: 'import', label: 'استيراد من إكسيل' },
  { key: 'entry', label: 'الشاشة الافتتاحية' },
  { key: 'invoice', label: 'شكل الفاتورة' },
  { key: 'dash', label: 'بطاقات لوحة التحكم' },
];

/** The cards of the entry sub-tab: first column, second column, and the one below both. */
export const ENTRY_CARDS: { key: EntryCard; title: string; col: 0 | 1 | 2 }[] = [
  { key: 'fonts', title: 'الخطوط (النوع والحجم والسُمك)', col: 0 },
  { key: 'entry', title: 'الشاشة الافتتاحية', col: 0 },
  { key: 'loginBg', title: 'خلفية شاشة الدخول', col: 1 },
  { key: 'social', title: 'روابط التواصل الاجتماعي', col: 1 },
  { key: 'ornament', title: 'الزخرفة', col: 1 },
  { key: 'menus', title: 'إعدادات قوائم البرنامج (الأحجام والأزرار)', col: 2 },
];

export const TEXT = {
  reset: '↺ رجوع كل شيء للافتراضي',
  resetArmed: 'اضغط تاني للتأكيد: رجوع الخطوط للوضع الافتراضي',
  closed: '▾',
  open: '▴',
  empty: 'الإعدادات دي هتظهر هنا قريب.',
} as const;
