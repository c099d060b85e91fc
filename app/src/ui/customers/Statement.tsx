// The account statement screen of either kind: code box (customers), party search box, period, the merge
// switch of a linked party, and the statement card that is printed and captured.
import { render } from 'preact';
import { useEffect, useMemo, useState } from 'preact/hooks';
import { localDay } from '../../core/dates';
import { pictureAddress, type Rec } from '../../core/doc';
import { fmtNum } from '../../core/money';
import { codeBoxPick, partyCode, pickParties, type PartyKind } from '../../core/parties';
import { findParty, linkedParty, rowCells, statement, type StRow } from '../../core/statement';
import { drawsWindow } from '../../print/rows';
import type { SectionProps } from '../sections';
import { PrintButton } from '../print/PrintButton';
import { PdfButton, ShareBar } from '../print/ShareBar';
import { onStatementRequest, takeStatement } from './openStatement';
import { MonthlyList } from './PartyCard';
import { Amount } from './bits';
import { inLang, type Lang } from '../../core/lang';
import { shown } from '../common/lang';
import { docAttrs, usePrintLang } from '../print/printLang';
import { PT, ST } from './texts';
import './parties.css';

/** The statement's paper copy, laid out for a picture by the send capture (nothing without it). */
const paperCopy = () => document.querySelector<HTMLElement>('body.fa-stmt-cap > #fa-stmtroot > .fa-card');

const cell = (n: number) => (n === 0 ? '' : fmtNum(n));

/**
 * The screen draws the newest rows of a statement (years of a busy customer are thousands); each
 * press of "earlier" adds more. The running balance column keeps each row readable on its own, and
 * printing draws every row into the paper's copy.
 */
export const ROWS_SHOWN = 300;
export const ROWS_MORE = 1000;

function StRows({ rows, from = 0, l }: { rows: readonly StRow[]; from?: number; l: Lang }) {
  return (
    <>
      {rows.map((r, i) => {
        const c = rowCells(r);
        return (
          <tr key={from + i} class={r.ord === -1 ? 'fa-st-open' : undefined}>
            <td class="fa-st-d" dir="ltr">
              {r.date}
            </td>
            <td class="fa-st-t">{shown(c.text, l)}</td>
            <td class="fa-st-n">{c.no}</td>
            <td class="fa-money">{cell(r.debit)}</td>
            <td class="fa-money">{cell(r.credit)}</td>
            <td class="fa-money fa-st-bal">{fmtNum(r.bal)}</td>
          </tr>
        );
      })}
    </>
  );
}

function Brand({ doc }: { doc: SectionProps['doc'] }) {
  const brand = (doc.brand ?? {}) as Record<string, unknown>;
  const logo = pictureAddress(brand.logo2) || pictureAddress(brand.logo);
  if (logo) return <img class="fa-st-logo" src={logo} alt="" />;
  return <b class="fa-st-factory">{typeof brand.name === 'string' ? brand.name : ''}</b>;
}

