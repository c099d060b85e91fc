// The return screens: "مرتجع عميل" in the customers section and "مرتجع مورد" in the suppliers
// section. The form (party, date, rows, note, total), the availability check and the save in one
// edit come from core/returns; under the form the earlier returns of the kind with a two-step delete.
//
// A row of a volume or width item offers the party's lines of that item (newest first): picking one
// fills the pieces' measures and what was paid for one piece; measures may also be typed.
import { memo } from 'preact/compat';
import { useMemo, useState } from 'preact/hooks';
import { localDay } from '../../core/dates';
import { coll, type Doc, type Rec } from '../../core/doc';
import { pickParties } from '../../core/parties';
import { mayChangePrices } from '../../core/guard';
import { categoriesOf, typesOf, type ItemType } from '../../core/items';
import { fmtNum, LRI, PDI } from '../../core/money';
import { num, str } from '../../core/read';
import {
  checkAvailable,
  defaultPrice,
  deleteReturn,
  EMPTY_ROW,
  measureKind,
  pickType,
  RET_TEXT,
  returnList,
  returnTotal,
  saveReturn,
  soldLines,
  takeLine,
  typeCode,
  validItems,
  type RetKind,
  type RetRow,
  type SoldLine,
} from '../../core/returns';
import { formDocHtml, formDocLabel, lineTotalText } from '../../core/formDoc';
import { formBrand, markFormDoc, readLang } from '../../print/formDoc';
import { keepText } from '../common/NumBox';
import { FormPrintButton } from '../print/FormPrintButton';
import { useConfirm } from '../common/useConfirm';
import type { SectionProps } from '../sections';
import { RT } from './returnTexts';
import './returns.css';

const collator = new Intl.Collator('ar');
const sortedTypes = new WeakMap<ItemType[], ItemType[]>();

/** The item types by name, kept per list. */
function typesByName(list: ItemType[]): ItemType[] {
  let out = sortedTypes.get(list);
  if (!out) {
    out = list
      .filter((t) => t && typeof t === 'object')
      .sort((a, b) => collator.compare(str(a.name), str(b.name)));
    sortedTypes.set(list, out);
  }
  return out;
}

/** The item select's options, redrawn only when the types change (not at each keystroke of the form). */
const TypeOptions = memo(
  function TypeOptions({ types }: { types: ItemType[] }) {
    return (
      <>
        {types.map((t) => (
          <option key={t.id} value={str(t.name)}>
            {str(t.name)}
          </option>
        ))}
      </>
    );
  },
  (a, b) => a.types === b.types,
);

/**
 * The party box: typing offers up to eight non-archived parties whose name or phone holds the text
 * (or, for customers, whose code it is); a press chooses one. A select of every party took about a
 * second to draw and to change on a factory with 1,500 customers.
 */
function PartyPick(props: {
  doc: Doc;
  kind: RetKind;
  pid: number | null;
  choose: (id: number | null) => void;
}) {
  const { doc, kind, pid } = props;
  const [query, setQuery] = useState('');
  const pk = kind === 'c' ? 'customers' : 'suppliers';
  const party = pid === null ? undefined : coll(doc, pk).find((p) => p && p.id === pid);
  const picks = party
    ? []
    : pickParties(doc, pk, query, 40)
        .filter((p) => !p.arch)
        .slice(0, 8);
  return (
    <div class="fa-st-pick fa-ret-pick">
      <input
        class="fa-in fa-ret-party"
        placeholder={RT.pickParty[kind]}
        autoComplete="off"
        value={party ? str(party.name) : query}
        onInput={(e) => {
          setQuery(e.currentTarget.value);
          if (party) props.choose(null);
        }}
      />
      {picks.length > 0 && (
        <div class="fa-sug" role="listbox">
          {picks.map((p) => (
            <button
              type="button"
              key={p.id}
              class="fa-sugi"
              onClick={() => {
                setQuery('');
                props.choose(p.id);
              }}
            >
              {str(p.name)}
            </button>
          ))}
        </div>
      )}
    </div>
  );
}

