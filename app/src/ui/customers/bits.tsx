// Small pieces that keep figures and dates readable inside Arabic text: each is isolated left to right,
// so a minus sign stays before its number and a date keeps its order.
import { fmtNum } from '../../core/money';
import { PT } from './texts';

export function Num({ v, class: cls }: { v: number; class?: string }) {
  return <span class={'fa-money' + (cls ? ' ' + cls : '')}>{fmtNum(v)}</span>;
}

/** An amount with its currency: the figure isolated left to right, the currency after it in reading order. */
export function Amount({ v, class: cls }: { v: number; class?: string }) {
  return (
    <span class={'fa-amt' + (cls ? ' ' + cls : '')}>
      <bdi class="fa-money">{fmtNum(v)}</bdi>
      {PT.cur}
    </span>
  );
}

export function Day({ d }: { d: unknown }) {
  return (
    <span class="fa-day" dir="ltr">
      {String(d ?? '')}
    </span>
  );
}
