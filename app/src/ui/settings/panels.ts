// Panels of the settings sub-tabs. Each module that owns a settings panel registers it here, under its
// sub-tab and column; the settings section draws them in registration order.
import type { ComponentType } from 'preact';
import type { SectionProps } from '../sections';
import { TabSettings } from '../invlist/TabSettings';
import { DesignPanel, TabLogosPanel } from '../sheets/DesignPanel';
import { WhosPanel } from '../customers/WhosPanel';
import { ProfitSwitch } from '../income';
import { DashSwitches } from '../dash';
import { lazySection } from '../lazy';

/** The spreadsheet import: a chunk of its own, loaded when its sub-tab first opens. */
const ImportPanel = lazySection<SectionProps>(() =>
  import('../import/ImportPanel').then((m) => m.ImportPanel),
);

export type SettingsTab = 'general' | 'ticker' | 'backup' | 'users' | 'import' | 'entry' | 'invoice' | 'dash';

/** The collapsible cards of the "الشاشة الافتتاحية" sub-tab. */
export type EntryCard = 'fonts' | 'entry' | 'loginBg' | 'social' | 'ornament' | 'menus';

export interface SettingsPanel {
  tab: SettingsTab;
  /** column of a two-column sub-tab: 0 first, 1 second */
  col: 0 | 1;
  /** on the "entry" sub-tab: the card the panel is drawn in (its column then comes from the card) */
  card?: EntryCard;
  Panel: ComponentType<SectionProps>;
}

export const SETTINGS_PANELS: SettingsPanel[] = [
  { tab: 'general', col: 1, Panel: WhosPanel },
  { tab: 'general', col: 0, Panel: TabSettings },
  { tab: 'invoice', col: 0, Panel: DesignPanel },
  { tab: 'invoice', col: 1, Panel: TabLogosPanel },
  { tab: 'invoice', col: 1, Panel: ProfitSwitch },
  { tab: 'dash', col: 0, Panel: DashSwitches },
  { tab: 'import', col: 0, Panel: ImportPanel },
  // backups, merge, restore and section delete: a chunk of their own, loaded when first shown
  {
    tab: 'general',
    col: 0,
    Panel: lazySection(() => import('../backup/SectionDelete').then((m) => m.SectionDelete)),
  },
  { tab: 'backup', col: 0, Panel: lazySection(() => import('../backup/BackupTab').then((m) => m.BackupTab)) },
  // the factory server of this device and the accounts on it: a chunk of its own
  { tab: 'users', col: 0, Panel: lazySection(() => import('../users/UsersPanel').then((m) => m.UsersPanel)) },
  {
    tab: 'entry',
    col: 0,
    card: 'fonts',
    Panel: lazySection(() => import('./FontsPanel').then((m) => m.FontsPanel)),
  },
  // the owner's section designer: a chunk of its own, loaded when its card first opens
  {
    tab: 'entry',
    col: 0,
    card: 'menus',
    Panel: lazySection(() => import('./DesignerPanel').then((m) => m.DesignerPanel)),
  },
];
