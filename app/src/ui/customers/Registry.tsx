// The registry of one kind of party: the add row, the list with current balances (search, paging,
// archived view) and the party card of the open row.
import { shown as inLang } from '../common/lang';
import { useEffect, useState } from 'preact/hooks';
import type { Rec } from '../../core/doc';
import { mayChangePrices } from '../../core/guard';
import { factoryTemplate } from '../../core/invlist';
import { fmtNum } from '../../core/money';
import { num } from '../../core/read';
import {
  addParty,
  deleteParty,
  hasMovements,
  limitState,
  listView,
  PAGE,
  partyCode,
  sameNameParty,
  tierLabel,
  type PartyKind,
} from '../../core/parties';
import {
  balances,
  balancesReady,
  linkedParty,
  moneyRecords,
  netBalance,
  prepareBalances,
} from '../../core/statement';
import { ConfirmButton } from '../common/ConfirmButton';
import { NumBox } from '../common/NumBox';
import type { SectionProps } from '../sections';
import { Amount, Num } from './bits';
import { PartyCard, type QuickEntry } from './PartyCard';
import { PT } from './texts';
import { TierSelect } from './TierSelect';
import './parties.css';

const RED = 0.005;
/**
 * Below this many money records the balances are added up as the list is drawn; from it on the
 * list is drawn first (balances shown as "…") and they are made in idle slices of SLICE_MS, so that
 * a large document's first screen does not wait for them.
 */
const BALANCES_AT_ONCE = 5000;
const SLICE_MS = 8;

/** Enter in an entry form moves to the next empty, writable box after the one typed in. */
export function nextOnEnter(e: KeyboardEvent) {
  if (e.key !== 'Enter' || !(e.target instanceof HTMLInputElement)) return;
  const boxes = [...(e.currentTarget as HTMLElement).querySelectorAll<HTMLInputElement>('input')];
  const next = boxes.slice(boxes.indexOf(e.target) + 1).find((b) => !b.value && !b.readOnly && !b.disabled);
  if (next) {
    e.preventDefault();
    next.focus();
  }
}

function AddRow({ kind, props }: { kind: PartyKind; props: SectionProps }) {
  const [name, setName] = useState('');
  const [phone, setPhone] = useState('');
  const [opening, setOpening] = useState<number | null>(null);
  const [tier, setTier] = useState(4);
  const priced = mayChangePrices(props.doc, props.role, props.user);
  const twin = sameNameParty(props.doc, kind, name);
  const add = () => {
    if (!name.trim()) return;
    props.up(addParty(kind, { name, phone, opening: opening ? String(opening) : '', tier }));
    setName('');
    setPhone('');
    setOpening(null);
    setTier(4);
  };
  return (
    <div class="fa-card fa-padd no-print" onKeyDown={nextOnEnter}>
      <input
        class="fa-in fa-padd-name"
        placeholder={PT.namePh[kind]}
        value={name}
        onInput={(e) => setName(e.currentTarget.value)}
      />
      <input
        class="fa-in fa-padd-phone"
        dir="ltr"
        inputMode="tel"
        placeholder={PT.phone}
        value={phone}
        onInput={(e) => setPhone(e.currentTarget.value)}
      />
      <NumBox
        class="fa-in fa-padd-open"
        placeholder={PT.prevBal}
        value={opening}
        nullable
        onValue={setOpening}
      />
      {kind === 'customers' && <TierSelect value={tier} onChange={setTier} disabled={!priced} />}
      <button type="button" class="fa-btn fa-primary" disabled={!name.trim()} onClick={add}>
        {PT.add}
      </button>
      {twin && <div class="fa-warn fa-padd-twin">{PT.sameName[kind]}</div>}
    </div>
  );
}

/** The delete cross of a row: armed by the first press for 3 seconds, deletes on the second. */
function RowDelete({ onDelete }: { onDelete: () => void }) {
  return <ConfirmButton label={PT.del} ask={PT.armed} class="fa-pdel" onConfirm={onDelete} isolate />;
}

