// The owner's dashboard: the tab "ملخص الأداء" at the start of the main tab row (owner only; see
// shell/Work.tsx) draws the panel, and the settings sub-tab "بطاقات لوحة التحكم" its card switches.
// Both are chunks of their own, loaded the first time they are shown.
import type { SectionProps } from '../sections';
import { lazySection } from '../lazy';
import { SLOTS } from '../shell/slots';

export const DashSwitches = lazySection<SectionProps>(() => import('./Switches').then((m) => m.DashSwitches));

SLOTS.dash = lazySection(() => import('./Dashboard').then((m) => m.Dashboard));
