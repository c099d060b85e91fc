// The suppliers section's "الفواتير السابقة": filters, the table of purchases (one page at a time),
// its footer and the printed list; a row opens the purchase view. A purchase just saved in the
// supplier-mode editor opens at once.
//
// Speed on large documents: the rows are built once per change of the purchases or suppliers, the
// filters walk them once per change, and only one page of rows is in the page.
import { useMemo, useRef, useState } from 'preact/hooks';
import { coll, type Doc } from '../../core/doc';
import { fmtNum } from '../../core/money';
import {
  filterPurchases,
  NO_PURCHASE_FILTER,
  purchaseRows,
  purchaseSums,
  purchaseTitle,
  type PurchaseFilter,
  type PurchaseKind,
  type PurchaseRow,
  type PurchaseSums,
} from '../../core/purchases';
import { cellNode, ListCell, type ListCellText } from '../common/listCell';
import { takeSaved } from '../invoice/open';
import { PrintButton, PRINT_TEXTS } from '../print';
import type { SectionProps } from '../sections';
import { PurchaseView } from './PurchaseView';
import { PT as PT_TABLE } from './texts';
import { inLang, lang, type Lang } from '../../core/lang';
import { printLang } from '../print/printLang';
import '../invlist/invlist.css';

/** Rows per page of the table. */
export const PAGE_ROWS = 100;

interface ListState {
  f: PurchaseFilter;
  page: number;
}

export function PurchaseList(props: SectionProps) {
  const [st, setSt] = useState<ListState>({ f: NO_PURCHASE_FILTER, page: 0 });
  const [openId, setOpenId] = useState<number | null>(() => takeSaved('purchases'));
  if (openId !== null) {
    const rec = coll(props.doc, 'purchases').find((p) => p && p.id === openId);
    return (
      <div class="fa-invlist fa-purlist">
        <button type="button" class="fa-btn fa-ghost fa-back no-print" onClick={() => setOpenId(null)}>
          {PT.back}
        </button>
        {rec && <PurchaseView {...props} key={openId} rec={rec} onGone={() => setOpenId(null)} />}
      </div>
    );
  }
  return <ListView {...props} st={st} setSt={setSt} onOpen={setOpenId} />;
}

const PT = PT_TABLE;

/** One row's cells as the table shows them, in the language `l`. */
function cells(r: PurchaseRow, l: Lang = lang()): ListCellText[] {
  const PT = inLang(PT_TABLE, l);
  return [
    { text: r.date, dir: 'ltr' },
    { text: r.no },
    { text: r.suppName },
    { text: r.code },
    { text: r.cash ? PT.cash : PT.credit },
    { text: fmtNum(r.amount), cls: 'n' },
    { text: fmtNum(r.paid), cls: 'n' },
    { text: fmtNum(r.rem), cls: 'n' + (r.rem > 0.005 ? ' fa-red' : '') },
  ];
}

/**
 * The printable list with every filtered row, built at the press straight into DOM nodes, in the
 * language documents print in.
 */
function buildPrint(
  d: Document,
  title: string,
  rows: PurchaseRow[],
  sums: PurchaseSums,
  l: Lang,
): HTMLElement {
  const PT = inLang(PT_TABLE, l);
  const card = d.createElement('div');
  card.className = 'fa-card fa-replist';
  card.lang = l;
  card.dir = l === 'en' ? 'ltr' : 'rtl';
  card.appendChild(cellNode(d, 'h3', title, 'fa-rep-title'));
  const table = d.createElement('table');
  table.className = 'fa-reptb';
  const head = table.createTHead().insertRow();
  for (const h of PT.heads) head.appendChild(cellNode(d, 'th', h));
  const body = table.createTBody();
  for (const r of rows) {
    const tr = d.createElement('tr');
    for (const c of cells(r, l)) tr.appendChild(cellNode(d, 'td', c.text, c.cls, c.dir));
    body.appendChild(tr);
  }
  const foot = table.createTFoot().insertRow();
  const label = cellNode(d, 'td', PT.footer(sums.count)) as HTMLTableCellElement;
  label.colSpan = 5;
  foot.appendChild(label);
  for (const x of [sums.amount, sums.paid, sums.rem]) foot.appendChild(cellNode(d, 'td', fmtNum(x), 'n'));
  card.appendChild(table);
  if (rows.length === 0) card.appendChild(cellNode(d, 'div', PT.none, 'fa-dim fa-none'));
  return card;
}

