// The sections of the main screen, by tab key. Each section module registers its component here.
import type { ComponentType } from 'preact';
import type { Doc, Edit } from '../core/doc';
import { Settings } from './settings/Settings';
import { ItemsSection } from './items/ItemsSection';

export interface SectionProps {
  doc: Doc;
  up: (edit: Edit) => void;
  role: string;
  user: string;
}

/** Tab key -> section component. Keys without an entry show the section's label only. */
export const SECTIONS: Partial<Record<string, ComponentType<SectionProps>>> = {
  settings: Settings,
  items: ItemsSection,
};
