// Texts of the font picker.
/** The font picker's texts. */
import { texts } from '../../core/lang';

export const FONT_TEXT = texts(
  'settings.FONT_TEXT',
  {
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
    /** the program's own typeface in the list */
    defaultFace: 'الافتراضي',
    // only the typefaces shipped inside the program are offered: nothing is downloaded
    faceNote: 'يتغير الخط في كل الصفحات على هذا الجهاز فقط.',
    sample: 'فاتورة رقم ١٢٣ · Invoice 4,560.50',
  } as const,
  {
    size: 'Font size',
    sizes: { s: 'Small', m: 'Medium', l: 'Large' },
    weight: 'Font weight (bold / regular)',
    weightNote: 'Choose for each part: current, regular, medium or bold. Kept on this device.',
    parts: {
      main: 'Main tab row',
      sub: 'Sub-tab row',
      head: 'Headings',
      th: 'Table headings',
      btn: 'Buttons',
      tot: 'Totals and net',
    },
    current: { main: 'Bold', sub: 'Regular', head: '', th: '', btn: '', tot: '' },
    nowOf: (name: string) => (name ? 'Current (' + name + ')' : 'Current'),
    weights: { '400': 'Regular', '500': 'Medium', '700': 'Bold' },
    face: 'Typeface of the whole program',
    defaultFace: 'Default',
    faceNote: 'The typeface changes on every page, on this device only.',
    // a sample of both scripts: the documents stay Arabic whatever the interface
    sample: 'فاتورة رقم ١٢٣ · Invoice 4,560.50',
  },
);
