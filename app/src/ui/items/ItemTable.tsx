// The item table of the price list: one row per item type, every cell saved at once, and the row
// that adds a type.
import { useState } from 'preact/hooks';
import type { Edit } from '../../core/doc';
import {
  RETAIL,
  TIER_NAMES,
  TIER_ORDER,
  UNITS,
  addType,
  deleteType,
  displayCode,
  nextCode,
  setTierPrice,
  setTypeBuy,
  setTypeCat,
  setTypeCode,
  setTypeName,
  setTypeUnit,
  sortTypes,
  tierCell,
  toggleKilo,
  type Category,
  type ItemType,
} from '../../core/items';
import { fmtNum } from '../../core/money';
import { NumBox } from '../common/NumBox';
import { TEXT } from './texts';
import { useArm } from './useArm';

interface TableProps {
  types: ItemType[];
  cats: Category[];
  up: (e: Edit) => void;
  /** the user may change prices */
  prices: boolean;
  zilaf: boolean;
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
          {u}
        </option>
      ))}
    </select>
  );
}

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
            {TIER_NAMES[t]}
          </th>
        ))}
      </tr>
    </thead>
  );
}

function Row(
  props: TableProps & { t: ItemType; armed: boolean; onDelete: () => void; hold: (on: boolean) => void },
) {
  const { t, up, prices, zilaf } = props;
  const lock = prices ? undefined : TEXT.noPriceRight;
  const retail = tierCell(t, RETAIL);
  return (
    <tr data-id={t.id}>
      <td class="c-del">
        <button
          type="button"
          class={'it-rowdel' + (props.armed ? ' sure' : '')}
          title={TEXT.deleteType}
          onClick={props.onDelete}
        >
          {props.armed ? TEXT.armed : TEXT.deleteMark}
        </button>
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
          <input
            type="text"
            class="it-name"
            value={t.name}
            onInput={(e) => up(setTypeName(t.id, e.currentTarget.value))}
          />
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
  const blocked = !name.trim() || (!zilaf && prices && !priced);
  const lock = prices ? undefined : TEXT.noPriceRight;
  const add = () => {
    if (blocked) return;
    props.up(addType({ name, cat: chosen, unit: unit || undefined, buy: buy ?? 0, prices: cells }));
    setName('');
    setCat(undefined);
    setUnit('');
    setBuy(null);
    setCells({});
    setGen((g) => g + 1);
  };
  return (
    <tr class="fa-itnew" key={gen}>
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
          onKeyDown={(e) => e.key === 'Enter' && add()}
        />
      </td>
      <td class="c-cat">
        <CatSelect cats={cats} value={chosen} onChange={(id) => setCat(id ?? undefined)} />
      </td>
      <td class="c-unit">
        <UnitSelect value={unit} onChange={setUnit} />
      </td>
      <td class="c-buy">
        <NumBox value={buy} nullable keep="dec" readOnly={!prices} title={lock} onValue={setBuy} />
      </td>
      {TIER_ORDER.map((tier) => (
        <td key={tier} class={'c-tier' + (tier === RETAIL ? ' c-retail' : '')}>
          <NumBox
            value={cells[tier] ?? null}
            nullable
            keep="dec"
            readOnly={!prices}
            title={lock}
            placeholder={TIER_NAMES[tier]}
            onValue={(n) => setCells((c) => ({ ...c, [tier]: n }))}
          />
        </td>
      ))}
    </tr>
  );
}

export function ItemTable(props: TableProps) {
  const [armed, press] = useArm();
  // While a code is being typed the rows keep their order, so the row does not jump under the caret.
  const [held, setHeld] = useState<number[] | null>(null);
  const sorted = sortTypes(props.types);
  let rows = sorted;
  if (held) {
    const byId = new Map(props.types.map((t) => [t.id, t]));
    const kept = held.flatMap((id) => byId.get(id) ?? []);
    rows = [...kept, ...sorted.filter((t) => !held.includes(t.id))];
  }
  return (
    <table class="fa-itt">
      <Head />
      <tbody>
        {rows.map((t) => (
          <Row
            key={t.id}
            {...props}
            t={t}
            armed={armed === 'type' + t.id}
            onDelete={() => press('type' + t.id, () => props.up(deleteType(t.id)))}
            hold={(on) => setHeld(on ? sorted.map((x) => x.id) : null)}
          />
        ))}
        <AddRow {...props} />
      </tbody>
    </table>
  );
}
