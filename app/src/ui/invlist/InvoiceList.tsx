// The customers section's "الفواتير السابقة": filters, the table of invoices (one page at a time),
// its footer, and the card of one invoice opened from a row.
//
// Speed on large documents: the rows and their search texts are built once per document (rows.ts),
// the text filter follows every keystroke with one walk over the rows, and of the page of rows only
// those near the window are drawn (the others are spacers until scrolled to): a keystroke lays out a
// screenful of rows, not a hundred.
import { printLang } from '../print/printLang';
import { lang } from '../../core/lang';
import { useMemo, useRef, useState } from 'preact/hooks';
import { coll } from '../../core/doc';
import {
  factoryTemplate,
  filterList,
  listSums,
  listTitle,
  NO_FILTER,
  shownTabs,
  tabButtonName,
  type Kind,
  type ListFilter,
  type SerKey,
} from '../../core/invlist';
import { fmtNum } from '../../core/money';
import { PrintButton, PRINT_TEXTS } from '../print';
import type { SectionProps } from '../sections';
import { InvoiceCard } from './InvoiceCard';
import { buildPrintList, rowCells } from './printList';
import { rowsOf } from './rows';
import { ListCell } from '../common/listCell';
import { useRowWindow } from '../common/rowWindow';
import { TEXT } from './texts';
import './invlist.css';

/** Rows per page of the table. */
export const PAGE_ROWS = 100;
/** A page longer than a screen draws the rows in view and a few beyond (about 31 px a row). */
const WINDOW = { all: 40, buffer: 6, rowH: 31, first: 30 };

interface ListState {
  typed: string;
  f: ListFilter;
  page: number;
}

export function InvoiceList(props: SectionProps & { sub?: string }) {
  const { doc } = props;
  // the filters outlive a visit to one invoice's card
  const [st, setSt] = useState<ListState>({ typed: '', f: NO_FILTER, page: 0 });
  const [openId, setOpenId] = useState<number | null>(null);
  if (openId !== null) {
    const inv = coll(doc, 'invoices').find((i) => i.id === openId);
    return (
      <div class="fa-invlist">
        <button type="button" class="fa-btn fa-ghost fa-back no-print" onClick={() => setOpenId(null)}>
          {TEXT.back}
        </button>
        {inv && <InvoiceCard {...props} key={openId} inv={inv} startOpen onGone={() => setOpenId(null)} />}
      </div>
    );
  }
  return <ListView {...props} st={st} setSt={setSt} onOpen={setOpenId} />;
}

