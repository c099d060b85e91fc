// The invoice editor: one form for a new sales invoice (per series), the correction of a saved
// invoice, a sales statement (quote, new or corrected) and a new supplier invoice (purchase).
//
//   <InvoiceEditor {...sectionProps} mode="sale" ser="f" onDone={(id) => ...} />
//   <InvoiceEditor {...sectionProps} mode="sale" editId={inv.id} onDone={() => close()} />
//
// onDone(id) is called after a save with the record's id, and with null when a correction is
// cancelled ("إلغاء التعديل"). Every figure comes from core/editor*.ts; the form holds text only.
// The form and its changes are useInvoiceForm's; this file lays out the parts.
import { formInvoice } from '../../core/editor';
import { setPhoneEdit, type Blocker } from '../../core/editorSave';
import { fmtNum } from '../../core/money';
import { useEffect } from 'preact/hooks';
import { markFormDoc } from '../../print/formDoc';
import { ConfirmButton } from '../common/ConfirmButton';
import { FormPrintButton } from '../print/FormPrintButton';
import { EditorHead } from './EditorHead';
import { LineList, TypeNames, UnknownTypes } from './LineList';
import { PartyBox } from './PartyBox';
import { onEnter } from './keys';
import { PROFIT_BOX } from './open';
import { quoteDocHtml } from './quoteDoc';
import { T } from './texts';
import { Summary, Totals } from './Totals';
import { useInvoiceForm, type InvoiceFormProps } from './useInvoiceForm';
import './editor.css';

export type InvoiceEditorProps = InvoiceFormProps;

export function InvoiceEditor(props: InvoiceEditorProps) {
  const { doc, up, role, user, mode } = props;
  const ed = useInvoiceForm(props);
  const { root, form, kind, party, fixing, warn, msg } = ed;
  const saveLabel = fixing ? T.saveFix : mode === 'quote' ? T.saveQuote : T.saveNew;
  // a sales statement has no sheet until it is saved: it prints a document of what the form holds
  const printed = mode === 'quote' ? () => quoteDocHtml(doc, ed) : null;
  useEffect(() => {
    if (printed && root.current) markFormDoc(root.current, printed);
  });

  return (
    <div
      class={'fa-card fa-ied fa-ied-' + mode}
      ref={root}
      onKeyDown={(e) => root.current && onEnter(e, root.current, ed.appendLine)}
    >
      <TypeNames types={ed.types} />
      <EditorHead mode={mode} ed={ed} />

      <PartyBox
        doc={doc}
        kind={kind}
        partyId={form.partyId}
        party={party}
        name={form.partyName}
        codeText={form.codeText}
        onCode={ed.onCode}
        onName={ed.onName}
        onPick={ed.onPick}
        onAdd={ed.onAdd}
        onPhone={(ph) => party && up(setPhoneEdit(kind, party.id, ph))}
      />

      <LineList mode={mode} ed={ed} />
      <UnknownTypes ed={ed} up={up} />
      <Totals mode={mode} ed={ed} doc={doc} />

      {mode === 'sale' && PROFIT_BOX.box && (
        <PROFIT_BOX.box doc={doc} inv={formInvoice(form, ed.types, ed.tpl)} role={role} user={user} />
      )}

      <Summary mode={mode} ed={ed} />

      {warn && (
        <div class="lim-warn">{T.limWarn(fmtNum(warn.account), fmtNum(warn.limit), fmtNum(warn.excess))}</div>
      )}
      {msg && <div class="fa-red">{msg}</div>}

      {ed.askDown && (
        <div class="lim-warn fa-downask" role="alert">
          {T.downAsk(fmtNum(ed.paid), fmtNum(ed.totals.total), saveLabel)}
        </div>
      )}

      <div class="fa-ied-btns">
        <button type="button" class="fa-btn fa-save" disabled={ed.blocked} onClick={ed.save}>
          {saveLabel}
        </button>
        {printed && <FormPrintButton build={printed} />}
        {fixing ? (
          <button type="button" class="fa-btn fa-ghost" onClick={() => props.onDone?.(null)}>
            {T.cancelFix}
          </button>
        ) : (
          <ConfirmButton
            label={T.clearAll}
            ask={T.clearAsk}
            class="fa-btn fa-ghost"
            onConfirm={ed.clearAll}
          />
        )}
      </div>
      {ed.blocked && <div class="fa-savewhy">{whyText(ed.blockedBy, mode)}</div>}
    </div>
  );
}

/** The line under a disabled save button. */
function whyText(why: Blocker, mode: InvoiceEditorProps['mode']): string {
  if (why === 'party') return mode === 'supplier' ? T.whyPartySupp : T.whyPartyCust;
  if (why === 'input') return T.whyInput;
  if (why === 'names') return T.whyNames;
  return T.whyTotal;
}
