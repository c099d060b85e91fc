// The settings section: a row of seven sub-tabs ("إعدادات عامة" first and chosen on entry), each
// drawing the panels that the program's parts register for it.
import { useState } from 'preact/hooks';
import type { SectionProps } from '../sections';
import { EntryTab } from './EntryTab';
import { SETTINGS_PANELS, type SettingsTab } from './panels';
import { SUBTABS } from './tabs';
import { TEXT } from './texts';

function Columns({ tab, props }: { tab: SettingsTab; props: SectionProps }) {
  const mine = SETTINGS_PANELS.filter((p) => p.tab === tab);
  const cls =
    'gs-grid' + (tab === 'invoice' ? ' fa-tpltab' : '') + (mine.some((p) => p.col === 1) ? ' gs-two' : '');
  if (!mine.length)
    return (
      <div class={cls}>
        <div class="gs-col">
          <div class="fa-card fa-dim">{TEXT.empty}</div>
        </div>
      </div>
    );
  const col = (c: 0 | 1) =>
    mine.filter((p) => p.col === c).map(({ Panel }, i) => <Panel key={i} {...props} />);
  return (
    <div class={cls}>
      <div class="gs-col">{col(0)}</div>
      {mine.some((p) => p.col === 1) && <div class="gs-col">{col(1)}</div>}
    </div>
  );
}

export function Settings(props: SectionProps) {
  const [tab, setTab] = useState<SettingsTab>('general');
  return (
    <div class="fa-settings">
      <nav class="fa-subnav no-print">
        {SUBTABS.map((t) => (
          <button
            key={t.key}
            type="button"
            data-tab={t.key}
            class={tab === t.key ? 'on' : ''}
            onClick={() => setTab(t.key)}
          >
            {t.label}
          </button>
        ))}
      </nav>
      {tab === 'entry' ? <EntryTab {...props} /> : <Columns tab={tab} props={props} />}
    </div>
  );
}