/** Earlier returns shown at first, and added by each "عرض المزيد". */
const LIST_STEP = 50;

export function ReturnsTab(props: SectionProps & { kind: RetKind }) {
  const { doc, up, kind } = props;
  const [pid, setPid] = useState<number | null>(null);
  const [date, setDate] = useState(() => localDay(new Date()));
  const [rows, setRows] = useState<RetRow[]>([EMPTY_ROW]);
  const [note, setNote] = useState('');
  const [msg, setMsg] = useState('');

  const types = typesOf(doc);
  const cats = categoriesOf(doc);
  const priced = mayChangePrices(doc, props.role, props.user);
  const byName = typesByName(types);
  const items = validItems(rows);
  const total = returnTotal(items);
  const canSave = pid !== null && items.length > 0 && total > 0;

  const setRow = (i: number, row: RetRow) => setRows((rs) => rs.map((r, j) => (j === i ? row : r)));
  const typeOf = (name: string): ItemType | undefined => types.find((t) => t.name === name);

  /** the printed form: what the form holds now, the kind from the form itself */
  const printed = () => {
    const lang = readLang();
    const pk = kind === 'c' ? 'customers' : 'suppliers';
    const party = pid === null ? undefined : coll(doc, pk).find((p) => p && p.id === pid);
    return formDocHtml(
      {
        kind: kind === 'c' ? 'retC' : 'retS',
        party: party ? str(party.name) : '',
        date,
        lines: rows
          .filter((r) => r.name && (num(r.qty) || num(r.price)))
          .map((r) => [r.name, r.qty, r.price, lineTotalText(num(r.qty), num(r.price))]),
        note,
        totals: [[formDocLabel('retTotal', lang), fmtNum(total) + (lang === 'en' ? ' EGP' : RT.currency)]],
      },
      formBrand(doc.brand),
      lang,
    );
  };

  const save = () => {
    if (!canSave || pid === null) return;
    const refusal = checkAvailable(doc, kind, pid, items);
    if (refusal) return setMsg(refusal);
    up(saveReturn({ kind, pid, date, items, note }));
    setRows([EMPTY_ROW]);
    setNote('');
    setPid(null);
    setMsg(kind === 'c' ? RET_TEXT.savedC : RET_TEXT.savedS);
  };

  return (
    <div class="fa-rets" data-kind={kind}>
      <div
        class="fa-card fa-retform"
        ref={(el) => {
          if (el) markFormDoc(el, printed);
        }}
      >
        <h3>{RT.head[kind]}</h3>
        <div class="fa-ret-top">
          <PartyPick
            doc={doc}
            kind={kind}
            pid={pid}
            choose={(id) => {
              setPid(id);
              setMsg('');
            }}
          />
          <input
            type="date"
            class="fa-in fa-ret-date"
            value={date}
            onInput={(e) => setDate(e.currentTarget.value)}
          />
        </div>
        {rows.map((row, i) => (
          <RowEditor
            key={i}
            i={i}
            row={row}
            kind={kind}
            pid={pid}
            props={props}
            types={byName}
            type={typeOf(row.name)}
            priced={priced}
            canRemove={rows.length > 1}
            set={(r) => setRow(i, r)}
            remove={() => setRows((rs) => rs.filter((_, j) => j !== i))}
            pick={(t) => setRow(i, pickType(row, t, cats, kind))}
            code={(text) => setRow(i, typeCode(row, text, types, cats, kind))}
          />
        ))}
        <button
          type="button"
          class="fa-btn fa-ghost fa-ret-add"
          onClick={() => setRows((rs) => [...rs, EMPTY_ROW])}
        >
          {RT.addRow}
        </button>
        <input
          class="fa-in fa-ret-note"
          placeholder={RT.note}
          value={note}
          onInput={(e) => setNote(e.currentTarget.value)}
        />
        <div class="fa-ret-total">
          {RT.total} <b>{fmtNum(total) + RT.currency}</b>
        </div>
        <div class="fa-dim fa-ret-hint">{RT.hint[kind]}</div>
        <div class="fa-ret-btns">
          <button type="button" class="fa-btn fa-primary fa-ret-save" disabled={!canSave} onClick={save}>
            {RT.save}
          </button>
          <FormPrintButton build={printed} />
        </div>
        {msg && <div class={'fa-ret-msg ' + (msg.startsWith('✓') ? 'fa-green' : 'fa-red')}>{msg}</div>}
      </div>
      <Earlier {...props} kind={kind} />
    </div>
  );
}

