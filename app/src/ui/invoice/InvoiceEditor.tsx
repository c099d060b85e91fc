// The invoice editor: one form for a new sales invoice (per series), the correction of a saved
// invoice, a sales statement (quote, new or corrected) and a new supplier invoice (purchase).
//
//   <InvoiceEditor {...sectionProps} mode="sale" ser="f" onDone={(id) => ...} />
//   <InvoiceEditor {...sectionProps} mode="sale" editId={inv.id} onDone={() => close()} />
//
// onDone(id) is called after a save with the record's id, and with null when a correction is
// cancelled ("إلغاء التعديل"). Every figure comes from core/editor*.ts; the form holds text only.
import { useCallback, useEffect, useMemo, useRef, useState } from 'preact/hooks';
import type { Doc } from '../../core/doc';
import { coll, takeId } from '../../core/doc';
import {
  changedPrice,
  emptyForm,
  emptyLine,
  formFromRecord,
  formInvoice,
  formParty,
  formTotals,
  payAmount,
  repriceLines,
  setLineCode,
  setLineName,
  tierOf,
  unknownNames,
  type EditorForm,
  type LineForm,
  type Mode,
  type Series,
} from '../../core/editor';
import { creditWarning, invoiceNo, prevBalance, quoteNo } from '../../core/editorAccount';
import { addPartyEdit, addTypeEdit, assemble, saveEdit, setPhoneEdit } from '../../core/editorSave';
import { categoriesOf, typesOf } from '../../core/items';
import { fmtNum } from '../../core/money';
import { codeBoxPick } from '../../core/parties';
import { whosOf } from '../../core/payment';
import { localDay } from '../../core/dates';
import { num } from '../../core/read';
import { permFlags } from '../../core/shell';
import type { SectionProps } from '../sections';
import { PayPicker } from '../common/PayPicker';
import { keepText } from '../common/NumBox';
import { LineRow } from './LineRow';
import { PartyBox } from './PartyBox';
import { getParked, park, discardParked } from './parked';
import { onEnter } from './keys';
import { PROFIT_BOX } from './open';
import { T } from './texts';
import './editor.css';

export interface InvoiceEditorProps extends SectionProps {
  mode: Mode;
  ser?: Series;
  /** the id of the invoice or quote to correct */
  editId?: number | null;
  onDone?: (id: number | null) => void;
}

const collKey = (mode: Mode) =>
  mode === 'quote' ? 'quotes' : mode === 'supplier' ? 'purchases' : 'invoices';

function startForm(doc: Doc, mode: Mode, ser: Series, editId: number | null): EditorForm {
  if (editId !== null && mode !== 'supplier') {
    const rec = coll(doc, collKey(mode)).find((r) => r.id === editId);
    if (rec) return formFromRecord(rec, mode, coll(doc, 'customers'));
    // the record is gone: an empty correction that cannot be saved, never a new record in disguise
    return { ...emptyForm(mode), editId };
  }
  const parked = getParked(mode);
  if (parked && (parked.partyId === null || formParty(doc, parked)))
    return { ...parked, ser: mode === 'sale' ? ser : '' };
  return emptyForm(mode, ser);
}

function Box(props: {
  label: string;
  value: string;
  ph?: string;
  readOnly?: boolean;
  title?: string;
  num?: boolean;
  cls?: string;
  hint?: string;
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
        class={'fa-in' + (props.num ? ' fa-num' : '')}
        dir={props.num ? 'ltr' : undefined}
        inputMode={props.num ? 'decimal' : undefined}
        aria-label={props.label}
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
    </label>
  );
}

