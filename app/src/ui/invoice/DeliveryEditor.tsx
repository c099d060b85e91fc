// The delivery-note editor: what every invoice tab of a "zilaf" factory opens, and the correction of
// a saved delivery note. It is the invoice editor's form (useInvoiceForm with `note`) laid out for
// notes: number padded to 5 digits, the customer, lines by width or kilogram at the customer's own
// prices, transport, down payment with its payment details, the profit box and the summary.
//
//   <DeliveryEditor {...sectionProps} ser="f" onDone={(id) => ...} />
//   <DeliveryEditor {...sectionProps} editId={inv.id} onDone={() => close()} />
import { droppedRows } from '../../core/delivery';
import { formInvoice } from '../../core/editor';
import { pad5 } from '../../core/invlist';
import { fmtNum } from '../../core/money';
import { whosOf } from '../../core/payment';
import { PayPicker } from '../common/PayPicker';
import { formFaults } from '../../core/editor';
import { faultText } from './faults';
import { onEnter } from './keys';
import { NoteLines } from './NoteLines';
import { NT } from './noteTexts';
import { PROFIT_BOX } from './open';
import { PartyBox } from './PartyBox';
import { T } from './texts';
import { Box, sumCell } from './Totals';
import { useInvoiceForm, type InvoiceFormProps } from './useInvoiceForm';
import './editor.css';

export type DeliveryEditorProps = Omit<InvoiceFormProps, 'mode' | 'note'>;

export function DeliveryEditor(props: DeliveryEditorProps) {
  const { doc, role, user } = props;
  const ed = useInvoiceForm({ ...props, mode: 'sale', note: true });
  const { root, form, shown, party, fixing, msg } = ed;
  const dropped = droppedRows(shown);
  const why: Record<string, string> = {};
  for (const f of formFaults(shown)) if (f.row === null) why[f.key] = faultText(f.key, f.fault);
  const cell = sumCell;

  return (
    <div
      class="fa-card fa-ied hd-ed"
      ref={root}
      onKeyDown={(e) => root.current && onEnter(e, root.current, ed.appendLine)}
    >
      <div class="fa-ied-top">
        <h3 class="fa-ied-head">
          {NT.head}{' '}
          <b class="fa-ied-no" dir="ltr">
            {pad5(ed.number)}
          </b>
        </h3>
      </div>

      <PartyBox
        doc={doc}
        kind="customers"
        partyId={form.partyId}
        party={party}
        name={form.partyName}
        codeText={form.codeText}
        onCode={ed.onCode}
        onName={ed.onName}
        onPick={ed.onPick}
        onAdd={ed.onAdd}
        onPhone={() => {}}
        label={NT.nameLabel}
        plain
      />

      <NoteLines ed={ed} dropped={dropped} />

      <div class="fa-tots">
        <div class="fa-tots-in">
          <Box
            label={T.transport}
            num
            ph="0"
            value={form.transport}
            why={why.transport}
            onText={(t) => ed.setField('transport', t)}
          />
          <Box
            label={T.down}
            num
            ph="0"
            value={form.down}
            why={why.down}
            onText={(t) => ed.setField('down', t)}
          />
        </div>
        {ed.paid > 0 && (
          <PayPicker value={form.pay} whos={whosOf(doc)} onChange={(p) => ed.setField('pay', p)} />
        )}
      </div>

      {PROFIT_BOX.box && (
        <PROFIT_BOX.box doc={doc} inv={formInvoice(shown, ed.types, ed.tpl)} role={role} user={user} />
      )}

      <div class="fa-sum">
        {cell('fa-sum-total', NT.sumTotal, ed.totals.total)}
        {cell('fa-sum-prev', NT.sumPrev, ed.prev)}
        {cell('fa-sum-down', NT.sumDown, ed.paid)}
        {cell('fa-sum-acc', NT.sumAccount, ed.account, T.cur)}
      </div>

      {ed.warn && (
        <div class="lim-warn">
          {T.limWarn(fmtNum(ed.warn.account), fmtNum(ed.warn.limit), fmtNum(ed.warn.excess))}
        </div>
      )}
      {msg && <div class="fa-red">{msg}</div>}
      {ed.askDown && (
        <div class="lim-warn fa-downask" role="alert">
          {T.downAsk(fmtNum(ed.paid), fmtNum(ed.totals.total), fixing ? T.saveFix : NT.save)}
        </div>
      )}

      <div class="fa-ied-btns">
        <button type="button" class="fa-btn fa-save" disabled={ed.blocked} onClick={ed.save}>
          {fixing ? T.saveFix : NT.save}
        </button>
        {fixing && (
          <button type="button" class="fa-btn fa-ghost" onClick={() => props.onDone?.(null)}>
            {T.cancelFix}
          </button>
        )}
        {dropped.length > 0 && <span class="hd-dropwhy fa-red">{NT.dropped(dropped.length)}</span>}
      </div>
      {ed.blocked && (
        <div class="fa-savewhy">
          {ed.blockedBy === 'party'
            ? T.whyPartyCust
            : ed.blockedBy === 'input'
              ? T.whyInput
              : ed.blockedBy === 'names'
                ? T.whyNames
                : T.whyTotal}
        </div>
      )}
    </div>
  );
}
