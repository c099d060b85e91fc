// Sub-tabs of the suppliers section, by key. Each module that owns a sub-tab registers its component.
import type { ComponentType } from 'preact';
import type { SectionProps } from '../sections';
import { SupplierNewTab } from '../invoice/tabs';
import { SupplierItemReport } from '../stock/ItemReport';
import { PurchaseList } from './PurchaseList';
import { SupplierReturns } from '../customers/Returns';

/** What a sub-tab gets besides the section's props: its own key, and a way to switch sub-tab. */
export interface TabProps {
  sub: string;
  /**
   * switches the section to another sub-tab (e.g. a saved purchase opens the list); false, and no
   * switch, when that sub-tab has no screen yet
   */
  go?: (sub: string) => boolean;
}

export const SUPPLIER_TABS: Partial<Record<string, ComponentType<SectionProps & TabProps>>> = {
  new: SupplierNewTab,
  items: SupplierItemReport,
  list: PurchaseList,
  ret: SupplierReturns,
};
