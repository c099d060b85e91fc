// The item table of the price list: one row per item type, every cell saved at once, and the row
// that adds a type.
import { shown } from '../common/lang';
import { Component } from 'preact';
import { useCallback, useRef, useState } from 'preact/hooks';
import { deleteUnusedType } from '../../core/custPrices';
import type { Edit } from '../../core/doc';
import {
  RETAIL,
  TIER_NAMES,
  TIER_ORDER,
  UNITS,
  addType,
  displayCode,
  nextCode,
  setTierPrice,
  setTypeBuy,
  setTypeCat,
  setTypeCode,
  setTypeName,
  typeNameTaken,
  setTypeUnit,
  sortTypes,
  tierCell,
  toggleKilo,
  type Category,
  type ItemType,
} from '../../core/items';
import { fmtNum } from '../../core/money';
import { NumBox } from '../common/NumBox';
import { BOX_BOUNDS } from '../../core/editor';

/** The most a price box takes: the invoice editor's bound. */
const PRICE_MAX = BOX_BOUNDS.price.max;
import { TEXT } from './texts';
import { useConfirm } from '../common/useConfirm';
import { useRowWindow } from '../common/rowWindow';
import { lang, type Lang } from '../../core/lang';

interface TableProps {
  types: ItemType[];
  cats: Category[];
  up: (e: Edit) => void;
  /** the user may change prices */
  prices: boolean;
  zilaf: boolean;
  /** the trimmed names saved records carry (core/custPrices' usedTypeNames) */
  used: Set<string>;
}

function CatSelect(props: {
  cats: Category[];
  value: number | undefined;
  onChange: (id: number | null) => void;
}) {
  const known = props.cats.some((c) => c.id === props.value);
  return (
    <select
      class="it-sel"
      value={known ? String(props.value) : ''}
      onChange={(e) => {
        const v = e.currentTarget.value;
        props.onChange(v === '' ? null : Number(v));
      }}
    >
      <option value="">{TEXT.none}</option>
      {props.cats.map((c) => (
        <option key={c.id} value={String(c.id)}>
          {c.name}
        </option>
      ))}
    </select>
  );
}

function UnitSelect(props: { value: string | undefined; onChange: (unit: string) => void }) {
  const v = props.value ?? '';
  return (
    <select
      class="it-sel"
      value={(UNITS as readonly string[]).includes(v) ? v : ''}
      onChange={(e) => props.onChange(e.currentTarget.value)}
    >
      <option value="">{TEXT.none}</option>
      {UNITS.map((u) => (
        <option key={u} value={u}>
          {shown(u)}
        </option>
      ))}
    </select>
  );
}

const COLS = ['c-del', 'c-code', 'c-name', 'c-cat', 'c-unit', 'c-buy', ...TIER_ORDER.map(() => 'c-tier')];

function Head() {
  return (
    <thead>
      <tr>
        <th rowSpan={2} class="c-del" />
        <th rowSpan={2} class="c-code">
          {TEXT.colCode}
        </th>
        <th rowSpan={2} class="c-name">
          {TEXT.colName}
        </th>
        <th rowSpan={2} class="c-cat">
          {TEXT.colCat}
        </th>
        <th rowSpan={2} class="c-unit">
          {TEXT.colUnit}
        </th>
        <th rowSpan={2} class="c-buy">
          {TEXT.colBuy}
        </th>
        <th colSpan={5} class="c-sell">
          {TEXT.colSell}
        </th>
      </tr>
      <tr>
        {TIER_ORDER.map((t) => (
          <th key={t} class={'c-tier' + (t === RETAIL ? ' c-retail' : '')}>
            {shown(TIER_NAMES[t])}
          </th>
        ))}
      </tr>
    </thead>
  );
}

interface RowProps {
  t: ItemType;
  /** the interface language: a row draws again when it changes */
  lang: Lang;
  cats: Category[];
  up: (e: Edit) => void;
  prices: boolean;
  zilaf: boolean;
  armed: boolean;
  /** a type that saved records name cannot be deleted: no delete button */
  used: boolean;
  onDelete: (id: number) => void;
  onLeaveDelete: (id: number) => void;
  hold: (on: boolean) => void;
  /** whether another type than `id` bears the name, on the list as it stands */
  nameTaken: (name: string, id: number) => boolean;
}

// Rows render again only when their props change: an edit shares unchanged records, so on a typed
// cell only that row is diffed.
class Row extends Component<RowProps> {
  override shouldComponentUpdate(next: RowProps): boolean {
    const prev = this.props as unknown as Record<string, unknown>;
    return Object.keys(next).some((k) => prev[k] !== (next as unknown as Record<string, unknown>)[k]);
  }
  override render() {
    return <RowView {...this.props} />;
  }
}

