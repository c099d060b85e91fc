// Places of the main screen that other parts of the program fill: each registers a component here.
// An empty place draws nothing.
import type { ComponentType } from 'preact';
import type { SectionProps } from '../sections';

export interface ShellSlots {
  /** the scrolling message bar above the top bar */
  ticker?: ComponentType<SectionProps>;
  /** the factory icon choice in the toolbar */
  factoryIcon?: ComponentType<SectionProps>;
  /** the language button, drawn inside the toolbar's language slot */
  language?: ComponentType<SectionProps>;
  /** the overdue customers alert under the tab row */
  overdue?: ComponentType<SectionProps>;
  /** the logo of the top bar and the logout dialog (a picture address); the built-in mark otherwise */
  logo?: (props: SectionProps) => string | null;
  /** the owner's dashboard, drawn over the section area while its tab "ملخص الأداء" is chosen */
  dash?: ComponentType<SectionProps>;
}

export const SLOTS: ShellSlots = {};
