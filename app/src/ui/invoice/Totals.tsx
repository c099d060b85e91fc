// Under the lines: the invoice discount, transport, down payment, VAT and note, and where a
// payment is made, the pay picker; then the summary of figures.
import type { Doc } from '../../core/doc';
import { formFaults, type BoxKey, type Mode } from '../../core/editor';
import { fmtNum } from '../../core/money';
import { whosOf } from '../../core/payment';
import { num } from '../../core/read';
import { keepText } from '../common/NumBox';
import { PayPicker } from '../common/PayPicker';
import { faultText } from './faults';
import { T } from './texts';
import type { InvoiceForm } from './useInvoiceForm';

export function Box(props: {
  label: string;
  value: string;
  ph?: string;
  readOnly?: boolean;
  title?: string;
  num?: boolean;
  cls?: string;
  hint?: string;
  /** a discount box: Enter passes over it */
  disc?: boolean;
  /** why the box is refused, or '' */
  why?: string;
  onText: (t: string) => void;
}) {
  return (
    <label class={'fa-fld ' + (props.cls ?? '')}>
      <span>
        {props.label}
        {props.hint && <small class="fa-custdisc">{props.hint}</small>}
      </span>
      <input
        type="text"
        class={'fa-in' + (props.num ? ' fa-num' : '') + (props.why ? ' fa-bad' : '')}
        aria-invalid={props.why ? true : undefined}
        dir={props.num ? 'ltr' : undefined}
        inputMode={props.num ? 'decimal' : undefined}
        aria-label={props.label}
        data-disc={props.disc ? '' : undefined}
        placeholder={props.ph}
        readOnly={props.readOnly}
        title={props.title}
        value={props.value}
        onInput={(e) => {
          const el = e.currentTarget;
          const t = props.num ? keepText(el.value) : el.value;
          if (t !== el.value) el.value = t;
          props.onText(t);
        }}
      />
      {props.why && <small class="fa-boxwhy">{props.why}</small>}
    </label>
  );
}

export function Totals({ mode, ed, doc }: { mode: Mode; ed: InvoiceForm; doc: Doc }) {
  const { form, party, canDisc, setField } = ed;
  const custDisc = num(party?.disc);
  const showDown = mode !== 'quote' && !form.cash;
  const why: Partial<Record<BoxKey, string>> = {};
  for (const f of formFaults(form)) if (f.row === null) why[f.key] = faultText(f.key, f.fault);
  return (
    <div class="fa-tots">
      <div class="fa-tots-in">
        <Box
          label={T.disc}
          disc
          cls="fa-fdisc"
          hint={
            mode !== 'supplier' && custDisc > 0 && party?.dtype !== 'month'
              ? T.custDisc + custDisc + '%'
              : undefined
          }
          num
          ph="0"
          value={form.disc}
          why={why.disc}
          readOnly={!canDisc}
          title={canDisc ? undefined : T.noDisc}
          onText={(t) => setField('disc', t)}
        />
        <Box
          label={T.transport}
          num
          ph="0"
          value={form.transport}
          why={why.transport}
          onText={(t) => setField('transport', t)}
        />
        {showDown && (
          <Box
            label={T.down}
            num
            ph="0"
            value={form.down}
            why={why.down}
            onText={(t) => setField('down', t)}
          />
        )}
        <label class="fa-chk">
          <input
            type="checkbox"
            checked={form.vat}
            onChange={(e) => setField('vat', e.currentTarget.checked)}
          />
          {T.vat}
        </label>
        <Box label={T.note} cls="fa-fnote" value={form.note} onText={(t) => setField('note', t)} />
      </div>
      {ed.paid > 0 && <PayPicker value={form.pay} whos={whosOf(doc)} onChange={(p) => setField('pay', p)} />}
    </div>
  );
}

/** One cell of an editor's summary: its label over the figure (and unit). */
export const sumCell = (cls: string, label: string, value: number, unit = '') => (
  <div class={'fa-sum-c ' + cls}>
    <span>{label}</span>
    <b>
      <bdi dir="ltr">{fmtNum(value)}</bdi>
      {unit}
    </b>
  </div>
);

export function Summary({ mode, ed }: { mode: Mode; ed: InvoiceForm }) {
  const quote = mode === 'quote';
  const cell = sumCell;
  return (
    <div class="fa-sum">
      {cell('fa-sum-vol', T.sumVol, ed.totals.vol, T.m3)}
      {cell('fa-sum-total', quote ? T.sumValueQuote : T.sumValue, ed.totals.total)}
      {!quote && cell('fa-sum-prev', T.sumPrev, ed.prev)}
      {!quote && cell('fa-sum-down', T.sumDown, ed.paid)}
      {cell('fa-sum-acc', quote ? T.sumAccountQuote : T.sumAccount, ed.account, T.cur)}
    </div>
  );
}
