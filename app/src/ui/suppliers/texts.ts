// Texts of the suppliers section's sub-tabs (the party screens' texts are in ../customers/texts.ts).
export const SUPP_TABS = {
  add: 'إضافة مورد',
  new: 'فاتورة جديدة',
  list: 'الفواتير السابقة',
  stmt: 'كشف حساب المورد',
  ret: 'مرتجع مورد',
  items: 'تقارير الأصناف',
} as const;
