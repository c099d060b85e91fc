// Texts of the font picker.
/** The font picker's texts. */
export const FONT_TEXT = {
  size: 'حجم الخط',
  sizes: { s: 'صغير', m: 'متوسط', l: 'كبير' },
  weight: 'سُمك الخط (بولد / عادي)',
  weightNote: 'اختار لكل جزء: الحالي، عادي، متوسط، أو عريض. يتحفظ على هذا الجهاز.',
  parts: {
    main: 'صف التبويبات الرئيسي',
    sub: 'صف التبويبات الفرعي',
    head: 'العناوين',
    th: 'عناوين الجداول',
    btn: 'الأزرار',
    tot: 'الإجماليات والصافي',
  },
  /** the weight a part has when nothing is set, where it names one */
  current: { main: 'عريض', sub: 'عادي', head: '', th: '', btn: '', tot: '' },
  nowOf: (name: string) => (name ? 'الحالي (' + name + ')' : 'الحالي'),
  weights: { '400': 'عادي', '500': 'متوسط', '700': 'عريض' },
  face: 'نوع الخط للموقع كله',
  // only the typefaces shipped inside the program are offered: nothing is downloaded
  faceNote: 'يتغير الخط في كل الصفحات على هذا الجهاز فقط.',
  sample: 'فاتورة رقم ١٢٣ · Invoice 4,560.50',
} as const;
