// Small pieces that keep figures and dates readable inside Arabic text: each is isolated left to right,
// so a minus sign stays before its number and a date keeps its order.
import { fmtNum } from '../../core/money';

export function Num({ v, class: cls }: { v: number; class?: string }) {
  return <span class={'fa-money' + (cls ? ' ' + cls : '')}>{fmtNum(v)}</span>;
}

export function Day({ d }: { d: unknown }) {
  return (
    <span class="fa-day" dir="ltr">
      {String(d ?? '')}
    </span>
  );
}
