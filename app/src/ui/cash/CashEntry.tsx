// The entry form of the cash screen: money in from a customer (or another source) or money out of the
// box, new or opened on a cash-book row to edit it. The rules of saving live in core/cashbook.
import { shown } from '../common/lang';
import { useEffect, useRef, useState } from 'preact/hooks';
import {
  CAT_SUPPLIER,
  CATS,
  formAmount,
  formOf,
  saveCash,
  showsEmployee,
  type CashForm,
  type Kind,
} from '../../core/cashbook';
import { coll, type Doc, type Edit, type Rec } from '../../core/doc';
import { partyCode } from '../../core/parties';
import { whosOf } from '../../core/payment';
import { str } from '../../core/read';
import { NumBox } from '../common/NumBox';
import { PayPicker } from '../common/PayPicker';
import { nextOnEnter } from '../customers/Registry';
import { CT } from './texts';

export interface CashEntryProps {
  doc: Doc;
  up: (edit: Edit) => void;
  kind: Kind;
  /** the row being edited, absent for a new one */
  row?: Rec;
  today: string;
  close: () => void;
}

/**
 * The parties a select offers: those in use (`gone` tells the others: archived, or an employee who
 * left), and the one the edited row names even when it is no longer in use, so that the row shows
 * its own party rather than none chosen. A party the row names that is no longer in the document at
 * all is offered as `lost` (the name the row itself stores, else a mark that it was deleted), so that
 * saving keeps the row's party instead of a choice the user never sees.
 */
function offered(list: Rec[], gone: (r: Rec) => boolean, rowId: number | '' | 'other', lost: string): Rec[] {
  const out = list.filter((p) => p && typeof p.id === 'number' && (p.id === rowId || !gone(p)));
  if (typeof rowId === 'number' && !out.some((p) => p.id === rowId))
    out.push({ id: rowId, name: lost, lost: true });
  return out;
}

const lostName = (stored: string) => (stored.trim() ? stored.trim() + ' ' : '') + CT.deleted;

export function CashEntry({ doc, up, kind, row, today, close }: CashEntryProps) {
  const whos = whosOf(doc);
  const [initial] = useState<CashForm>(() => formOf(kind, whos, today, row));
  const [f, setF] = useState<CashForm>(initial);
  const set = (patch: Partial<CashForm>) => setF({ ...f, ...patch });
  const emps = offered(coll(doc, 'employees'), (e) => !!e.off, row ? initial.emp : '', CT.deleted);
  // the employee select shows while there is someone to choose: an active employee, or the one the
  // edited row names (an advance of someone who left keeps him when nobody else is active)
  const hasEmps = emps.length > 0;
  const nameBox = useRef<HTMLInputElement>(null);
  // choosing "other" brings the name box, and the typing goes there
  const [focusName, setFocusName] = useState(false);
  useEffect(() => {
    if (focusName) nameBox.current?.focus();
    setFocusName(false);
  }, [focusName]);
  const ok = formAmount(f, hasEmps) !== null;
  const save = () => {
    const edit = saveCash(f, hasEmps, row?.id);
    if (!edit) return;
    up(edit);
    close();
  };
  const num = (v: string) => (v === '' ? null : Number(v));
  const arch = (p: Rec) => !!p.arch;
  const customers = offered(coll(doc, 'customers'), arch, row ? initial.cust : '', lostName(initial.from));
  const suppliers = offered(coll(doc, 'suppliers'), arch, row ? initial.supp : '', CT.deleted);
  return (
    <div class={'fa-card fa-cform fa-cform-' + kind} onKeyDown={nextOnEnter}>
      <h3>{(row ? CT.editing : '') + (kind === 'in' ? CT.headIn : CT.headOut)}</h3>
      <div class="fa-cform-grid">
        <label>
          <span>{CT.amount}</span>
          <NumBox
            class="fa-in fa-c-amount"
            keep="dec"
            nullable
            value={num(f.amount)}
            onValue={(n) => set({ amount: n === null ? '' : String(n) })}
          />
        </label>
        {kind === 'in' ? (
          <>
            <label>
              <span>{CT.customer}</span>
              <select
                class="fa-in fa-c-cust"
                value={String(f.cust)}
                onChange={(e) => {
                  const v = e.currentTarget.value;
                  set({ cust: v === '' || v === 'other' ? v : Number(v) });
                  if (v === 'other') setFocusName(true);
                }}
              >
                <option value="">{CT.pickCustomer}</option>
                {customers.map((c) => (
                  <option key={c.id} value={String(c.id)}>
                    {c.lost ? str(c.name) : partyCode(doc, 'customers', c.id) + ' · ' + str(c.name)}
                  </option>
                ))}
                <option value="other">{CT.other}</option>
              </select>
            </label>
            {f.cust === 'other' && (
              <label>
                <span>{CT.name}</span>
                <input
                  ref={nameBox}
                  class="fa-in fa-c-from"
                  placeholder={CT.namePh}
                  value={f.from}
                  onInput={(e) => set({ from: e.currentTarget.value })}
                />
              </label>
            )}
          </>
        ) : (
          <>
            <label>
              <span>{CT.cat}</span>
              <select
                class="fa-in fa-c-cat"
                value={f.cat}
                onChange={(e) => set({ cat: e.currentTarget.value })}
              >
                {CATS.map((c) => (
                  <option key={c} value={c}>
                    {shown(c)}
                  </option>
                ))}
              </select>
            </label>
            {f.cat === CAT_SUPPLIER && (
              <label>
                <span>{CT.supplier}</span>
                <select
                  class="fa-in fa-c-supp"
                  value={String(f.supp)}
                  onChange={(e) => {
                    const v = e.currentTarget.value;
                    set({ supp: v === '' ? '' : Number(v) });
                  }}
                >
                  <option value="">{CT.pickSupplier}</option>
                  {suppliers.map((s) => (
                    <option key={s.id} value={String(s.id)}>
                      {str(s.name)}
                    </option>
                  ))}
                </select>
              </label>
            )}
            {showsEmployee(f, hasEmps) && (
              <label>
                <span>{CT.employee}</span>
                <select
                  class="fa-in fa-c-emp"
                  value={String(f.emp)}
                  onChange={(e) => {
                    const v = e.currentTarget.value;
                    set({ emp: v === '' ? '' : Number(v) });
                  }}
                >
                  <option value="">{CT.pickEmployee}</option>
                  {emps.map((e) => (
                    <option key={e.id} value={String(e.id)}>
                      {str(e.name)}
                    </option>
                  ))}
                </select>
              </label>
            )}
          </>
        )}
        <label>
          <span>{CT.date}</span>
          <input
            type="date"
            class="fa-in fa-c-date"
            value={f.date}
            onInput={(e) => set({ date: e.currentTarget.value || today })}
          />
        </label>
      </div>
      <PayPicker value={f.pay} onChange={(pay) => set({ pay })} whos={whos} requireWho />
      <input
        class="fa-in fa-c-note"
        placeholder={CT.note}
        value={f.note}
        onInput={(e) => set({ note: e.currentTarget.value })}
      />
      <div class="fa-cform-btns">
        <button type="button" class="fa-btn fa-primary fa-c-save" disabled={!ok} onClick={save}>
          {row ? CT.saveEdit : CT.save}
        </button>
        <button type="button" class="fa-btn fa-ghost fa-c-cancel" onClick={close}>
          {CT.cancel}
        </button>
      </div>
    </div>
  );
}