function RowView(props: RowProps) {
  const { t, up, prices, zilaf } = props;
  const lock = prices ? undefined : TEXT.noPriceRight;
  const retail = tierCell(t, RETAIL);
  return (
    <tr data-id={t.id}>
      <td class="c-del">
        {!props.used && (
          <button
            type="button"
            class={'it-rowdel' + (props.armed ? ' sure' : '')}
            title={TEXT.deleteType}
            onClick={() => props.onDelete(t.id)}
            onBlur={() => props.onLeaveDelete(t.id)}
          >
            {props.armed ? TEXT.armed : TEXT.deleteMark}
          </button>
        )}
      </td>
      <td class="c-code">
        <NumBox
          value={displayCode(t)}
          keep="int"
          onValue={(n) => up(setTypeCode(t.id, n ?? 0))}
          onFocus={() => props.hold(true)}
          onBlur={() => props.hold(false)}
        />
      </td>
      <td class="c-name">
        {zilaf ? (
          <TypeNameBox type={t} nameTaken={props.nameTaken} up={up} />
        ) : (
          <span class="it-name">{t.name}</span>
        )}
      </td>
      <td class="c-cat">
        <CatSelect cats={props.cats} value={t.cat} onChange={(id) => up(setTypeCat(t.id, id))} />
      </td>
      <td class="c-unit">
        <div class="it-unit">
          <UnitSelect value={t.unit} onChange={(u) => up(setTypeUnit(t.id, u))} />
          {zilaf && (
            <button
              type="button"
              class={'it-kilo' + (t.kilo ? ' k' : '')}
              onClick={() => up(toggleKilo(t.id))}
            >
              {t.kilo ? TEXT.byKilo : TEXT.byWidth}
            </button>
          )}
        </div>
      </td>
      <td class="c-buy">
        <NumBox
          value={typeof t.buy === 'number' && t.buy > 0 ? t.buy : null}
          keep="dec"
          max={PRICE_MAX}
          readOnly={!prices}
          title={lock}
          onValue={(n) => up(setTypeBuy(t.id, n ?? 0))}
        />
      </td>
      {TIER_ORDER.map((tier) => (
        <td key={tier} class={'c-tier' + (tier === RETAIL ? ' c-retail' : '')}>
          <NumBox
            value={tierCell(t, tier)}
            nullable
            keep="dec"
            max={PRICE_MAX}
            readOnly={!prices}
            title={lock}
            placeholder={tier !== RETAIL && retail ? fmtNum(retail) : undefined}
            onValue={(n) => up(setTierPrice(t.id, tier, n))}
          />
        </td>
      ))}
    </tr>
  );
}

/**
 * The name box of a type (the second template renames types in the list). Each keystroke renames
 * the type, unless another type bears the typed name: then the box says so, and leaving it shows
 * the stored name again.
 */
function TypeNameBox(props: {
  type: ItemType;
  nameTaken: (name: string, id: number) => boolean;
  up: (e: Edit) => void;
}) {
  const { type: t } = props;
  const [taken, setTaken] = useState(false);
  return (
    <>
      <input
        type="text"
        class="it-name"
        value={t.name}
        onInput={(e) => {
          const text = e.currentTarget.value;
          const no = props.nameTaken(text, t.id);
          setTaken(no);
          if (!no) props.up(setTypeName(t.id, text));
        }}
        onBlur={(e) => {
          e.currentTarget.value = t.name;
          setTaken(false);
        }}
      />
      {taken && <div class="it-warn it-taken">{TEXT.nameTaken}</div>}
    </>
  );
}

type Prices = Record<number, number | null>;

