// The suppliers section: a row of sub-tabs, opening on "إضافة مورد". The registry and the account
// statement live here; the other sub-tabs come from the SUPPLIER_TABS registry and show their label
// only until their screen is registered.
import { useState } from 'preact/hooks';
import { Soon, SubTabs } from '../customers/Customers';
import { Registry } from '../customers/Registry';
import { StatementScreen } from '../customers/Statement';
import type { SectionProps } from '../sections';
import { SUPPLIER_TABS } from './tabs';
import { SUPP_TABS } from './texts';

export function Suppliers(props: SectionProps) {
  const [sub, setSub] = useState('add');
  const Tab = SUPPLIER_TABS[sub];
  const go = (to: string): boolean => {
    if (to !== 'add' && to !== 'stmt' && !SUPPLIER_TABS[to]) return false;
    setSub(to);
    return true;
  };
  return (
    <div class="fa-sec-suppliers">
      <SubTabs tabs={Object.entries(SUPP_TABS) as [string, string][]} on={sub} pick={setSub} />
      {sub === 'add' ? (
        <Registry kind="suppliers" props={props} />
      ) : sub === 'stmt' ? (
        <StatementScreen kind="suppliers" props={props} />
      ) : Tab ? (
        <Tab key={sub} {...props} sub={sub} go={go} />
      ) : (
        <Soon label={SUPP_TABS[sub as keyof typeof SUPP_TABS]} />
      )}
    </div>
  );
}