interface RowProps {
  i: number;
  row: RetRow;
  kind: RetKind;
  pid: number | null;
  props: SectionProps;
  types: ItemType[];
  type: ItemType | undefined;
  priced: boolean;
  canRemove: boolean;
  set: (r: RetRow) => void;
  remove: () => void;
  pick: (t: ItemType | undefined) => void;
  code: (text: string) => void;
}

/** A left-to-right run inside Arabic text: dates, sizes and products keep their order. */
const ltr = (t: string) => LRI + t + PDI;

function lineLabel(l: SoldLine): string {
  const size = l.m ? String(l.w) : [l.w, l.l, l.h].join('×');
  const no = l.no ? ' · ' + RT.lineNo + ltr(l.no) : '';
  return ltr(l.date) + no + ' · ' + ltr(size) + ' · ' + ltr(fmtNum(l.qty) + ' × ' + fmtNum(l.price));
}

function RowEditor(p: RowProps) {
  const { row, kind, type } = p;
  const mk = measureKind(type, categoriesOf(p.props.doc));
  const measured = mk.kind !== 'unit' && !!row.name;
  const lines = useMemo(
    () => (measured && p.pid !== null ? soldLines(p.props.doc, kind, p.pid, row.name) : []),
    [measured, p.pid, p.props.doc, kind, row.name],
  );
  /** a typed measure: the piece's price follows it, and the row no longer follows a picked line */
  const measure = (field: 'w' | 'l' | 'h', text: string) => {
    const next = { ...row, [field]: keepText(text, 'dec'), from: '' };
    const price = defaultPrice(type, kind, next);
    p.set(price ? { ...next, price } : next);
  };
  return (
    <div class="fa-ret-row" data-row={p.i}>
      <input
        class="fa-in fa-ret-code"
        dir="ltr"
        placeholder={RT.code}
        value={row.code}
        onInput={(e) => p.code(e.currentTarget.value)}
      />
      <select
        class="fa-in fa-ret-item"
        value={row.name}
        onChange={(e) => p.pick(p.types.find((t) => t.name === e.currentTarget.value))}
      >
        <option value="">{RT.item}</option>
        <TypeOptions types={p.types} />
      </select>
      <input
        class="fa-in fa-ret-qty"
        dir="ltr"
        inputMode="decimal"
        placeholder={RT.qty}
        value={row.qty}
        onInput={(e) => p.set({ ...row, qty: keepText(e.currentTarget.value, 'dec') })}
      />
      <input
        class="fa-in fa-ret-price"
        dir="ltr"
        inputMode="decimal"
        placeholder={RT.price}
        readOnly={!p.priced}
        value={row.price}
        onInput={(e) => p.set({ ...row, price: keepText(e.currentTarget.value, 'dec') })}
      />
      {p.canRemove && (
        <button type="button" class="fa-btn fa-ghost fa-ret-rm" onClick={p.remove}>
          {RT.remove}
        </button>
      )}
      {measured && (
        <div class="fa-ret-measure">
          {lines.length > 0 && (
            <select
              class="fa-in fa-ret-line"
              value={row.from}
              onChange={(e) => {
                const l = lines.find((x) => x.key === e.currentTarget.value);
                p.set(l ? takeLine(row, l) : { ...row, from: '' });
              }}
            >
              <option value="">{RT.fromLine[kind]}</option>
              {lines.map((l) => (
                <option key={l.key} value={l.key}>
                  {lineLabel(l)}
                </option>
              ))}
            </select>
          )}
          <input
            class="fa-in fa-ret-w"
            dir="ltr"
            inputMode="decimal"
            placeholder={RT.w}
            aria-label={RT.w}
            value={row.w}
            onInput={(e) => measure('w', e.currentTarget.value)}
          />
          {mk.kind === 'vol' && (
            <>
              <input
                class="fa-in fa-ret-l"
                dir="ltr"
                inputMode="decimal"
                placeholder={RT.l}
                aria-label={RT.l}
                value={row.l}
                onInput={(e) => measure('l', e.currentTarget.value)}
              />
              <input
                class="fa-in fa-ret-h"
                dir="ltr"
                inputMode="decimal"
                placeholder={RT.h}
                aria-label={RT.h}
                value={row.h}
                onInput={(e) => measure('h', e.currentTarget.value)}
              />
            </>
          )}
        </div>
      )}
    </div>
  );
}

