// The settings sub-tab "بطاقات لوحة التحكم": one switch per card, stored in the document's `dash`.
import { CARDS, hiddenCards, setCardShown } from '../../core/dashboard';
import type { SectionProps } from '../sections';
import { CARD_LABELS, DT } from './texts';

export function DashSwitches({ doc, up, role }: SectionProps) {
  if (role !== 'owner') return null;
  const hidden = hiddenCards(doc);
  return (
    <div class="fa-card fa-dsh-switches">
      <h3>{DT.switchesTitle}</h3>
      <div class="fa-dim">{DT.switchesHint}</div>
      {CARDS.map((id) => (
        <label key={id} data-card={id}>
          <input
            type="checkbox"
            checked={!hidden.has(id)}
            onChange={(e) => up(setCardShown(id, e.currentTarget.checked))}
          />
          {CARD_LABELS[id]}
        </label>
      ))}
    </div>
  );
}