export function Registry({ kind, props }: { kind: PartyKind; props: SectionProps }) {
  const { doc } = props;
  const [archived, setArchived] = useState(false);
  const [query, setQuery] = useState('');
  const [shown, setShown] = useState(PAGE);
  const [openId, setOpenId] = useState<number | null>(null);
  const [quick, setQuick] = useState<QuickEntry>({ amount: null, note: '' });
  const view = listView(doc, kind, { archived, query, shown });
  const [, redraw] = useState(0);
  const ready = moneyRecords(doc, kind) < BALANCES_AT_ONCE || balancesReady(doc, kind);
  useEffect(() => {
    if (ready) return;
    let timer: ReturnType<typeof setTimeout> | undefined;
    const slice = () => {
      const t0 = performance.now();
      if (prepareBalances(doc, kind, () => performance.now() - t0 >= SLICE_MS)) redraw((n) => n + 1);
      else timer = setTimeout(slice, 0);
    };
    timer = setTimeout(slice, 0);
    return () => clearTimeout(timer);
  }, [doc, kind, ready]);
  const bal = ready ? balances(doc, kind) : null;
  const owner = props.role === 'owner';
  const zilaf = kind === 'customers' && factoryTemplate(doc) === 'zilaf';

  // back to the normal view when the last archived party is restored
  useEffect(() => {
    if (archived && view.archivedCount === 0) setArchived(false);
  }, [archived, view.archivedCount]);

  const switchView = () => {
    setArchived(!archived);
    setOpenId(null);
    setShown(PAGE);
  };

  const row = (p: Rec) => {
    const b = bal?.get(p.id) ?? 0;
    const other = bal && linkedParty(doc, kind, p);
    const lim = kind === 'customers' && owner && bal ? limitState(doc, p) : null;
    const open = openId === p.id;
    const deletable = bal !== null && !p.arch && !hasMovements(doc, kind, p.id);
    return (
      <div key={p.id} class={'fa-prow' + (open ? ' open' : '') + (p.arch ? ' arch' : '')} data-id={p.id}>
        <div
          class="fa-phead"
          role="button"
          tabIndex={0}
          onClick={() => {
            setOpenId(open ? null : p.id);
            setQuick({ amount: null, note: '' });
          }}
        >
          <span class="fa-pdel-slot">
            {deletable ? <RowDelete onDelete={() => props.up(deleteParty(kind, p.id))} /> : null}
          </span>
          {kind === 'customers' && <span class="fa-cc">{partyCode(doc, kind, p.id)}</span>}
          <span class="fa-pname">
            <b>{String(p.name ?? '')}</b>
            {other && (
              <small class="fa-pnet">
                {PT.netWith +
                  PT.theOther[kind] +
                  ' «' +
                  String(other.name ?? '') +
                  '»: ' +
                  fmtNum(netBalance(doc, kind, p))}
              </small>
            )}
            {lim && lim.limit > 0 && (
              <small class={'fa-plimit' + (lim.over ? ' fa-red' : '')}>
                {PT.limit}
                <Num v={lim.limit} />
                {lim.over ? PT.over : ''}
              </small>
            )}
            {zilaf && <small class="fa-dim">{PT.zilafHint}</small>}
          </span>
          {kind === 'suppliers' && (
            <span class="fa-pphone" dir="ltr">
              {String(p.phone ?? '')}
            </span>
          )}
          {kind === 'customers' && <span class="fa-ptier">{inLang(tierLabel(p.tier))}</span>}
          <span class="fa-pbal">
            <small>{PT.current}</small>
            <b>{bal ? <Amount v={b} class={b > RED ? 'fa-red' : undefined} /> : '…'}</b>
          </span>
          {kind === 'suppliers' && (
            <span class="fa-pbal fa-popen">
              <small>{PT.openingCol}</small>
              <b>
                <Amount v={num(p.opening)} />
              </b>
            </span>
          )}
        </div>
        {open && (
          <PartyCard key={p.id} kind={kind} party={p} props={props} quick={quick} setQuick={setQuick} />
        )}
      </div>
    );
  };

  return (
    <div class="fa-parties" data-kind={kind}>
      <AddRow kind={kind} props={props} />
      <div class="fa-plist-bar no-print">
        {view.showSearch && (
          <input
            class="fa-in fa-psearch"
            placeholder={PT.search}
            value={query}
            onInput={(e) => {
              setQuery(e.currentTarget.value);
              setShown(PAGE);
            }}
          />
        )}
        {(view.archivedCount > 0 || archived) && (
          <button type="button" class="fa-link fa-parch-link" onClick={switchView}>
            {archived ? PT.back : PT.archived(view.archivedCount)}
          </button>
        )}
      </div>
      {archived && <div class="fa-note-box">{PT.archNote}</div>}
      <div class="fa-plist">{view.rows.map(row)}</div>
      {view.more > 0 && (
        <button type="button" class="fa-btn fa-ghost fa-pmore" onClick={() => setShown(shown + PAGE)}>
          {PT.more(view.more)}
        </button>
      )}
    </div>
  );
}
