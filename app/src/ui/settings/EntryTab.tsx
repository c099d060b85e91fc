// The "الشاشة الافتتاحية" sub-tab: the reset of the fonts, then two columns of collapsible cards
// and one card below both.
import { useState } from 'preact/hooks';
import { getState } from '../../data/store';
import { ConfirmButton } from '../common/ConfirmButton';
import type { SectionProps } from '../sections';
import { publishPageOutputs } from '../shell/perms';
import { SETTINGS_PANELS, type EntryCard } from './panels';
import { CardIcon } from './icons';
import { ENTRY_CARDS } from './tabs';
import { TEXT } from './texts';

/** Back to the default typeface, weights and size class of this device. */
export function resetFonts(): void {
  for (const k of ['fa-font', 'fa-wts', 'fa-fsz']) {
    try {
      localStorage.removeItem(k);
    } catch {
      // storage unavailable
    }
  }
  for (const id of ['fa-fontcss', 'fa-wtcss']) {
    const el = document.getElementById(id);
    if (el) el.textContent = '';
  }
  const s = getState();
  window.__faSize = undefined;
  publishPageOutputs(s.role, s.user, s.doc);
  window.dispatchEvent(new Event('fa-fonts-reset'));
}

/** Armed for 4 seconds: the reset's question is a whole sentence to read. */
function ResetButton() {
  return (
    <ConfirmButton
      label={TEXT.reset}
      ask={TEXT.resetArmed}
      ms={4000}
      class="fa-btn ent-reset"
      armedClass="fa-armed"
      idleClass="fa-ghost"
      onConfirm={resetFonts}
    />
  );
}

function Card({ card, props }: { card: (typeof ENTRY_CARDS)[number]; props: SectionProps }) {
  const [open, setOpen] = useState(false);
  const panels = SETTINGS_PANELS.filter((p) => p.tab === 'entry' && p.card === card.key);
  return (
    <div class={'fa-card ent-ib' + (open ? ' on' : '')} data-card={card.key}>
      <button class="ent-ibh" type="button" aria-expanded={open} onClick={() => setOpen(!open)}>
        <span class="ent-ibi">
          <CardIcon card={card.key} />
        </span>
        <b>{card.title}</b>
        <span class="ent-ibx">{open ? TEXT.open : TEXT.closed}</span>
      </button>
      {open && (
        <div class="ent-ibb">
          {panels.length ? (
            panels.map(({ Panel }, i) => <Panel key={i} {...props} />)
          ) : (
            <p class="fa-dim">{TEXT.empty}</p>
          )}
        </div>
      )}
    </div>
  );
}

export function EntryTab(props: SectionProps) {
  const col = (c: 0 | 1 | 2) =>
    ENTRY_CARDS.filter((k) => k.col === c).map((k) => <Card key={k.key} card={k} props={props} />);
  const loose = SETTINGS_PANELS.filter((p) => p.tab === 'entry' && !p.card);
  return (
    <div class="ent-tab">
      <ResetButton />
      <div class="ent-grid">
        <div class="ent-col">{col(0)}</div>
        <div class="ent-col">{col(1)}</div>
      </div>
      {col(2)}
      {loose.map(({ Panel }, i) => (
        <Panel key={i} {...props} />
      ))}
    </div>
  );
}

export type { EntryCard };
