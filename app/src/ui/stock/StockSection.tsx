// The stock section "المخزن": stock taking by category. Each row shows the available quantity and a
// count box; a click on a name opens the item's movements under its row. Typing a count redraws
// that row and the save button only: rows are memoised on their own figures. A long list is drawn
// in slices: the first rows at once, the rest a slice per frame, so the section shows at once.
import { shown, useLang } from '../common/lang';
import { memo } from 'preact/compat';
import { useCallback, useEffect, useMemo, useState } from 'preact/hooks';
import { localDay } from '../../core/dates';
import { categoriesOf, type Category, type ItemType } from '../../core/items';
import { LRI, PDI, fmtQty } from '../../core/money';
import { keepText } from '../common/NumBox';
import {
  ALL_TYPES,
  availableAll,
  changedCount,
  countValue,
  filterLabel,
  lastCounts,
  NO_CATEGORY,
  saveCount,
  stockUnit,
  typesOfFilter,
} from '../../core/stock';
import type { SectionProps } from '../sections';
import { MovePanel } from './MovePanel';
import { SK } from './texts';
import './stock.css';

/** Rows drawn at once, and per later slice. */
const SLICE = 60;

interface RowProps {
  type: ItemType;
  avail: number;
  unit: string;
  catName: string;
  typed: string | undefined;
  open: boolean;
  onType: (id: number, text: string) => void;
  onToggle: (id: number) => void;
}

const CountRow = memo(function CountRow({
  type,
  avail,
  unit,
  catName,
  typed,
  open,
  onType,
  onToggle,
}: RowProps) {
  useLang();
  // a negative figure keeps its minus in front inside Arabic text
  const info =
    SK.avail +
    (avail < 0 ? LRI + fmtQty(avail) + PDI : fmtQty(avail)) +
    (unit ? ' ' + shown(unit) : '') +
    (catName || unit ? SK.sep : '') +
    catName;
  return (
    <div class={'sk-row' + (open ? ' open' : '')} data-id={type.id}>
      <button type="button" class="sk-name" onClick={() => onToggle(type.id)}>
        <b>{type.name}</b>
      </button>
      <span class={'sk-avail' + (avail < 0 ? ' neg' : '')}>{info}</span>
      <input
        class="fa-in sk-count"
        dir="ltr"
        inputMode="decimal"
        placeholder={SK.countPh}
        aria-label={SK.countPh + ' ' + type.name}
        value={typed ?? fmtQty(avail)}
        onInput={(e) => {
          const el = e.currentTarget;
          const text = keepText(el.value, 'dec');
          if (text !== el.value) el.value = text;
          onType(type.id, text);
        }}
      />
    </div>
  );
});

function catOf(cats: Category[], t: ItemType): string {
  return t.cat === undefined ? '' : (cats.find((c) => c.id === t.cat)?.name ?? '');
}

export function StockSection({ doc, up }: SectionProps) {
  const [cat, setCat] = useState(ALL_TYPES);
  const [typed, setTyped] = useState<Record<number, string>>({});
  const [msg, setMsg] = useState('');
  const [open, setOpen] = useState<number | null>(null);
  const cats = categoriesOf(doc);
  const avail = availableAll(doc);
  const shown = useMemo(() => typesOfFilter(doc, cat), [doc.types, doc.categories, cat]);
  const changed = changedCount(typed, avail, shown);
  const [upto, setUpto] = useState(SLICE);
  useEffect(() => {
    if (upto >= shown.length) return;
    const timer = window.setTimeout(() => setUpto((u) => u + SLICE), 16);
    return () => window.clearTimeout(timer);
  }, [upto, shown.length]);

  const onType = useCallback((id: number, text: string) => {
    setTyped((t) => ({ ...t, [id]: text }));
    setMsg('');
  }, []);
  const onToggle = useCallback((id: number) => setOpen((o) => (o === id ? null : id)), []);
  const pick = (c: number) => {
    setCat(c);
    setUpto(SLICE);
    setTyped({});
    setMsg('');
  };
  const save = () => {
    const counted = shown.flatMap((t) => {
      const v = countValue(typed[t.id]);
      return v === null ? [] : [{ id: t.id, qty: v }];
    });
    up(saveCount(counted, cat, localDay(new Date())));
    setTyped({});
    setMsg(SK.saved(counted.length));
  };
  const pills: [number, string][] = [
    [ALL_TYPES, SK.all],
    ...cats.map((c): [number, string] => [c.id, c.name]),
    [NO_CATEGORY, SK.noCat],
  ];

  return (
    <div class="fa-stock">
      <div class="fa-card sk-card">
        <h2 class="sk-head">{SK.head}</h2>
        <h3 class="sk-sub">{SK.sub}</h3>
        <div class="sk-pills">
          {pills.map(([c, label]) => (
            <button
              key={c}
              type="button"
              class={'sk-pill' + (c === cat ? ' on' : '')}
              onClick={() => pick(c)}
            >
              {label}
            </button>
          ))}
        </div>
        {shown.length === 0 ? (
          <p class="fa-dim">{SK.none}</p>
        ) : (
          <div class="sk-rows">
            {shown.slice(0, upto).map((t) => (
              <div key={t.id}>
                <CountRow
                  type={t}
                  avail={avail.get(t.id) ?? 0}
                  unit={stockUnit(t, cats)}
                  catName={catOf(cats, t)}
                  typed={typed[t.id]}
                  open={open === t.id}
                  onType={onType}
                  onToggle={onToggle}
                />
                {open === t.id && <MovePanel doc={doc} name={t.name} />}
              </div>
            ))}
          </div>
        )}
        <div class="sk-actions">
          <button type="button" class="fa-btn sk-save" disabled={changed === 0} onClick={save}>
            {SK.save + ' (' + changed + ')'}
          </button>
          {msg && <span class={msg.startsWith('✓') ? 'fa-ok' : 'fa-red'}>{msg}</span>}
        </div>
      </div>
      <div class="fa-card sk-last">
        <h3>{SK.last}</h3>
        {lastCounts(doc).map((c) => (
          <div key={c.id} class="sk-lastrow">
            <span dir="ltr">{c.date}</span>
            {SK.sep + filterLabel(doc, c.cat) + SK.sep}
            <b>{SK.lastRow(c.n)}</b>
          </div>
        ))}
      </div>
    </div>
  );
}
