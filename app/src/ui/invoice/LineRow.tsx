// One line of the invoice editor: code, count, width, length, height, item name, unit (shown),
// price, line discount, unit price and line total (shown).
import { memo } from 'preact/compat';
import { keepText } from '../common/NumBox';
import { fmtNum, roundPound } from '../../core/money';
import { lineFault, lineRecord, type LineForm } from '../../core/editor';
import { faultText } from './faults';
import { lineAmount, unitPrice } from '../../core/invoice';
import { shownUnit, type ItemType } from '../../core/items';
import { T } from './texts';
import { shown, useLang } from '../common/lang';

export interface LineRowProps {
  row: number;
  line: LineForm;
  types: ItemType[];
  /** the owner's changed-price mark: the price the type gives, or null */
  was: number | null;
  mayPrice: boolean;
  mayDisc: boolean;
  canRemove: boolean;
  onCode: (row: number, text: string) => void;
  onName: (row: number, text: string) => void;
  onField: (row: number, key: 'qty' | 'w' | 'l' | 'h' | 'price' | 'disc', text: string) => void;
  onRemove: (row: number) => void;
}

function Num(props: {
  label: string;
  value: string;
  off?: boolean;
  readOnly?: boolean;
  title?: string;
  code?: boolean;
  /** a discount box: Enter passes over it */
  disc?: boolean;
  /** why the box is refused, or '' */
  why?: string;
  onText: (t: string) => void;
}) {
  return (
    <input
      type="text"
      dir="ltr"
      inputMode="decimal"
      class={'fa-in fa-num' + (props.code ? ' fa-lcode' : '') + (props.why ? ' fa-bad' : '')}
      aria-label={props.label}
      data-disc={props.disc ? '' : undefined}
      aria-invalid={props.why ? true : undefined}
      value={props.off ? '' : props.value}
      disabled={props.off}
      readOnly={props.readOnly}
      title={props.why || props.title}
      onInput={(e) => {
        const el = e.currentTarget;
        const t = keepText(el.value, props.code ? 'int' : undefined);
        if (t !== el.value) el.value = t;
        props.onText(t);
      }}
    />
  );
}

function LineRowImpl(p: LineRowProps) {
  useLang();
  // the column names in the language now (read while drawing, never kept from the first drawing)
  const [cCode, cQty, cW, cL, cH, cName, , cPrice, cDisc] = T.cols;
  const { line, row } = p;
  const unitLine = line.u !== '';
  const rec = lineRecord(line, p.types);
  const each = roundPound(unitPrice(rec));
  const amount = roundPound(lineAmount(rec));
  const priceTip = p.mayPrice ? (p.was !== null ? T.pchgTip + fmtNum(p.was) : undefined) : T.noPrice;
  // the refused boxes of this line, in the order of the columns
  const boxes = [
    ['qty', cQty],
    ['w', cW],
    ['l', cL],
    ['h', cH],
    ['price', cPrice],
    ['disc', cDisc],
  ] as const;
  const why: Partial<Record<(typeof boxes)[number][0], string>> = {};
  const whys: string[] = [];
  for (const [key, label] of boxes) {
    const fault = lineFault(line, key);
    if (!fault) continue;
    why[key] = faultText(key, fault);
    whys.push(label + ': ' + why[key]);
  }
  return (
    <div class="fa-line" data-row={row}>
      <Num label={cCode} code value={line.code} onText={(t) => p.onCode(row, t)} />
      <Num label={cQty} value={line.qty} why={why.qty} onText={(t) => p.onField(row, 'qty', t)} />
      <Num label={cW} value={line.w} off={unitLine} why={why.w} onText={(t) => p.onField(row, 'w', t)} />
      <Num label={cL} value={line.l} off={unitLine} why={why.l} onText={(t) => p.onField(row, 'l', t)} />
      <Num
        label={cH}
        value={line.h}
        off={unitLine || line.m === 3}
        why={why.h}
        onText={(t) => p.onField(row, 'h', t)}
      />
      <input
        type="text"
        class="fa-in fa-lname"
        aria-label={cName}
        list="fa-typenames"
        value={line.dens}
        onInput={(e) => p.onName(row, e.currentTarget.value)}
      />
      <span class="fa-lunit">{shown(shownUnit(line))}</span>
      <div class="fa-lprice">
        <Num
          label={cPrice}
          value={line.price}
          why={why.price}
          readOnly={!p.mayPrice}
          title={priceTip}
          onText={(t) => p.onField(row, 'price', t)}
        />
        {p.was !== null && (
          <span class="fa-pchg" title={T.pchgTip + fmtNum(p.was)}>
            {cPrice + T.pchgWas + fmtNum(p.was) + ')'}
          </span>
        )}
      </div>
      <Num
        label={cDisc}
        disc
        value={line.disc}
        why={why.disc}
        readOnly={!p.mayDisc}
        title={p.mayDisc ? undefined : T.noDisc}
        onText={(t) => p.onField(row, 'disc', t)}
      />
      <output class="fa-lout" dir="ltr">
        {fmtNum(each)}
      </output>
      <output class="fa-lout fa-ltotal" dir="ltr">
        {fmtNum(amount)}
      </output>
      <button
        type="button"
        class="fa-lx"
        title={T.removeLine}
        aria-label={T.removeLine}
        disabled={!p.canRemove}
        tabIndex={-1}
        onClick={() => p.onRemove(row)}
      >
        ×
      </button>
      {whys.length > 0 && <div class="fa-linewhy">{whys.join(' · ')}</div>}
    </div>
  );
}

/** Re-renders only when its own line (or what it shows from outside) changed. */
export const LineRow = memo(LineRowImpl);
