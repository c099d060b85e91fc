// Sub-tabs of the customers section, by key. Each module that owns a sub-tab registers its component.
import type { ComponentType } from 'preact';
import type { SectionProps } from '../sections';
import { SaleTab } from '../invoice/tabs';
import { InvoiceList } from '../invlist';
import { QuotesTab } from '../quotes/QuotesTab';
import { CustomerItemReport } from '../stock/ItemReport';
import { CustomerReturns } from './Returns';

/** What a sub-tab gets besides the section's props: its own key, and a way to switch sub-tab. */
export interface TabProps {
  sub: string;
  /** switches the section to another sub-tab (e.g. a saved purchase opens the list) */
  go?: (sub: string) => void;
}

export const CUSTOMER_TABS: Partial<Record<string, ComponentType<SectionProps & TabProps>>> = {
  new: SaleTab,
  newf: SaleTab,
  news: SaleTab,
  list: InvoiceList,
  qt: QuotesTab,
  items: CustomerItemReport,
  ret: CustomerReturns,
};
