// The sections of the main screen, by tab key. Each section module registers its component here.
import type { ComponentType } from 'preact';
import type { Doc, Edit } from '../core/doc';
import { Settings } from './settings/Settings';
import { ItemsSection } from './items/ItemsSection';
import { Customers } from './customers/Customers';
import { Suppliers } from './suppliers/Suppliers';
import { CashSection } from './cash/CashSection';
import { StockSection } from './stock/StockSection';
import { EmployeesSection } from './employees/EmployeesSection';
import { lazySection } from './lazy';
import './income';
import './dash';
import './overdue';
import './brand';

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
  customers: Customers,
  suppliers: Suppliers,
  cash: CashSection,
  stock: StockSection,
  employees: EmployeesSection,
  income: lazySection(() => import('./income/IncomeSection').then((m) => m.IncomeSection)),
  themes: lazySection(() => import('./themes/ThemesTab').then((m) => m.ThemesTab)),
};
