// Small pieces that keep figures and dates readable inside Arabic text: each is isolated left to right,
// so a minus sign stays before its number and a date keeps its order.
import { inLang, type Lang } from '../../core/lang';
import { fmtNum } from '../../core/money';
import { PT } from './texts';

export function Num({ v, class: cls }: { v: number; class?: string }) {
  return <span class={'fa-money' + (cls ? ' ' + cls : '')}>{fmtNum(v)}</span>;
}

/**
 * An amount with its currency: the figure isolated left to right, the currency after it in reading
 * order; `lang` draws the currency in a printed document's language.
 */
export function Amount({ v, class: cls, lang }: { v: number; class?: string; lang?: Lang }) {
  return (
    <span class={'fa-amt' + (cls ? ' ' + cls : '')}>
      <bdi class="fa-money">{fmtNum(v)}</bdi>
      {(lang ? inLang(PT, lang) : PT).cur}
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
