// The editor's head: what is being written and its number (the supplier's own number is typed),
// and the cash box.
import type { Mode } from '../../core/editor';
import { T } from './texts';
import type { InvoiceForm } from './useInvoiceForm';

export function EditorHead({ mode, ed }: { mode: Mode; ed: InvoiceForm }) {
  const head = mode === 'supplier' ? T.headSupplier : mode === 'quote' ? T.headQuote : T.headSale;
  return (
    <div class="fa-ied-top">
      <h3 class="fa-ied-head">
        {head}{' '}
        {ed.number !== null ? (
          <b class="fa-ied-no" dir="ltr">
            {ed.number}
          </b>
        ) : (
          <input
            type="text"
            class="fa-in fa-supno"
            dir="auto"
            aria-label={T.headSupplier}
            placeholder={T.supNoPh}
            value={ed.form.supNo}
            onInput={(e) => ed.setField('supNo', e.currentTarget.value)}
          />
        )}
      </h3>
      {mode !== 'quote' && (
        <label class="fa-chk">
          <input
            type="checkbox"
            checked={ed.form.cash}
            onChange={(e) => ed.setField('cash', e.currentTarget.checked)}
          />{' '}
          {mode === 'supplier' ? T.cashBuy : T.cashSale}
        </label>
      )}
    </div>
  );
}
