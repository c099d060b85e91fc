// Texts of the main screen's frame.
export const TEXT = {
  builtInTitle: 'الفارنو لمستلزمات المراتب',
  builtInSub: 'خامات وشاسيهات واسفنج وفوم',
} as const;