function useRows(doc: Doc): PurchaseRow[] {
  return useMemo(() => purchaseRows(doc), [doc.purchases, doc.suppliers]);
}

function ListView(
  props: SectionProps & {
    st: ListState;
    setSt: (fn: (s: ListState) => ListState) => void;
    onOpen: (id: number) => void;
  },
) {
  const { st, setSt, onOpen } = props;
  const { f, page } = st;
  const rows = useRows(props.doc);
  const holder = useRef<HTMLDivElement>(null);
  const shown = useMemo(() => filterPurchases(rows, f), [rows, f]);
  const sums = useMemo(() => purchaseSums(shown), [shown]);
  const set = (patch: Partial<PurchaseFilter>) => setSt((o) => ({ f: { ...o.f, ...patch }, page: 0 }));
  const pages = Math.max(1, Math.ceil(shown.length / PAGE_ROWS));
  const p = Math.min(page, pages - 1);
  const pageRows = shown.slice(p * PAGE_ROWS, (p + 1) * PAGE_ROWS);
  const title = purchaseTitle(f.from, f.to, lang());
  const printAll = () => {
    const h = holder.current;
    if (!h) return null;
    const pl = printLang();
    const out = buildPrint(h.ownerDocument, purchaseTitle(f.from, f.to, pl), shown, sums, pl);
    h.replaceChildren(out);
    queueMicrotask(() => h.replaceChildren());
    return out;
  };

  return (
    <div class="fa-invlist fa-purlist">
      <div class="fa-card fa-filters no-print">
        <label class="fa-f-text">
          <span>{PT.search}</span>
          <input class="fa-in fa-q" value={f.text} onInput={(e) => set({ text: e.currentTarget.value })} />
        </label>
        <label>
          <span>{PT.from}</span>
          <input
            type="date"
            class="fa-in fa-ffrom"
            value={f.from}
            onInput={(e) => set({ from: e.currentTarget.value })}
          />
        </label>
        <label>
          <span>{PT.to}</span>
          <input
            type="date"
            class="fa-in fa-fto"
            value={f.to}
            onInput={(e) => set({ to: e.currentTarget.value })}
          />
        </label>
        <label>
          <span>{PT.kind}</span>
          <select
            class="fa-in fa-fkind"
            value={f.kind}
            onChange={(e) => set({ kind: e.currentTarget.value as PurchaseKind })}
          >
            <option value="">{PT.all}</option>
            <option value="credit">{PT.credit}</option>
            <option value="cash">{PT.cash}</option>
          </select>
        </label>
        <PrintButton target={printAll} multi>
          {PRINT_TEXTS.printList}
        </PrintButton>
      </div>
      <div class="fa-print-holder no-print" hidden ref={holder} />
      <div class="fa-card fa-replist">
        <h3 class="fa-rep-title">{title}</h3>
        <table class="fa-reptb">
          <thead>
            <tr>
              {PT.heads.map((h) => (
                <th key={h}>{h}</th>
              ))}
            </tr>
          </thead>
          <tbody>
            {pageRows.map((r) => (
              <tr key={r.rec.id} data-id={String(r.rec.id)} onClick={() => onOpen(Number(r.rec.id))}>
                {cells(r).map((c, i) => (
                  <ListCell key={i} c={c} />
                ))}
              </tr>
            ))}
          </tbody>
          <tfoot>
            <tr>
              <td colSpan={5}>{PT.footer(sums.count)}</td>
              <td class="n">{fmtNum(sums.amount)}</td>
              <td class="n">{fmtNum(sums.paid)}</td>
              <td class="n">{fmtNum(sums.rem)}</td>
            </tr>
          </tfoot>
        </table>
        {shown.length === 0 && <div class="fa-dim fa-none">{PT.none}</div>}
      </div>
      {pages > 1 && (
        <div class="fa-pager no-print">
          <button
            type="button"
            class="fa-btn fa-ghost"
            disabled={p === 0}
            onClick={() => setSt((o) => ({ ...o, page: p - 1 }))}
          >
            {PT.prev}
          </button>
          <span>{PT.page(p + 1, pages, shown.length)}</span>
          <button
            type="button"
            class="fa-btn fa-ghost"
            disabled={p >= pages - 1}
            onClick={() => setSt((o) => ({ ...o, page: p + 1 }))}
          >
            {PT.next}
          </button>
        </div>
      )}
      <div class="fa-dim fa-hint no-print">{PT.hint}</div>
    </div>
  );
}