function itemLine(it: Rec): string {
  const q = num(it.qty);
  const pr = num(it.price);
  const size =
    num(it.w) > 0 ? ' (' + ltr(it.m ? str(it.w) : [it.w, it.l, it.h].map(str).join('×')) + ')' : '';
  return str(it.name) + size + ': ' + fmtNum(q) + ' × ' + fmtNum(pr) + ' = ' + fmtNum(q * pr);
}

function Earlier(props: SectionProps & { kind: RetKind }) {
  const { doc, up, kind } = props;
  const [limit, setLimit] = useState(LIST_STEP);
  const c = useConfirm();
  const list = useMemo(() => returnList(doc, kind), [doc.rets, kind]);
  const names = useMemo(() => {
    const m = new Map<number, string>();
    for (const p of coll(doc, kind === 'c' ? 'customers' : 'suppliers'))
      if (p) m.set(Number(p.id), str(p.name));
    return m;
  }, [doc, kind]);
  const shown = list.slice(0, limit);
  return (
    <div class="fa-card fa-ret-list">
      <h3>{RT.earlier}</h3>
      {list.length === 0 && <div class="fa-dim">{RT.none}</div>}
      {shown.map((r) => {
        const key = 'ret' + r.id;
        const items = Array.isArray(r.items)
          ? (r.items as Rec[]).filter((x) => x && typeof x === 'object')
          : [];
        return (
          <div key={r.id} class="fa-ret-item-card" data-ret={String(r.id)}>
            <div class="fa-ret-ih">
              <span>
                {RT.retNo + str(r.no) + ' · ' + (names.get(Number(r.pid)) ?? '') + ' · '}
                <span dir="ltr">{str(r.date)}</span>
              </span>
              <b class="fa-money">{fmtNum(num(r.amount))}</b>
              <button
                type="button"
                class={'fa-btn fa-ghost fa-small fa-ret-del' + (c.armed === key ? ' fa-ask' : '')}
                onClick={() => c.press(key, () => up(deleteReturn(Number(r.id))))}
              >
                {c.armed === key ? RT.delAsk : RT.del}
              </button>
            </div>
            {items.map((it, i) => (
              <small key={i} class="fa-dim fa-ret-line-text">
                {itemLine(it)}
              </small>
            ))}
            {str(r.note).trim() && <small class="fa-ret-note-text">{str(r.note)}</small>}
          </div>
        );
      })}
      {list.length > shown.length && (
        <div class="fa-ret-more">
          <span class="fa-dim">{RT.shownOf(shown.length, list.length)}</span>
          <button type="button" class="fa-btn fa-ghost" onClick={() => setLimit((n) => n + LIST_STEP)}>
            {RT.more}
          </button>
        </div>
      )}
    </div>
  );
}

export function CustomerReturns(props: SectionProps) {
  return <ReturnsTab {...props} kind="c" />;
}

export function SupplierReturns(props: SectionProps) {
  return <ReturnsTab {...props} kind="s" />;
}
