// The customer price sheet of a delivery-note factory, at the top of the customer's card: one price
// box per item type, "✕" for a type nothing was ever sold, bought or returned of, "+ إضافة صنف", the
// opening balance and "حفظ الأسعار". Typed boxes stay typed until saved; saving writes only the boxes
// that were changed, onto the customer as he is then (core/custPrices).
import { useState } from 'preact/hooks';
import type { Rec } from '../../core/doc';
import {
  addSheetType,
  blankBoxPrice,
  deleteUnusedType,
  newTypeFault,
  savePriceSheet,
  storedPrice,
  usedTypeNames,
} from '../../core/custPrices';
import { mayChangePrices } from '../../core/guard';
import { RETAIL, TIER_NAMES, typesOf, type ItemType } from '../../core/items';
import { fmtNum } from '../../core/money';
import { num, str } from '../../core/read';
import { ConfirmButton } from '../common/ConfirmButton';
import { keepText } from '../common/NumBox';
import type { SectionProps } from '../sections';
import { CPT } from './priceTexts';

/** A price as a box shows it: plain digits, nothing for none. */
const priceText = (p: number | null) => (p === null ? '' : String(p));

function placeholder(customer: Rec, type: ItemType): string {
  const { tier, price } = blankBoxPrice(customer, type);
  if (!(price > 0)) return CPT.pricePh;
  return (tier === RETAIL ? CPT.general : TIER_NAMES[tier] + ' ') + fmtNum(price);
}

export function PriceSheet({ party, props }: { party: Rec; props: SectionProps }) {
  const { doc, up } = props;
  const priced = mayChangePrices(doc, props.role, props.user);
  const [typed, setTyped] = useState<Record<number, string>>({});
  const [opening, setOpening] = useState<string | null>(null);
  const [newName, setNewName] = useState('');
  const [msg, setMsg] = useState('');
  const name = str(party.name);
  const types = typesOf(doc);
  const used = usedTypeNames(doc);
  const fault = newTypeFault(doc, newName);

  const type = (id: number, text: string) => {
    setTyped((t) => ({ ...t, [id]: text }));
    setMsg('');
  };
  const save = () => {
    up(savePriceSheet(party.id, { prices: typed, opening }));
    setTyped({});
    setOpening(null);
    setMsg(CPT.saved + name);
  };
  const add = () => {
    if (fault) return;
    up(addSheetType(newName));
    setNewName('');
    setMsg('');
  };
  const openingShown = opening ?? (num(party.opening) ? String(num(party.opening)) : '');

  return (
    <div class="fa-pane cp-sheet">
      <h4 class="cp-title">{CPT.title + name}</h4>
      <div class="fa-hint">{CPT.note}</div>
      <div class="cp-grid">
        {types.map((t) => (
          <div key={t.id} class={'cp-box' + (t.id in typed ? ' cp-typed' : '')}>
            <div class="cp-name">
              <span>{str(t.name) + (t.kilo ? CPT.kilo : '')}</span>
              {!used.has(str(t.name).trim()) && (
                <ConfirmButton
                  label="✕"
                  ask={CPT.sure}
                  title={CPT.delType}
                  class="fa-link cp-del"
                  onConfirm={() => up(deleteUnusedType(t.id))}
                />
              )}
            </div>
            <input
              type="text"
              dir="ltr"
              inputMode="decimal"
              class="fa-in fa-num"
              aria-label={str(t.name)}
              placeholder={placeholder(party, t)}
              readOnly={!priced}
              title={priced ? undefined : CPT.noPrice}
              value={t.id in typed ? typed[t.id] : priceText(storedPrice(party, t.id))}
              onInput={(e) => {
                const el = e.currentTarget;
                const v = keepText(el.value, 'dec');
                if (v !== el.value) el.value = v;
                type(t.id, v);
              }}
            />
          </div>
        ))}
      </div>
      <div class="fa-prow-in cp-add">
        <input
          class="fa-in"
          placeholder={CPT.otherType}
          aria-label={CPT.otherType}
          value={newName}
          onInput={(e) => {
            setNewName(e.currentTarget.value);
            setMsg('');
          }}
          onKeyDown={(e) => e.key === 'Enter' && add()}
        />
        <button type="button" class="fa-btn fa-ghost" disabled={fault !== ''} onClick={add}>
          {CPT.addType}
        </button>
        {fault === 'taken' && <span class="fa-red">{CPT.taken}</span>}
      </div>
      <label class="fa-fld cp-open">
        <span>{CPT.opening}</span>
        <input
          type="text"
          dir="ltr"
          inputMode="decimal"
          class="fa-in fa-num fa-amount"
          placeholder="0"
          aria-label={CPT.opening}
          value={openingShown}
          onInput={(e) => {
            const el = e.currentTarget;
            const v = keepText(el.value, 'dec');
            if (v !== el.value) el.value = v;
            setOpening(v);
            setMsg('');
          }}
        />
      </label>
      <div class="fa-prow-in">
        <button type="button" class="fa-btn fa-primary cp-save" onClick={save}>
          {CPT.save}
        </button>
        {msg && <span class="fa-green cp-saved">{msg}</span>}
      </div>
    </div>
  );
}
