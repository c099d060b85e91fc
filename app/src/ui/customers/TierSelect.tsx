// The customer's price tier: one of the price list's columns.
import { shown } from '../common/lang';
import { TIERS } from '../../core/parties';
import { PT } from './texts';

export function TierSelect(props: {
  value: number;
  onChange: (v: number) => void;
  disabled: boolean;
  none?: boolean;
}) {
  return (
    <select
      class="fa-in fa-tier"
      title={PT.tierTitle}
      disabled={props.disabled}
      value={String(props.value)}
      onChange={(e) => props.onChange(Number(e.currentTarget.value))}
    >
      {TIERS.map((t) => (
        <option key={t.v} value={String(t.v)}>
          {shown(t.label)}
        </option>
      ))}
    </select>
  );
}
