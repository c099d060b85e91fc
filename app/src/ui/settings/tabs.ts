// The settings section's sub-tabs and the entry sub-tab's cards, in order; their names come from the
// two-language table NAMES, read each time they are drawn.
import type { EntryCard, SettingsTab } from './panels';
import { NAMES } from './texts';

export const SUBTABS: { key: SettingsTab; label: string }[] = [
  {
    key: 'general',
    get label() {
      return NAMES.tabs.general;
    },
  },
  {
    key: 'ticker',
    get label() {
      return NAMES.tabs.ticker;
    },
  },
  {
    key: 'backup',
    get label() {
      return NAMES.tabs.backup;
    },
  },
  {
    key: 'users',
    get label() {
      return NAMES.tabs.users;
    },
  },
  {
    key: 'import',
    get label() {
      return NAMES.tabs.import;
    },
  },
  {
    key: 'entry',
    get label() {
      return NAMES.tabs.entry;
    },
  },
  {
    key: 'invoice',
    get label() {
      return NAMES.tabs.invoice;
    },
  },
  {
    key: 'dash',
    get label() {
      return NAMES.tabs.dash;
    },
  },
];

/** The cards of the entry sub-tab: first column, second column, and the one below both. */
export const ENTRY_CARDS: { key: EntryCard; title: string; col: 0 | 1 | 2 }[] = [
  {
    key: 'fonts',
    get title() {
      return NAMES.cards.fonts;
    },
    col: 0,
  },
  {
    key: 'entry',
    get title() {
      return NAMES.cards.entry;
    },
    col: 0,
  },
  {
    key: 'loginBg',
    get title() {
      return NAMES.cards.loginBg;
    },
    col: 1,
  },
  {
    key: 'social',
    get title() {
      return NAMES.cards.social;
    },
    col: 1,
  },
  {
    key: 'ornament',
    get title() {
      return NAMES.cards.ornament;
    },
    col: 1,
  },
  {
    key: 'menus',
    get title() {
      return NAMES.cards.menus;
    },
    col: 2,
  },
];
