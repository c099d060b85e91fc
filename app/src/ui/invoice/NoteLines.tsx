// The lines of a delivery note (class `hd-line`): count or kilograms, width and length (not on a
// kilogram line), the item type from a list, the price (the customer's unless typed), the piece price
// and the line's amount; under a line the "💾" link that keeps its price as the customer's own.
import { memo } from 'preact/compat';
import { useMemo } from 'preact/hooks';
import type { Rec } from '../../core/doc';
import { lineFault, type LineForm } from '../../core/editor';
import { lineType, noteChangedPrice, noteTypes, permanentOffer } from '../../core/delivery';
import { zilafAmount, zilafPiece } from '../../core/invoice';
import type { ItemType } from '../../core/items';
import { fmtNum, roundPound } from '../../core/money';
import { num } from '../../core/read';
import { keepText } from '../common/NumBox';
import { faultText } from './faults';
import { NT } from './noteTexts';
import { T } from './texts';
import type { InvoiceForm, LineField } from './useInvoiceForm';
import { useLang } from '../common/lang';

interface NoteRowProps {
  row: number;
  /** the line as typed, and as it stands at the customer's prices */
  line: LineForm;
  shown: LineForm;
  /** the item types in list order */
  list: ItemType[];
  type: ItemType | undefined;
  customer: Rec | undefined;
  owner: boolean;
  mayPrice: boolean;
  dropped: boolean;
  canRemove: boolean;
  onField: (row: number, key: LineField, text: string) => void;
  onType: (row: number, typeId: number) => void;
  onPrice: (row: number, text: string) => void;
  onKeep: (row: number, custId: number, typeId: number, price: number) => void;
  onRemove: (row: number) => void;
}

function Num(props: {
  label: string;
  value: string;
  why?: string;
  readOnly?: boolean;
  title?: string;
  onText: (t: string) => void;
}) {
  return (
    <label class="fa-fld">
      <span>{props.label}</span>
      <input
        type="text"
        dir="ltr"
        inputMode="decimal"
        class={'fa-in fa-num' + (props.why ? ' fa-bad' : '')}
        aria-label={props.label}
        aria-invalid={props.why ? true : undefined}
        value={props.value}
        readOnly={props.readOnly}
        title={props.why || props.title}
        onInput={(e) => {
          const el = e.currentTarget;
          const t = keepText(el.value);
          if (t !== el.value) el.value = t;
          props.onText(t);
        }}
      />
    </label>
  );
}

function NoteRowImpl(p: NoteRowProps) {
  useLang();
  const { row, line, shown, type, customer } = p;
  const kilo = !!shown.k;
  const rec = { qty: num(shown.qty), w: num(shown.w), price: num(shown.price), k: kilo };
  const why = (key: 'qty' | 'w' | 'l' | 'price') => {
    const f = lineFault(shown, key);
    return f ? faultText(key, f) : undefined;
  };
  const was = p.owner ? noteChangedPrice(line, customer, type) : null;
  const keep = p.mayPrice ? permanentOffer(shown, customer, type) : null;
  const priceLabel = kilo ? NT.kiloPrice : NT.price;
  return (
    <div
      class={'hd-line' + (kilo ? ' hd-kg' : '') + (p.dropped ? ' hd-drop' : '')}
      data-row={row}
      title={p.dropped ? NT.dropTip : undefined}
    >
      <Num
        label={kilo ? NT.kilos : NT.qty}
        value={line.qty}
        why={why('qty')}
        onText={(t) => p.onField(row, 'qty', t)}
      />
      {!kilo && <Num label={NT.w} value={line.w} why={why('w')} onText={(t) => p.onField(row, 'w', t)} />}
      {!kilo && <Num label={NT.l} value={line.l} why={why('l')} onText={(t) => p.onField(row, 'l', t)} />}
      <label class="fa-fld hd-type">
        <span>{NT.type}</span>
        <select
          class="fa-in"
          aria-label={NT.type}
          value={line.tid !== undefined ? String(line.tid) : ''}
          onChange={(e) => {
            const id = Number(e.currentTarget.value);
            if (e.currentTarget.value !== '' && Number.isFinite(id)) p.onType(row, id);
          }}
        >
          <option value="">{line.dens.trim() || NT.noType}</option>
          {p.list.map((t) => (
            <option key={t.id} value={String(t.id)}>
              {String(t.name) + (t.unit ? ' · ' + t.unit : '')}
            </option>
          ))}
        </select>
      </label>
      <div class="fa-fld hd-price">
        <span
          class={was !== null ? 'fa-pchg' : undefined}
          title={was !== null ? T.pchgTip + fmtNum(was) : undefined}
        >
          {priceLabel + (was !== null ? T.pchgWas + fmtNum(was) + ')' : '')}
        </span>
        <input
          type="text"
          dir="ltr"
          inputMode="decimal"
          class={'fa-in fa-num' + (why('price') ? ' fa-bad' : '')}
          aria-label={priceLabel}
          value={shown.price}
          readOnly={!p.mayPrice}
          title={why('price') || (p.mayPrice ? undefined : T.noPrice)}
          onInput={(e) => {
            const el = e.currentTarget;
            const t = keepText(el.value);
            if (t !== el.value) el.value = t;
            p.onPrice(row, t);
          }}
        />
      </div>
      <div class="hd-res">
        <span>
          {kilo ? NT.kiloPrice : NT.piecePrice} <bdi dir="ltr">{fmtNum(zilafPiece(rec))}</bdi>
        </span>
        <b class="hd-amount" dir="ltr">
          {fmtNum(roundPound(zilafAmount(rec)))}
        </b>
      </div>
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
      {keep !== null && customer && type && (
        <button
          type="button"
          class="fa-link hd-keep"
          tabIndex={-1}
          onClick={() => p.onKeep(row, customer.id, type.id, keep)}
        >
          {NT.keep(fmtNum(keep), String(customer.name ?? ''))}
        </button>
      )}
    </div>
  );
}

const NoteRow = memo(NoteRowImpl);

export function NoteLines({ ed, dropped }: { ed: InvoiceForm; dropped: number[] }) {
  const { form, shown, types, party } = ed;
  const list = useMemo(() => noteTypes(types), [types]);
  return (
    <div class="hd-lines">
      {form.lines.map((l, i) => (
        <NoteRow
          key={i}
          row={i}
          line={l}
          shown={shown.lines[i]}
          list={list}
          type={lineType(l, types)}
          customer={party}
          owner={ed.owner}
          mayPrice={ed.canPrice}
          dropped={dropped.includes(i)}
          canRemove={form.lines.length > 1}
          onField={ed.onLineField}
          onType={ed.onNoteType}
          onPrice={ed.onNotePrice}
          onKeep={ed.onKeepPrice}
          onRemove={ed.onRemove}
        />
      ))}
      <button type="button" class="fa-link fa-addline" onClick={ed.appendLine}>
        {T.addLine}
      </button>
    </div>
  );
}