export function StatementScreen({
  kind,
  props,
  rowsShown = ROWS_SHOWN,
}: {
  kind: PartyKind;
  props: SectionProps;
  /** Rows drawn at first (the newest). */
  rowsShown?: number;
}) {
  const { doc } = props;
  const [id, setId] = useState<number | null>(() => takeStatement(kind));
  useEffect(
    () =>
      onStatementRequest((k) => {
        if (k !== kind) return;
        setId(takeStatement(kind));
        setMerge(true);
        setShown(rowsShown);
      }),
    [kind],
  );
  const [typed, setTyped] = useState('');
  const [from, setFrom] = useState('');
  const [to, setTo] = useState('');
  const [merge, setMerge] = useState(true);
  const [shown, setShown] = useState(rowsShown);
  const day = localDay(new Date());
  const [query, setQuery] = useState('');
  const party = id === null ? undefined : findParty(doc, kind, id);
  // A search box, not a list of every party: a factory has thousands of customers.
  const picks = party ? [] : pickParties(doc, kind, query);
  const partyLabel = (p: Rec) =>
    (kind === 'customers' ? partyCode(doc, kind, p.id) + ' · ' : '') +
    String(p.name ?? '') +
    (p.arch ? ST.archivedMark : '');
  const other = linkedParty(doc, kind, party);
  const merging = !!other && merge;
  const st = useMemo(
    () => (party ? statement(doc, kind, party.id, { today: day, from, to, merge: merging }) : null),
    [doc, kind, party, day, from, to, merging],
  );

  const choose = (next: number | null) => {
    setId(next);
    setMerge(true);
    setShown(rowsShown);
  };
  const hidden = st ? Math.max(0, st.rows.length - shown) : 0;
  const code = party ? partyCode(doc, kind, party.id) : 0;
  const name = party ? String(party.name ?? '') : '';
  const first = st?.rows[0]?.date;
  // the card is the printed statement: drawn in the language documents print in
  const pl = usePrintLang();
  const SP = inLang(ST, pl);
  const paperTitle = party
    ? (kind === 'customers'
        ? SP.title.customers + ' ' + code + ' - ' + name
        : SP.title.suppliers + ' ' + name) + (merging ? SP.mergedTitle(inLang(PT, pl).theOther[kind]) : '')
    : '';

  return (
    <div class="fa-parties fa-stmt-screen" data-kind={kind}>
      <div class="fa-card fa-st-controls no-print">
        {kind === 'customers' && (
          <input
            class="fa-in fa-codein fa-st-code"
            dir="ltr"
            inputMode="numeric"
            placeholder={ST.codePh}
            value={party ? String(code) : typed}
            onInput={(e) => {
              const pick = codeBoxPick(doc, kind, e.currentTarget.value, true);
              setTyped(pick.digits);
              choose(pick.party ? pick.party.id : null);
            }}
          />
        )}
        <div class="fa-st-pick">
          <input
            class="fa-in fa-st-party"
            placeholder={ST.pick[kind]}
            autoComplete="off"
            value={party ? partyLabel(party) : query}
            onInput={(e) => {
              setQuery(e.currentTarget.value);
              setTyped('');
              if (party) choose(null);
            }}
          />
          {!party && picks.length > 0 && (
            <div class="fa-sug" role="listbox">
              {picks.map((p) => (
                <button
                  type="button"
                  key={p.id}
                  class="fa-sugi"
                  onClick={() => {
                    setQuery('');
                    choose(p.id);
                  }}
                >
                  {partyLabel(p)}
                </button>
              ))}
            </div>
          )}
        </div>
        <label class="fa-st-date">
          {ST.from}
          <input type="date" class="fa-in" value={from} onInput={(e) => setFrom(e.currentTarget.value)} />
        </label>
        <label class="fa-st-date">
          {ST.to}
          <input type="date" class="fa-in" value={to} onInput={(e) => setTo(e.currentTarget.value)} />
        </label>
        {other && (
          <label class="fa-st-merge">
            <input type="checkbox" checked={merge} onChange={(e) => setMerge(e.currentTarget.checked)} />
            {ST.merge(PT.theOther[kind], String(other.name ?? ''))}
          </label>
        )}
      </div>
      {party && st && (
        <>
          <div class="fa-card fa-st-card">
            <div class="fa-stcap fa-stx" {...docAttrs(pl)}>
              <div class="fa-sx-head">
                <Brand doc={doc} />
                <div class="fa-sx-info">
                  <div class="fa-sx-title">{paperTitle}</div>
                  <div class="fa-sx-per">
                    {SP.period} <span dir="ltr">{from || first || day}</span> {SP.until}{' '}
                    <span dir="ltr">{to || day}</span>
                  </div>
                  <div class="fa-sx-tots">
                    {(
                      [
                        [SP.debitTotal, st.debit],
                        [SP.creditTotal, st.credit],
                        [SP.current, st.balance],
                      ] as const
                    ).map(([label, v]) => (
                      <div key={label} class="fa-sx-tot">
                        <span class="fa-sx-tl">{label}</span>
                        <span class="fa-sx-tv fa-money">{fmtNum(v)}</span>
                      </div>
                    ))}
                  </div>
                </div>
              </div>
              <table class="fa-st-table fa-sxt">
                <thead>
                  <tr>
                    {SP.cols.map((c) => (
                      <th key={c}>{c}</th>
                    ))}
                  </tr>
                </thead>
                <tbody
                  ref={(el) => {
                    if (el && st) drawsWindow(el, (into) => render(<StRows rows={st.rows} l={pl} />, into));
                  }}
                >
                  {hidden > 0 && (
                    <tr class="fa-st-more no-print">
                      <td colSpan={SP.cols.length}>
                        <button type="button" class="fa-btn" onClick={() => setShown((n) => n + ROWS_MORE)}>
                          {ST.earlier(hidden)}
                        </button>
                      </td>
                    </tr>
                  )}
                  <StRows rows={hidden > 0 ? st.rows.slice(hidden) : st.rows} from={hidden} l={pl} />
                </tbody>
              </table>
              <div class="fa-st-close">
                <span class="fa-sx-bl">{SP.current}</span>
                <Amount v={st.balance} class="fa-sx-ba" lang={pl} />
                <small>{SP.closing}</small>
              </div>
            </div>
          </div>
          {kind === 'customers' && <MonthlyList doc={doc} up={props.up} custId={party.id} />}
          <div class="fa-st-actions no-print">
            {/* Pictures and the picture PDF are made from the paper copy with every row, which the
                send capture lays out out of view at the press. In the desktop program's window
                "PDF" is the print engine's own PDF of the statement as it prints. */}
            <ShareBar
              target={paperCopy}
              name={ST.fileName(name)}
              before={<PrintButton target=".fa-st-card" multi />}
              after={
                <PdfButton
                  target={() => paperCopy() ?? document.querySelector<HTMLElement>('.fa-st-card')}
                  name={ST.fileName(name)}
                />
              }
            />
          </div>
          {!String(party.phone ?? '').trim() && <div class="fa-red no-print">{ST.noPhone}</div>}
        </>
      )}
    </div>
  );
}
