// The customers section: a row of sub-tabs, opening on "إضافة عميل". The registry and the account
// statement live here; the other sub-tabs come from the CUSTOMER_TABS registry and show their
// label only until their screen is registered.
import { lang } from '../../core/lang';
import { useEffect, useState } from 'preact/hooks';
import { shownTabs, tabButtonName, type SerKey } from '../../core/invlist';
import type { SectionProps } from '../sections';
import { onStatementRequest, statementWaits } from './openStatement';
import { Registry } from './Registry';
import { StatementScreen } from './Statement';
import { CUSTOMER_TABS } from './tabs';
import { CUST_TABS } from './texts';

const SER_TAB: Record<SerKey, string> = { f: 'newf', s: 'news', n: 'new' };

/** The customers section's sub-tabs in order: key and label. */
export function customerTabs(doc: SectionProps['doc']): [string, string][] {
  return [
    ['add', CUST_TABS.add],
    ...shownTabs(doc).map((k): [string, string] => [SER_TAB[k], tabButtonName(doc, k, lang())]),
    ['list', CUST_TABS.list],
    ['stmt', CUST_TABS.stmt],
    ['ret', CUST_TABS.ret],
    ['qt', CUST_TABS.qt],
    ['items', CUST_TABS.items],
  ];
}

export function SubTabs(props: { tabs: [string, string][]; on: string; pick: (k: string) => void }) {
  return (
    <nav class="fa-subnav fa-ptabrow no-print">
      {props.tabs.map(([k, label]) => (
        <button
          key={k}
          type="button"
          data-tab={k}
          class={props.on === k ? 'on' : ''}
          onClick={() => props.pick(k)}
        >
          {label}
        </button>
      ))}
    </nav>
  );
}

export function Soon({ label }: { label: string }) {
  return (
    <div class="fa-card fa-soon">
      <h3>{label}</h3>
    </div>
  );
}

export function Customers(props: SectionProps) {
  const [sub, setSub] = useState(() => (statementWaits('customers') ? 'stmt' : 'add'));
  useEffect(() => onStatementRequest((kind) => kind === 'customers' && setSub('stmt')), []);
  const tabs = customerTabs(props.doc);
  const on = tabs.some(([k]) => k === sub) ? sub : 'add';
  const Tab = CUSTOMER_TABS[on];
  return (
    <div class="fa-sec-customers">
      <SubTabs tabs={tabs} on={on} pick={setSub} />
      {on === 'add' ? (
        <Registry kind="customers" props={props} />
      ) : on === 'stmt' ? (
        <StatementScreen kind="customers" props={props} />
      ) : Tab ? (
        <Tab key={on} {...props} sub={on} go={setSub} />
      ) : (
        <Soon label={tabs.find(([k]) => k === on)?.[1] ?? ''} />
      )}
    </div>
  );
}
