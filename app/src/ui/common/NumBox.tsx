// A number box: a left-to-right text box that reads what is typed as a number.
//
//   <NumBox value={type.buy ?? 0} onValue={(n) => up(setBuy(id, n ?? 0))} keep="dec" />
//
// - Arabic-Indic and Extended Arabic-Indic digits become ASCII digits as they are typed, the Arabic
//   decimal point "٫" a point and the Arabic thousands separator "٬" a comma.
// - `keep` limits what can be typed: "int" digits only, "dec" digits and points (separators dropped:
//   "3,000" becomes "3000"); default: anything.
// - The text is read by the shared number reader (core/read). Empty text counts as 0, or as null
//   when `nullable` (tier prices and other optional figures). Text that is not a number, or a number
//   outside `min`..`max` when they are given, is refused: the box keeps the text, outlined in red
//   with the reason under it, and `onValue` is not called, so the stored figure stays as it was
//   until the text is corrected (or the screen sets another value).
// - `onValue` is called with the number on every change. While the box has focus it shows the text
//   as typed ("12." stays "12."), as long as the text still reads as `value`; when the screen sets
//   another value meanwhile (a form cleared after Enter), the box shows that value. Otherwise it shows
//   `value` (null and undefined show empty).
import { useState } from 'preact/hooks';
import { fmtNum } from '../../core/money';
import { normNumberText, numFault, readNumber } from '../../core/read';
import { NUM_TEXT } from './texts';

export type Keep = 'int' | 'dec';

export interface NumBoxProps {
  value: number | null | undefined;
  onValue?: (n: number | null) => void;
  nullable?: boolean;
  keep?: Keep;
  readOnly?: boolean;
  placeholder?: string;
  title?: string;
  class?: string;
  /** the least and the most the box takes (no bounds when absent) */
  min?: number;
  max?: number;
  onFocus?: () => void;
  onBlur?: () => void;
}

/** The text as the box keeps it: digits normalised, then limited to `keep`. */
export function keepText(raw: string, keep?: Keep): string {
  const t = normNumberText(raw);
  if (keep === 'int') return t.replace(/[^0-9]/g, '');
  if (keep === 'dec') return t.replace(/[^0-9.]/g, '');
  return t;
}

/** What a box's text counts as: its number; otherwise 0, or null when nullable. */
export function readNum(text: string, nullable = false): number | null {
  return readNumber(text) ?? (nullable ? null : 0);
}

function sameNum(read: number | null, value: number | null | undefined, nullable = false): boolean {
  const v = value === undefined || value === null ? (nullable ? null : 0) : value;
  return read === v;
}

/** Why a box's text is refused, or '' when it is taken. */
export function numWhy(text: string, min = -Infinity, max = Infinity): string {
  const fault = numFault(text, { min, max });
  if (fault === 'nan') return NUM_TEXT.nan;
  if (fault === 'low') return min === 0 ? NUM_TEXT.neg : NUM_TEXT.low;
  if (fault === 'high') return NUM_TEXT.high + fmtNum(max);
  return '';
}

export function NumBox(props: NumBoxProps) {
  const [typed, setTyped] = useState<string | null>(null);
  // refused text, shown until it is corrected or the screen sets another value
  const [bad, setBad] = useState<{ text: string; base: number | null | undefined } | null>(null);
  const fromValue = props.value === null || props.value === undefined ? '' : String(props.value);
  const badHolds = bad !== null && bad.base === props.value;
  const typedHolds = typed !== null && sameNum(readNum(typed, props.nullable), props.value, props.nullable);
  const shown = badHolds ? bad.text : typedHolds ? typed : fromValue;
  const box = (
    <input
      type="text"
      inputMode="decimal"
      dir="ltr"
      class={'fa-num' + (props.class ? ' ' + props.class : '') + (badHolds ? ' fa-bad' : '')}
      aria-invalid={badHolds ? true : undefined}
      value={shown}
      readOnly={props.readOnly}
      placeholder={props.placeholder}
      title={props.title}
      onFocus={() => {
        setTyped(shown);
        props.onFocus?.();
      }}
      onBlur={() => {
        setTyped(null);
        props.onBlur?.();
      }}
      onInput={(e) => {
        const el = e.currentTarget;
        const text = keepText(el.value, props.keep);
        if (text !== el.value) el.value = text;
        setTyped(text);
        if (numWhy(text, props.min, props.max)) {
          setBad({ text, base: props.value });
          return;
        }
        setBad(null);
        props.onValue?.(readNum(text, props.nullable));
      }}
    />
  );
  if (!badHolds) return box;
  return (
    <>
      {box}
      {/* drawn from the refused text, so it follows a switch of the language */}
      <small class="fa-numwhy">{numWhy(bad.text, props.min, props.max)}</small>
    </>
  );
}
