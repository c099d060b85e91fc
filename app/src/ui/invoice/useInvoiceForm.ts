// The invoice editor's form: its text, what the document makes of it (party, totals, account,
// number, what blocks the save) and every change to it. Each change of the form parks it; the
// cursor moves that follow a change are here too, since they wait for the change to be drawn.
import { useCallback, useEffect, useRef, useState } from 'preact/hooks';
import type { Doc } from '../../core/doc';
import { coll, takeId } from '../../core/doc';
import {
  emptyForm,
  emptyLine,
  formFaults,
  formFromRecord,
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
import { creditWarning, invoiceNo, NOTE_BASE, prevBalance, quoteNo } from '../../core/editorAccount';
import { setPermanentPrice } from '../../core/custPrices';
import { chooseNoteType, emptyNoteLine, noteSaveEdit, resolveNote, typeNotePrice } from '../../core/delivery';
import { ZILAF } from '../../core/invoice';
import { addPartyEdit, assemble, saveEdit, type Blocker } from '../../core/editorSave';
import { categoriesOf, typesOf } from '../../core/items';
import { codeBoxPick, type PartyKind } from '../../core/parties';
import { localDay } from '../../core/dates';
import { num } from '../../core/read';
import { permFlags } from '../../core/shell';
import type { SectionProps } from '../sections';
import { discardParked, getParked, park } from './parked';
import { T } from './texts';

export interface InvoiceFormProps extends SectionProps {
  mode: Mode;
  ser?: Series;
  /** the id of the invoice or quote to correct */
  editId?: number | null;
  onDone?: (id: number | null) => void;
  /** a delivery note (a "zilaf" factory's invoice): lines by type, width or kilogram, customer prices */
  note?: boolean;
}

/** The boxes of a line that take their text as it is typed. */
export type LineField = 'qty' | 'w' | 'l' | 'h' | 'price' | 'disc';

export const collKey = (mode: Mode) =>
  mode === 'quote' ? 'quotes' : mode === 'supplier' ? 'purchases' : 'invoices';

/** An empty form: a delivery note, or the mode's own. */
function blankForm(mode: Mode, ser: Series, note: boolean): EditorForm {
  return note ? { ...emptyForm('sale', ser), tpl: ZILAF, lines: [emptyNoteLine()] } : emptyForm(mode, ser);
}

function startForm(doc: Doc, mode: Mode, ser: Series, editId: number | null, note: boolean): EditorForm {
  if (editId !== null && mode !== 'supplier') {
    const rec = coll(doc, collKey(mode)).find((r) => r.id === editId);
    if (rec) {
      const f = formFromRecord(rec, mode, coll(doc, 'customers'));
      return note ? { ...f, tpl: ZILAF } : f;
    }
    // the record is gone: an empty correction that cannot be saved, never a new record in disguise
    return { ...blankForm(mode, '', note), editId };
  }
  // a delivery note keeps no parked entry
  if (note) return blankForm(mode, ser, true);
  const parked = getParked(mode);
  if (parked && (parked.partyId === null || formParty(doc, parked)))
    return { ...parked, ser: mode === 'sale' ? ser : '' };
  return emptyForm(mode, ser);
}

export function useInvoiceForm(props: InvoiceFormProps) {
  const { doc, up, role, user, mode } = props;
  const ser: Series = props.ser ?? '';
  const editId = props.editId ?? null;
  const note = props.note === true;
  const [form, setFormRaw] = useState<EditorForm>(() => startForm(doc, mode, ser, editId, note));
  const [msg, setMsg] = useState('');
  const root = useRef<HTMLDivElement>(null);
  // the latest document, for callbacks that must not change identity on every document change
  const docRef = useRef(doc);
  docRef.current = doc;

  const setForm = useCallback((fn: (f: EditorForm) => EditorForm) => {
    setFormRaw((f) => {
      const next = fn(f);
      if (next.tpl !== ZILAF) park(next);
      return next;
    });
    setMsg('');
  }, []);

  const kind: PartyKind = mode === 'supplier' ? 'suppliers' : 'customers';
  const types = typesOf(doc);
  const party = formParty(doc, form);
  const tier = mode === 'supplier' ? 3 : tierOf(party);
  const owner = role === 'owner';
  const { prices: canPrice, discounts: canDisc } = permFlags(role, user, doc);
  const fixing = form.editId !== null;
  const orig = fixing ? coll(doc, collKey(mode)).find((r) => r.id === form.editId) : undefined;
  const tpl = orig ? (typeof orig.tpl === 'string' ? orig.tpl : undefined) : form.tpl;
  // what will be saved: a delivery note's lines resolved at the customer's prices
  const shown = note ? resolveNote(doc, form) : form;

  const totals = formTotals(shown, types, tpl);
  const prev = prevBalance(doc, form);
  const paid = payAmount(shown, totals.total);
  const account = totals.total + prev - paid;
  const warn = mode === 'sale' && owner && party ? creditWarning(party, account) : null;
  const unknown = fixing ? [] : unknownNames(shown.lines, types);
  const faults = formFaults(shown);
  // why the save button is disabled, the first reason only; '' when it is not
  const blockedBy: Blocker = !party
    ? 'party'
    : faults.length
      ? 'input'
      : unknown.length
        ? 'names'
        : !(totals.total > 0)
          ? 'total'
          : '';
  const blocked = blockedBy !== '';
  // a down payment above the total is asked about once: the next press with the same figures saves
  const [downAsked, setDownAsked] = useState('');
  const downOver = mode !== 'quote' && !form.cash && paid > totals.total && totals.total > 0;
  const downKey = paid + '/' + totals.total;
  const askDown = downOver && downAsked === downKey;

  const number =
    mode === 'supplier'
      ? null
      : orig
        ? String(orig.no ?? '')
        : String(mode === 'quote' ? quoteNo(doc) : invoiceNo(doc, ser, note ? NOTE_BASE : undefined));

  // ---- party ----
  const choose = useCallback(
    (id: number | null, name: string, codeText = '') => {
      setForm((f) => {
        const d = docRef.current;
        const list = coll(d, f.mode === 'supplier' ? 'suppliers' : 'customers');
        const before = f.partyId === null ? undefined : list.find((p) => p.id === f.partyId);
        const after = id === null ? undefined : list.find((p) => p.id === id);
        let next: EditorForm = { ...f, partyId: id, partyName: name, codeText };
        if (f.mode !== 'supplier' && f.tpl !== ZILAF) {
          // a new party added just now is not in the shown document yet: it has tier 4
          const newTier = id !== null && !after ? 4 : tierOf(after);
          next.lines = repriceLines(f.lines, typesOf(d), tierOf(before), newTier);
        }
        if (id !== null && f.editId === null && f.tpl !== ZILAF) {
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
    (row: number, key: LineField, t: string) => setLine(row, (l) => ({ ...l, [key]: t })),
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
        return { ...f, lines: [...f.lines, f.tpl === ZILAF ? emptyNoteLine() : emptyLine()] };
      }),
    [setForm],
  );
  useEffect(() => {
    if (focusRow.current === null) return;
    // An effect of an earlier render may run before the new line is drawn: keep the wish until it is.
    const box = root.current?.querySelector<HTMLElement>(
      `[data-row="${focusRow.current}"] input, [data-row="${focusRow.current}"] select`,
    );
    if (!box) return;
    box.focus();
    focusRow.current = null;
  });

  // a new record starts with the cursor in the party's code box
  useEffect(() => {
    if (!fixing) root.current?.querySelector<HTMLElement>('.fa-codein')?.focus();
  }, []);

  // ---- the form's own boxes ----
  /** Sets one of the form's own fields (not a line's, not the party's). */
  const setField = <K extends 'supNo' | 'cash' | 'disc' | 'transport' | 'down' | 'vat' | 'note' | 'pay'>(
    key: K,
    value: EditorForm[K],
  ) => setForm((f) => ({ ...f, [key]: value }));

  // ---- save and clear ----
  const save = () => {
    if (downOver && downAsked !== downKey) {
      setDownAsked(downKey);
      return;
    }
    const today = localDay(new Date());
    const { rec } = assemble(doc, shown, today);
    if (!rec) {
      setMsg(T.notSaved);
      return;
    }
    up(note ? noteSaveEdit(form, today) : saveEdit(form, today));
    if (!note) discardParked(mode);
    if (!fixing) setFormRaw(blankForm(mode, ser, note));
    props.onDone?.(rec.id);
  };
  const clearAll = () => {
    if (!note) discardParked(mode);
    setFormRaw(blankForm(mode, ser, note));
    setMsg('');
  };

  // ---- delivery-note lines ----
  const onNoteType = useCallback(
    (row: number, typeId: number) =>
      setLine(row, (l) => {
        const type = typesOf(docRef.current).find((t) => t.id === typeId);
        return type ? chooseNoteType(l, type) : l;
      }),
    [setLine],
  );
  const onNotePrice = useCallback(
    (row: number, t: string) => setLine(row, (l) => typeNotePrice(l, t)),
    [setLine],
  );
  /** "💾": the line's price becomes the customer's own for its type, and the line follows it again. */
  const onKeepPrice = useCallback(
    (row: number, custId: number, typeId: number, price: number) => {
      up(setPermanentPrice(custId, typeId, price));
      setLine(row, (l) => ({ ...l, follow: true }));
    },
    [setLine, up],
  );

  return {
    root,
    form,
    shown,
    note,
    msg,
    kind,
    types,
    party,
    tier,
    owner,
    canPrice,
    canDisc,
    fixing,
    orig,
    tpl,
    totals,
    prev,
    paid,
    account,
    warn,
    unknown,
    blocked,
    blockedBy,
    askDown,
    number,
    onCode,
    onName,
    onPick,
    onAdd,
    onLineCode,
    onLineName,
    onLineField,
    onRemove,
    appendLine,
    setField,
    save,
    clearAll,
    onNoteType,
    onNotePrice,
    onKeepPrice,
  };
}

export type InvoiceForm = ReturnType<typeof useInvoiceForm>;
