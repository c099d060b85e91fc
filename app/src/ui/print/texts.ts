// Texts of the print buttons.
export const PRINT_TEXTS = {
  print: '🖨 طباعة',
  printList: '🖨 طباعة القائمة',
} as const;