function AddRow(props: TableProps) {
  const { types, cats, prices, zilaf } = props;
  const [name, setName] = useState('');
  const [cat, setCat] = useState<number | undefined>(undefined);
  const [unit, setUnit] = useState('');
  const [buy, setBuy] = useState<number | null>(null);
  const [cells, setCells] = useState<Prices>({});
  // a new generation remounts the boxes, so that no typed text survives the reset
  const [gen, setGen] = useState(0);
  const chosen = cat !== undefined && cats.some((c) => c.id === cat) ? cat : undefined;
  const priced = TIER_ORDER.some((t) => (cells[t] ?? 0) > 0);
  const taken = typeNameTaken(types, name);
  const blocked = !name.trim() || taken || (!zilaf && prices && !priced);
  const lock = prices ? undefined : TEXT.noPriceRight;
  const add = () => {
    if (blocked) return;
    props.up(addType({ name, cat: chosen, unit: unit || undefined, buy: buy ?? 0, prices: cells }));
    // the category stays for the next type of the same kind
    setName('');
    setUnit('');
    setBuy(null);
    setCells({});
    setGen((g) => g + 1);
  };
  return (
    <tr
      class="fa-itnew"
      key={gen}
      // Enter in any box of the row adds the type
      onKeyDown={(e) => {
        if (e.key !== 'Enter' || e.isComposing || e.target instanceof HTMLButtonElement) return;
        e.preventDefault();
        add();
      }}
    >
      <td class="c-del">
        <button type="button" class="it-add" title={TEXT.addType} disabled={blocked} onClick={add}>
          {TEXT.addMark}
        </button>
      </td>
      <td class="c-code">
        <span class="it-nextcode" dir="ltr">
          {nextCode(types, cats, chosen)}
        </span>
      </td>
      <td class="c-name">
        <input
          type="text"
          class="it-name"
          placeholder={TEXT.newType}
          value={name}
          onInput={(e) => setName(e.currentTarget.value)}
        />
        {taken && <div class="it-warn it-taken">{TEXT.nameTaken}</div>}
      </td>
      <td class="c-cat">
        <CatSelect cats={cats} value={chosen} onChange={(id) => setCat(id ?? undefined)} />
      </td>
      <td class="c-unit">
        <UnitSelect value={unit} onChange={setUnit} />
      </td>
      <td class="c-buy">
        <NumBox
          value={buy}
          nullable
          keep="dec"
          max={PRICE_MAX}
          readOnly={!prices}
          title={lock}
          onValue={setBuy}
        />
      </td>
      {TIER_ORDER.map((tier) => (
        <td key={tier} class={'c-tier' + (tier === RETAIL ? ' c-retail' : '')}>
          <NumBox
            value={cells[tier] ?? null}
            nullable
            keep="dec"
            max={PRICE_MAX}
            readOnly={!prices}
            title={lock}
            placeholder={shown(TIER_NAMES[tier])}
            onValue={(n) => setCells((c) => ({ ...c, [tier]: n }))}
          />
        </td>
      ))}
    </tr>
  );
}

/** Lists longer than 80 rows draw only the rows near the window (plus spacers). */
const WINDOW = { all: 80, buffer: 20, rowH: 35, first: 60 };

export function ItemTable(props: TableProps) {
  const body = useRef<HTMLTableSectionElement>(null);
  const { armed, press, disarm } = useConfirm();
  const upRef = useRef(props.up);
  upRef.current = props.up;
  const onDelete = useCallback(
    (id: number) => press('type' + id, () => upRef.current(deleteUnusedType(id))),
    [press],
  );
  const onLeaveDelete = useCallback((id: number) => disarm('type' + id), [disarm]);
  // While a code is being typed the rows keep their order, so the row does not jump under the caret.
  const [held, setHeld] = useState<number[] | null>(null);
  const sorted = sortTypes(props.types);
  const sortedRef = useRef(sorted);
  sortedRef.current = sorted;
  const hold = useCallback((on: boolean) => setHeld(on ? sortedRef.current.map((x) => x.id) : null), []);
  const nameTaken = useCallback((name: string, id: number) => typeNameTaken(sortedRef.current, name, id), []);
  let rows = sorted;
  if (held) {
    const byId = new Map(props.types.map((t) => [t.id, t]));
    const kept = held.flatMap((id) => byId.get(id) ?? []);
    rows = [...kept, ...sorted.filter((t) => !held.includes(t.id))];
  }
  const win = useRowWindow(rows.length, body, WINDOW);
  const shown = rows.slice(win.from, win.to);
  return (
    <table class={'fa-itt' + (props.zilaf ? ' zilaf' : '')}>
      <colgroup>
        {COLS.map((c, i) => (
          <col key={i} class={c} />
        ))}
      </colgroup>
      <Head />
      <tbody ref={body}>
        {win.from > 0 && <tr class="it-pad" style={{ height: win.from * win.rowH + 'px' }} />}
        {shown.map((t) => (
          <Row
            key={t.id}
            lang={lang()}
            t={t}
            cats={props.cats}
            up={props.up}
            prices={props.prices}
            zilaf={props.zilaf}
            armed={armed === 'type' + t.id}
            used={props.used.has(String(t.name ?? '').trim())}
            onDelete={onDelete}
            onLeaveDelete={onLeaveDelete}
            hold={hold}
            nameTaken={nameTaken}
          />
        ))}
        {win.to < rows.length && (
          <tr class="it-pad" style={{ height: (rows.length - win.to) * win.rowH + 'px' }} />
        )}
        <AddRow {...props} />
      </tbody>
    </table>
  );
}
