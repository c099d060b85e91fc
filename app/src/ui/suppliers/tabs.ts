// Sub-tabs of the suppliers section, by key. Each module that owns a sub-tab registers its component.
import type { ComponentType } from 'preact';
import type { SectionProps } from '../sections';
import { SupplierNewTab } from '../invoice/tabs';

export const SUPPLIER_TABS: Partial<Record<string, ComponentType<SectionProps & { sub: string }>>> = {
  new: SupplierNewTab,
};
