// The cash tab: the box now by method and handler, the entry forms, and the filtered list of every
// money movement with its running balance. The list is paged: the page holds at most PAGE rows while
// the figures above it cover every matching movement.
import { memo } from 'preact/compat';
import { useEffect, useMemo, useRef, useState } from 'preact/hooks';
import {
  cashBox,
  cashMoves,
  deleteCash,
  filterMoves,
  NO_CASH_FILTER,
  type Box,
  type CashFilter,
  type CashView,
  type Kind,
  type Move,
  type MoveList,
  moveAt,
  warmSearch,
} from '../../core/cashbook';
import { localDay } from '../../core/dates';
import { coll } from '../../core/doc';
import { fmtNum } from '../../core/money';
import { METHODS, methodLabel, whosOf, type Method } from '../../core/payment';
import { ConfirmButton } from '../common/ConfirmButton';
import type { SectionProps } from '../sections';
import { getState, subscribe } from '../../data/store';
import { CashEntry } from './CashEntry';
import { CT } from './texts';
import { keepCashListMade, PAGE } from './warm';
import './cash.css';
import { shown, shown as inLang, useLang } from '../common/lang';

export { PAGE };

// The page makes the list while idle after each change of the document (the unit tests draw the
// screen without a page session)
if (import.meta.env.MODE !== 'test') keepCashListMade(subscribe, () => getState().doc);

/** What the form is open on: a new entry of a kind, or a cash-book row. */
type Open = { kind: Kind; id?: number } | null;

const sign = (v: number) => (v < 0 ? 'neg' : '');
const cell = (v: number) => (v < -0.004 ? 'neg' : Math.abs(v) < 0.005 ? 'zero' : '');

// The last box and the last view, kept while the list is the same: opening the tab again neither
// sums ~70,000 movements for the box nor filters them again.
let lastBox: { moves: MoveList; whos: string; box: Box } | null = null;
let lastView: CashView | undefined;

function boxOf(moves: MoveList, whos: string[]): Box {
  const key = whos.join('\n');
  if (!lastBox || lastBox.moves !== moves || lastBox.whos !== key)
    lastBox = { moves, whos: key, box: cashBox(moves, whos) };
  return lastBox.box;
}

function BoxTable({ moves, whos }: { moves: MoveList; whos: string[] }) {
  const box = boxOf(moves, whos);
  return (
    <table class="fa-whot">
      <thead>
        <tr>
          <th colSpan={2}>{CT.boxHead}</th>
          {METHODS.map((m) => (
            <th key={m.pm || 'cash'}>{inLang(m.label)}</th>
          ))}
        </tr>
      </thead>
      <tbody>
        <tr class="fa-whot-all">
          <td colSpan={2} class={'fa-money ' + sign(box.total)}>
            {fmtNum(box.total)}
          </td>
          {METHODS.map((m) => (
            <td key={m.pm || 'cash'} class={'fa-money ' + sign(box.byMethod[m.pm])}>
              {fmtNum(box.byMethod[m.pm])}
            </td>
          ))}
        </tr>
        {box.handlers.map((h) => (
          <tr key={h.name}>
            <th>{h.name}</th>
            <td class={'fa-money ' + cell(h.total)}>{fmtNum(h.total)}</td>
            {METHODS.map((m) => (
              <td key={m.pm || 'cash'} class={'fa-money ' + cell(h.byMethod[m.pm])}>
                {fmtNum(h.byMethod[m.pm])}
              </td>
            ))}
          </tr>
        ))}
      </tbody>
    </table>
  );
}

function hint(m: Move): string {
  return [
    m.pm ? inLang(methodLabel(m.pm)) : '',
    m.who ? CT.who + m.who : '',
    m.chq ? CT.chq + m.chq : '',
    m.due ? CT.due + m.due : '',
  ]
    .filter(Boolean)
    .join(CT.sep);
}

/** What a row's buttons do; one object for the section's life, so that rows of a kept page skip drawing. */
interface RowActs {
  edit: (m: Move) => void;
  del: (m: Move) => void;
}

