// Panels of the settings sub-tabs. Each module that owns a settings panel registers it here, under its
// sub-tab and column; the settings section draws them in registration order.
import type { ComponentType } from 'preact';
import type { SectionProps } from '../sections';

export type SettingsTab = 'general' | 'ticker' | 'backup' | 'users' | 'import' | 'entry' | 'invoice';

export interface SettingsPanel {
  tab: SettingsTab;
  /** column of a two-column sub-tab: 0 first, 1 second */
  col: 0 | 1;
  Panel: ComponentType<SectionProps>;
}

export const SETTINGS_PANELS: SettingsPanel[] = [];
