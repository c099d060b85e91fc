// A number box: a left-to-right text box that reads what is typed as a number.
//
//   <NumBox value={type.buy ?? 0} onValue={(n) => up(setBuy(id, n ?? 0))} keep="dec" />
//
// - Arabic-Indic and Extended Arabic-Indic digits become ASCII digits as they are typed, the Arabic
//   decimal point "٫" a point and the Arabic thousands separator "٬" a comma.
// - `keep` limits what can be typed: "int" digits only, "dec" digits and points (separators dropped:
//   "3,000" becomes "3000"); default: anything.
// - The text is read by the shared number reader (core/read). Text that does not read as a number
//   counts as 0, or as null when `nullable` (tier prices and other optional figures); empty text is
//   0 / null likewise. Never an error.
// - `onValue` is called with the number on every change. While the box has focus it shows the text
//   as typed ("12." stays "12."), as long as the text still reads as `value`; when the screen sets
//   another value meanwhile (a form cleared after Enter), the box shows that value. Otherwise it shows
//   `value` (null and undefined show empty).
import { useState } from 'preact/hooks';
import { normNumberText, readNumber } from '../../core/read';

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

export function NumBox(props: NumBoxProps) {
  const [typed, setTyped] = useState<string | null>(null);
  const fromValue = props.value === null || props.value === undefined ? '' : String(props.value);
  const typedHolds = typed !== null && sameNum(readNum(typed, props.nullable), props.value, props.nullable);
  const shown = typedHolds ? typed : fromValue;
  return (
    <input
      type="text"
      inputMode="decimal"
      dir="ltr"
      class={'fa-num' + (props.class ? ' ' + props.class : '')}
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
        props.onValue?.(readNum(text, props.nullable));
      }}
    />
  );
}