export function InvoiceEditor(props: InvoiceEditorProps) {
  const { doc, up, role, user, mode } = props;
  const ser: Series = props.ser ?? '';
  const editId = props.editId ?? null;
  const [form, setFormRaw] = useState<EditorForm>(() => startForm(doc, mode, ser, editId));
  const [msg, setMsg] = useState('');
  const root = useRef<HTMLDivElement>(null);
  // the latest document, for callbacks that must not change identity on every document change
  const docRef = useRef(doc);
  docRef.current = doc;

  const setForm = useCallback((fn: (f: EditorForm) => EditorForm) => {
    setFormRaw((f) => {
      const next = fn(f);
      park(next);
      return next;
    });
    setMsg('');
  }, []);

  const kind = mode === 'supplier' ? 'suppliers' : 'customers';
  const types = typesOf(doc);
  const party = formParty(doc, form);
  const tier = mode === 'supplier' ? 3 : tierOf(party);
  const owner = role === 'owner';
  const { prices: canPrice, discounts: canDisc } = permFlags(role, user, doc);
  const fixing = form.editId !== null;
  const orig = fixing ? coll(doc, collKey(mode)).find((r) => r.id === form.editId) : undefined;
  const tpl = orig && typeof orig.tpl === 'string' ? orig.tpl : undefined;

  const totals = formTotals(form, types, tpl);
  const prev = prevBalance(doc, form);
  const paid = payAmount(form, totals.total);
  const account = totals.total + prev - paid;
  const warn = mode === 'sale' && owner && party ? creditWarning(party, account) : null;
  const unknown = fixing ? [] : unknownNames(form.lines, types);
  const blocked = !party || !(totals.total > 0) || unknown.length > 0;

  const number =
    mode === 'supplier'
      ? null
      : orig
        ? String(orig.no ?? '')
        : String(mode === 'quote' ? quoteNo(doc) : invoiceNo(doc, ser));

  const typeNames = useMemo(
    () => (
      <datalist id="fa-typenames">
        {types.map((t) => (
          <option key={t.id} value={String(t.name)} />
        ))}
      </datalist>
    ),
    [types],
  );

  // ---- party ----
  const choose = useCallback(
    (id: number | null, name: string, codeText = '') => {
      setForm((f) => {
        const d = docRef.current;
        const list = coll(d, f.mode === 'supplier' ? 'suppliers' : 'customers');
        const before = f.partyId === null ? undefined : list.find((p) => p.id === f.partyId);
        const after = id === null ? undefined : list.find((p) => p.id === id);
        let next: EditorForm = { ...f, partyId: id, partyName: name, codeText };
        if (f.mode !== 'supplier') {
          // a new party added just now is not in the shown document yet: it has tier 4
          const newTier = id !== null && !after ? 4 : tierOf(after);
          next.lines = repriceLines(f.lines, typesOf(d), tierOf(before), newTier);
        }
        if (id !== null && f.editId === null) {
          const disc = num(after?.disc);
          next = { ...next, disc: disc > 0 && after?.dtype !== 'month' ? String(disc) : '' };
        }
        return next;
      });
    },
    [setForm],
  );

  const onCode = (text: string) => {
    const { digits, party: found } = codeBoxPick(doc, kind, text);
    if (found) choose(found.id, String(found.name ?? ''));
    else choose(null, '', digits);
  };
  const onName = (text: string) => {
    if (form.partyId !== null) choose(null, text);
    else setForm((f) => ({ ...f, partyName: text, codeText: '' }));
  };
  const onPick = (id: number) => {
    const p = coll(doc, kind).find((x) => x.id === id);
    if (p) choose(id, String(p.name ?? ''));
  };
  const onAdd = (name: string) => {
    if (!name) return;
    const id = takeId(doc).id;
    up(addPartyEdit(kind, name));
    choose(id, name);
  };

  // ---- lines ----
  const setLine = useCallback(
    (row: number, fn: (l: LineForm, f: EditorForm) => LineForm) =>
      setForm((f) => {
        const lines = f.lines.slice();
        lines[row] = fn(lines[row], f);
        return { ...f, lines };
      }),
    [setForm],
  );
  const lineTier = (f: EditorForm) => {
    const d = docRef.current;
    return f.mode === 'supplier' ? 3 : tierOf(formParty(d, f));
  };
  const onLineCode = useCallback(
    (row: number, t: string) =>
      setLine(row, (l, f) =>
        setLineCode(l, t, typesOf(docRef.current), categoriesOf(docRef.current), f.mode, lineTier(f)),
      ),
    [setLine],
  );
  const onLineName = useCallback(
    (row: number, t: string) =>
      setLine(row, (l, f) =>
        setLineName(l, t, typesOf(docRef.current), categoriesOf(docRef.current), f.mode, lineTier(f)),
      ),
    [setLine],
  );
  const onLineField = useCallback(
    (row: number, key: 'qty' | 'w' | 'l' | 'h' | 'price' | 'disc', t: string) =>
      setLine(row, (l) => ({ ...l, [key]: t })),
    [setLine],
  );
  const onRemove = useCallback(
    (row: number) =>
      setForm((f) => (f.lines.length > 1 ? { ...f, lines: f.lines.filter((_, i) => i !== row) } : f)),
    [setForm],
  );
  // a line appended by "+ إضافة بند" or by Enter takes the cursor in its first box once it is drawn
  const focusRow = useRef<number | null>(null);
  const appendLine = useCallback(
    () =>
      setForm((f) => {
        focusRow.current = f.lines.length;
        return { ...f, lines: [...f.lines, emptyLine()] };
      }),
    [setForm],
  );
  useEffect(() => {
    if (focusRow.current === null) return;
    // An effect of an earlier render may run before the new line is drawn: keep the wish until it is.
    const box = root.current?.querySelector<HTMLElement>(`.fa-line[data-row="${focusRow.current}"] input`);
    if (!box) return;
    box.focus();
    focusRow.current = null;
  });

  // a new record starts with the cursor in the party's code box
  useEffect(() => {
    if (!fixing) root.current?.querySelector<HTMLElement>('.fa-codein')?.focus();
  }, []);

  // ---- save and the other buttons ----
  const save = () => {
    const today = localDay(new Date());
    const { rec } = assemble(doc, form, today);
    if (!rec) {
      setMsg(T.notSaved);
      return;
    }
    up(saveEdit(form, today));
    discardParked(mode);
    if (!fixing) setFormRaw(emptyForm(mode, ser));
    props.onDone?.(rec.id);
  };
  const clearAll = () => {
    discardParked(mode);
    setFormRaw(emptyForm(mode, ser));
    setMsg('');
  };

  const head = mode === 'supplier' ? T.headSupplier : mode === 'quote' ? T.headQuote : T.headSale;
  const saveLabel = fixing ? T.saveFix : mode === 'quote' ? T.saveQuote : T.saveNew;
  const custDisc = num(party?.disc);
  const showDown = mode !== 'quote' && !form.cash;

  return (
    <div
      class={'fa-card fa-ied fa-ied-' + mode}
      ref={root}
      onKeyDown={(e) => root.current && onEnter(e, root.current, appendLine)}
    >
      {typeNames}
      <div class="fa-ied-top">
        <h3 class="fa-ied-head">
          {head}{' '}
          {number !== null ? (
            <b class="fa-ied-no" dir="ltr">
              {number}
            </b>
          ) : (
            <input
              type="text"
              class="fa-in fa-supno"
              dir="auto"
              aria-label={T.headSupplier}
              placeholder={T.supNoPh}
              value={form.supNo}
              onInput={(e) => {
                const v = e.currentTarget.value;
                setForm((f) => ({ ...f, supNo: v }));
              }}
            />
          )}
        </h3>
        {mode !== 'quote' && (
          <label class="fa-chk">
            <input
              type="checkbox"
              checked={form.cash}
              onChange={(e) => {
                const v = e.currentTarget.checked;
                setForm((f) => ({ ...f, cash: v }));
              }}
            />{' '}
            {mode === 'supplier' ? T.cashBuy : T.cashSale}
          </label>
        )}
      </div>

      <PartyBox
        doc={doc}
        kind={kind}
        partyId={form.partyId}
        party={party}
        name={form.partyName}
        codeText={form.codeText}
        onCode={onCode}
        onName={onName}
        onPick={onPick}
        onAdd={onAdd}
        onPhone={(ph) => party && up(setPhoneEdit(kind, party.id, ph))}
      />

      <div class="fa-lines">
        <div class="fa-lhead" aria-hidden="true">
          {T.cols.map((c) => (
            <span key={c}>{c}</span>
          ))}
          <span />
        </div>
        {form.lines.map((l, i) => (
          <LineRow
            key={i}
            row={i}
            line={l}
            types={types}
            was={owner ? changedPrice(l, types, mode, tier) : null}
            mayPrice={canPrice}
            mayDisc={canDisc}
            canRemove={form.lines.length > 1}
            onCode={onLineCode}
            onName={onLineName}
            onField={onLineField}
            onRemove={onRemove}
          />
        ))}
        <button type="button" class="fa-link fa-addline" onClick={appendLine}>
          {T.addLine}
        </button>
      </div>

      {unknown.length > 0 && (
        <ul class="fa-unknown">
          {unknown.map((u) => (
            <li key={u.name} class="fa-red">
              <b>{u.name}</b> {T.unknown}{' '}
              <button type="button" class="fa-link" onClick={() => up(addTypeEdit(form, u.name))}>
                {T.addType}
              </button>
            </li>
          ))}
        </ul>
      )}

      <div class="fa-tots">
        <div class="fa-tots-in">
          <Box
            label={T.disc}
            cls="fa-fdisc"
            hint={
              mode !== 'supplier' && custDisc > 0 && party?.dtype !== 'month'
                ? T.custDisc + custDisc + '%'
                : undefined
            }
            num
            ph="0"
            value={form.disc}
            readOnly={!canDisc}
            title={canDisc ? undefined : T.noDisc}
            onText={(t) => setForm((f) => ({ ...f, disc: t }))}
          />
          <Box
            label={T.transport}
            num
            ph="0"
            value={form.transport}
            onText={(t) => setForm((f) => ({ ...f, transport: t }))}
          />
          {showDown && (
            <Box
              label={T.down}
              num
              ph="0"
              value={form.down}
              onText={(t) => setForm((f) => ({ ...f, down: t }))}
            />
          )}
          <label class="fa-chk">
            <input
              type="checkbox"
              checked={form.vat}
              onChange={(e) => {
                const v = e.currentTarget.checked;
                setForm((f) => ({ ...f, vat: v }));
              }}
            />
            {T.vat}
          </label>
          <Box
            label={T.note}
            cls="fa-fnote"
            value={form.note}
            onText={(t) => setForm((f) => ({ ...f, note: t }))}
          />
        </div>
        {paid > 0 && (
          <PayPicker
            value={form.pay}
            whos={whosOf(doc)}
            onChange={(p) => setForm((f) => ({ ...f, pay: p }))}
          />
        )}
      </div>

      {mode === 'sale' && PROFIT_BOX.box && (
        <PROFIT_BOX.box doc={doc} inv={formInvoice(form, types, tpl)} role={role} user={user} />
      )}

      <Summary mode={mode} vol={totals.vol} total={totals.total} prev={prev} paid={paid} account={account} />

      {warn && (
        <div class="lim-warn">{T.limWarn(fmtNum(warn.account), fmtNum(warn.limit), fmtNum(warn.excess))}</div>
      )}
      {msg && <div class="fa-red">{msg}</div>}

      <div class="fa-ied-btns">
        <button type="button" class="fa-btn fa-save" disabled={blocked} onClick={save}>
          {saveLabel}
        </button>
        {fixing ? (
          <button type="button" class="fa-btn fa-ghost" onClick={() => props.onDone?.(null)}>
            {T.cancelFix}
          </button>
        ) : (
          <button type="button" class="fa-btn fa-ghost" onClick={clearAll}>
            {T.clearAll}
          </button>
        )}
      </div>
    </div>
  );
}

function Summary(p: { mode: Mode; vol: number; total: number; prev: number; paid: number; account: number }) {
  const quote = p.mode === 'quote';
  const cell = (cls: string, label: string, value: number, unit = '') => (
    <div class={'fa-sum-c ' + cls}>
      <span>{label}</span>
      <b>
        <bdi dir="ltr">{fmtNum(value)}</bdi>
        {unit}
      </b>
    </div>
  );
  return (
    <div class="fa-sum">
      {cell('fa-sum-vol', T.sumVol, p.vol, T.m3)}
      {cell('fa-sum-total', quote ? T.sumValueQuote : T.sumValue, p.total)}
      {!quote && cell('fa-sum-prev', T.sumPrev, p.prev)}
      {!quote && cell('fa-sum-down', T.sumDown, p.paid)}
      {cell('fa-sum-acc', quote ? T.sumAccountQuote : T.sumAccount, p.account, T.cur)}
    </div>
  );
}
