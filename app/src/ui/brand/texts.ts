// Texts of the factory's identity on the login screen (the settings cards have theirs in cardTexts.ts).
import { texts } from '../../core/lang';

export const TEXT = texts(
  'brand.TEXT',
  {
    socTitles: { wa: 'واتساب', fb: 'فيسبوك', ig: 'انستجرام', th: 'ثريدز', x: 'اكس' },
    loginFooter: 'Varno Kest',
    ficoTitle: 'أيقونة المصنع',
  },
  {
    socTitles: { wa: 'WhatsApp', fb: 'Facebook', ig: 'Instagram', th: 'Threads', x: 'X' },
    loginFooter: 'Varno Kest',
    ficoTitle: 'Factory icon',
  },
);