function ListView(
  props: SectionProps & {
    st: ListState;
    setSt: (fn: (s: ListState) => ListState) => void;
    onOpen: (id: number) => void;
  },
) {
  const { doc, st, setSt, onOpen } = props;
  const { typed, f, page } = st;
  const rows = rowsOf(doc);
  const holder = useRef<HTMLDivElement>(null);

  const body = useRef<HTMLTableSectionElement>(null);
  const { notes, shown } = useMemo(() => filterList(rows, f), [rows, f]);
  const sums = useMemo(() => listSums(shown), [shown]);
  const set = (patch: Partial<ListFilter>) => setSt((o) => ({ ...o, f: { ...o.f, ...patch }, page: 0 }));
  const setTyped = (typed: string) => setSt((o) => ({ ...o, typed, f: { ...o.f, text: typed }, page: 0 }));
  const setPage = (page: number) => setSt((o) => ({ ...o, page }));

  const pages = Math.max(1, Math.ceil(shown.length / PAGE_ROWS));
  const p = Math.min(page, pages - 1);
  const pageRows = shown.slice(p * PAGE_ROWS, (p + 1) * PAGE_ROWS);
  const win = useRowWindow(pageRows.length, body, WINDOW);
  // Paper takes every filtered row: the full table is built at the press, copied by the print
  // routine and dropped right after.
  const printAll = () => {
    const h = holder.current;
    if (!h) return null;
    const pl = printLang();
    const el = buildPrintList(h.ownerDocument, listTitle(f.from, f.to, pl), shown, sums, pl);
    h.replaceChildren(el);
    queueMicrotask(() => h.replaceChildren());
    return el;
  };
  const zilafFactory = factoryTemplate(doc) === 'zilaf';
  const note = f.note && notes.includes(f.note) ? f.note : '';

  return (
    <div class="fa-invlist">
      <div class="fa-card fa-filters no-print">
        <label class="fa-f-text">
          <span>{TEXT.search}</span>
          <input class="fa-in fa-q" value={typed} onInput={(e) => setTyped(e.currentTarget.value)} />
        </label>
        <label>
          <span>{TEXT.note}</span>
          <select class="fa-in fa-fnote" value={note} onChange={(e) => set({ note: e.currentTarget.value })}>
            <option value="">{TEXT.all}</option>
            {notes.map((n) => (
              <option key={n} value={n}>
                {n}
              </option>
            ))}
          </select>
        </label>
        {!zilafFactory && (
          <label>
            <span>{TEXT.tab}</span>
            <select
              class="fa-in fa-ftab"
              value={f.tab}
              onChange={(e) => set({ tab: e.currentTarget.value as SerKey | '' })}
            >
              <option value="">{TEXT.all}</option>
              {shownTabs(doc).map((k) => (
                <option key={k} value={k}>
                  {tabButtonName(doc, k, lang())}
                </option>
              ))}
            </select>
          </label>
        )}
        <label>
          <span>{TEXT.from}</span>
          <input
            type="date"
            class="fa-in fa-ffrom"
            value={f.from}
            onInput={(e) => set({ from: e.currentTarget.value })}
          />
        </label>
        <label>
          <span>{TEXT.to}</span>
          <input
            type="date"
            class="fa-in fa-fto"
            value={f.to}
            onInput={(e) => set({ to: e.currentTarget.value })}
          />
        </label>
        <label>
          <span>{TEXT.kind}</span>
          <select
            class="fa-in fa-fkind"
            value={f.kind}
            onChange={(e) => set({ kind: e.currentTarget.value as Kind })}
          >
            <option value="">{TEXT.all}</option>
            <option value="credit">{TEXT.credit}</option>
            <option value="cash">{TEXT.cash}</option>
          </select>
        </label>
        <PrintButton target={printAll} multi>
          {PRINT_TEXTS.printList}
        </PrintButton>
      </div>
      <div class="fa-print-holder no-print" hidden ref={holder} />
      <div class="fa-card fa-replist">
        <h3 class="fa-rep-title">{listTitle(f.from, f.to, lang())}</h3>
        <table class="fa-reptb">
          <thead>
            <tr>
              {TEXT.heads.map((h) => (
                <th key={h}>{h}</th>
              ))}
            </tr>
          </thead>
          <tbody ref={body}>
            {win.from > 0 && (
              <tr class="fa-pad" aria-hidden="true" style={{ height: win.from * win.rowH + 'px' }} />
            )}
            {pageRows.slice(win.from, win.to).map((r) => (
              <tr key={r.inv.id} data-id={String(r.inv.id)} onClick={() => onOpen(Number(r.inv.id))}>
                {rowCells(r).map((c, i) => (
                  <ListCell key={i} c={c} />
                ))}
              </tr>
            ))}
            {win.to < pageRows.length && (
              <tr
                class="fa-pad"
                aria-hidden="true"
                style={{ height: (pageRows.length - win.to) * win.rowH + 'px' }}
              />
            )}
          </tbody>
          <tfoot>
            <tr>
              <td colSpan={5}>{TEXT.footer(sums.count)}</td>
              <td class="n">{fmtNum(sums.total)}</td>
              <td class="n">{fmtNum(sums.paid)}</td>
              <td class="n">{fmtNum(sums.rem)}</td>
            </tr>
          </tfoot>
        </table>
        {shown.length === 0 && <div class="fa-dim fa-none">{TEXT.none}</div>}
      </div>
      {pages > 1 && (
        <div class="fa-pager no-print">
          <button type="button" class="fa-btn fa-ghost" disabled={p === 0} onClick={() => setPage(p - 1)}>
            {TEXT.prev}
          </button>
          <span>{TEXT.page(p + 1, pages, shown.length)}</span>
          <button
            type="button"
            class="fa-btn fa-ghost"
            disabled={p >= pages - 1}
            onClick={() => setPage(p + 1)}
          >
            {TEXT.next}
          </button>
        </div>
      )}
      <div class="fa-dim fa-hint no-print">{TEXT.hint}</div>
    </div>
  );
}