const MoveRow = memo(function MoveRow({ m, acts }: { m: Move; acts: RowActs }) {
  useLang();
  const own = m.src === 'c';
  return (
    <div class={'fa-cmove ' + (m.value < 0 ? 'out' : 'in')} title={hint(m)} data-key={m.key}>
      <bdi class="fa-cmove-amt fa-money">{(m.value < 0 ? '-' : '+') + fmtNum(Math.abs(m.value))}</bdi>
      <div class="fa-cmove-body">
        <div class="fa-cmove-text">{shown(m.text)}</div>
        <div class="fa-cmove-sub">
          <bdi dir="ltr">{m.date.slice(-5)}</bdi>
          {m.pm ? CT.sep + inLang(methodLabel(m.pm)) : ''}
          {m.who ? CT.sep + m.who : ''}
          {m.by ? CT.byMark + m.by : ''}
        </div>
      </div>
      {own && (
        <button type="button" class="fa-btn fa-ghost fa-small fa-cmove-edit" onClick={() => acts.edit(m)}>
          {CT.edit}
        </button>
      )}
      {own && (
        <ConfirmButton
          label={CT.del}
          ask={CT.delAsk}
          class="fa-btn fa-danger fa-small fa-cmove-del"
          onConfirm={() => acts.del(m)}
        />
      )}
      <div class="fa-cmove-bal">
        <span>{CT.now}</span>
        <bdi class={'fa-money ' + sign(m.bal)}>{fmtNum(m.bal)}</bdi>
      </div>
    </div>
  );
});

