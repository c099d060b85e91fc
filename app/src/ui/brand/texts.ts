// Texts of the factory's identity on the login screen (the settings cards have theirs in cardTexts.ts).
export const TEXT = {
  socTitles: { wa: 'واتساب', fb: 'فيسبوك', ig: 'انستجرام', th: 'ثريدز', x: 'اكس' },
  loginFooter: 'Varno Kest',
  ficoTitle: 'أيقونة المصنع',
} as const;
