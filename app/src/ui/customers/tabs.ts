// Sub-tabs of the customers section, by key. Each module that owns a sub-tab registers its component.
import type { ComponentType } from 'preact';
import type { SectionProps } from '../sections';
import { SaleTab } from '../invoice/tabs';
import { InvoiceList } from '../invlist';

export const CUSTOMER_TABS: Partial<Record<string, ComponentType<SectionProps & { sub: string }>>> = {
  new: SaleTab,
  newf: SaleTab,
  news: SaleTab,
  list: InvoiceList,
};