export function CashSection({ doc, up }: SectionProps) {
  const [open, setOpen] = useState<Open>(null);
  const [filter, setFilter] = useState<CashFilter>(NO_CASH_FILTER);
  const [page, setPage] = useState(0);
  const moves = cashMoves(doc);
  const whos = whosOf(doc);
  const view = useMemo(() => (lastView = filterMoves(moves, filter, lastView)), [moves, filter]);
  // the search texts are made while the page is idle, in slices of a few ms so that a keystroke in
  // between waits for no more than one slice; the first search then costs one pass of `includes`
  useEffect(() => {
    let at = 0;
    let timer = 0;
    const step = () => {
      const t0 = performance.now();
      while (at < moves.length && performance.now() - t0 < 6) at = warmSearch(moves, at, 400);
      if (at < moves.length) timer = window.setTimeout(step, 0);
    };
    timer = window.setTimeout(step, 300);
    return () => window.clearTimeout(timer);
  }, [moves]);
  const cashRows = coll(doc, 'cashbook');
  // the rows' buttons go through a ref, so the rows' props stay the same from one drawing to the next
  const live = useRef({ cashRows, up, setOpen });
  live.current = { cashRows, up, setOpen };
  const acts = useMemo<RowActs>(
    () => ({
      edit: (m) => {
        const r = live.current.cashRows.find((x) => x && x.id === m.id);
        live.current.setOpen({ kind: r?.kind === 'in' ? 'in' : 'out', id: m.id });
      },
      del: (m) => live.current.up(deleteCash(m.id)),
    }),
    [],
  );
  const today = localDay(new Date());
  const setF = (patch: Partial<CashFilter>) => {
    setFilter({ ...filter, ...patch });
    setPage(0);
  };
  const toggle = (kind: Kind) =>
    setOpen(open && open.id === undefined && open.kind === kind ? null : { kind });
  const pages = Math.max(1, Math.ceil(view.rows.length / PAGE));
  const p = Math.min(page, pages - 1);
  const shown = view.rows.slice(p * PAGE, p * PAGE + PAGE).map((i) => moveAt(moves, i));
  const narrowed = filter.q.trim() !== '' || filter.pm !== 'all' || filter.who !== '';
  const dated = filter.from !== '' || filter.to !== '';
  const editId = open?.id;
  const editRow = useMemo(
    () => (editId === undefined ? undefined : cashRows.find((r) => r && r.id === editId)),
    [cashRows, editId],
  );
  return (
    <div class="fa-parties fa-cash">
      <BoxTable moves={moves} whos={whos} />
      <div class="fa-cash-add no-print">
        <button
          type="button"
          class={'fa-btn fa-c-addin' + (open?.kind === 'in' && open.id === undefined ? ' fa-primary' : '')}
          onClick={() => toggle('in')}
        >
          {CT.addIn}
        </button>
        <button
          type="button"
          class={'fa-btn fa-c-addout' + (open?.kind === 'out' && open.id === undefined ? ' fa-primary' : '')}
          onClick={() => toggle('out')}
        >
          {CT.addOut}
        </button>
      </div>
      {open && (open.id === undefined || editRow) && (
        <CashEntry
          key={open.kind + (open.id ?? 'new')}
          doc={doc}
          up={up}
          kind={open.kind}
          row={editRow}
          today={today}
          close={() => setOpen(null)}
        />
      )}
      <div class="fa-cash-filters no-print">
        <input
          class="fa-in fa-c-q"
          placeholder={CT.search}
          value={filter.q}
          onInput={(e) => setF({ q: e.currentTarget.value })}
        />
        <select
          class="fa-in fa-c-pm"
          value={filter.pm === 'all' ? 'all' : filter.pm || 'cash'}
          onChange={(e) => {
            const v = e.currentTarget.value;
            setF({ pm: v === 'all' ? 'all' : v === 'cash' ? '' : (v as Method) });
          }}
        >
          <option value="all">{CT.allMethods}</option>
          {METHODS.map((m) => (
            <option key={m.pm || 'cash'} value={m.pm || 'cash'}>
              {inLang(m.label)}
            </option>
          ))}
        </select>
        <input
          type="date"
          class="fa-in fa-c-from"
          title={CT.from}
          value={filter.from}
          onInput={(e) => setF({ from: e.currentTarget.value })}
        />
        <input
          type="date"
          class="fa-in fa-c-to"
          title={CT.to}
          value={filter.to}
          onInput={(e) => setF({ to: e.currentTarget.value })}
        />
        <select
          class="fa-in fa-c-who"
          value={filter.who}
          onChange={(e) => setF({ who: e.currentTarget.value })}
        >
          <option value="">{CT.allWhos}</option>
          {whos.map((w) => (
            <option key={w} value={w}>
              {w}
            </option>
          ))}
        </select>
      </div>
      {narrowed && (
        <div class="fa-cash-match">
          {view.rows.length + CT.matching}
          <bdi class="fa-money">{fmtNum(view.received)}</bdi>
          {CT.matchingPaid}
          <bdi class="fa-money">{fmtNum(view.paid)}</bdi>
        </div>
      )}
      {dated && (
        <div class="fa-cash-period">
          <span>
            {CT.before} <bdi class={'fa-money ' + sign(view.before)}>{fmtNum(view.before)}</bdi>
          </span>
          <span>
            {CT.received} <bdi class="fa-money pos">{'+' + fmtNum(view.received)}</bdi>
          </span>
          <span>
            {CT.paid} <bdi class="fa-money neg">{'-' + fmtNum(view.paid)}</bdi>
          </span>
          <button
            type="button"
            class="fa-link fa-c-clear"
            onClick={() => {
              setFilter(NO_CASH_FILTER);
              setPage(0);
            }}
          >
            {CT.clear}
          </button>
        </div>
      )}
      <div class="fa-cash-list">
        {shown.length === 0 ? (
          <div class="fa-cash-none">{CT.none}</div>
        ) : (
          shown.map((m) => <MoveRow key={m.key} m={m} acts={acts} />)
        )}
      </div>
      {pages > 1 && (
        <div class="fa-cash-pager no-print">
          <button type="button" class="fa-btn fa-ghost" disabled={p === 0} onClick={() => setPage(p - 1)}>
            {CT.prev}
          </button>
          <span>{CT.page(p * PAGE + 1, p * PAGE + shown.length, view.rows.length)}</span>
          <button
            type="button"
            class="fa-btn fa-ghost"
            disabled={p >= pages - 1}
            onClick={() => setPage(p + 1)}
          >
            {CT.next}
          </button>
        </div>
      )}
    </div>
  );
}
