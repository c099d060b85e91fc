// The invoice list as it goes to paper: every filtered row, not only the page on screen. The table
// is built at the press of the print button straight into DOM nodes (a filter may pass tens of
// thousands of invoices; no component tree is needed for a copy that only prints), handed to the
// print routine, which copies it, and dropped again.
import type { ListRow, ListSums } from '../../core/invlist';
import { fmtNum } from '../../core/money';
import { inLang, lang, type Lang } from '../../core/lang';
import { shown } from '../common/lang';
import { cellNode, type ListCellText } from '../common/listCell';
import { TEXT as LIST_TEXT } from './texts';

/** One row's cells as the table shows them: text and the cell's class. */
export function rowCells(r: ListRow, l: Lang = lang()): ListCellText[] {
  const TEXT = inLang(LIST_TEXT, l);
  return [
    { text: r.date, dir: 'ltr' },
    { text: shown(r.number, l) },
    { text: r.note ? r.custName + ' - ' + r.note : r.custName },
    { text: r.code },
    { text: r.cash ? TEXT.cash : TEXT.credit },
    { text: fmtNum(r.total), cls: 'n' },
    { text: fmtNum(r.paid), cls: 'n' },
    { text: fmtNum(r.rem), cls: 'n' + (r.rem > 0.005 ? ' fa-red' : '') },
  ];
}

/** The printable list: title, head, every given row and the footer with the sums. */
export function buildPrintList(
  d: Document,
  title: string,
  rows: ListRow[],
  sums: ListSums,
  l: Lang = lang(),
): HTMLElement {
  const TEXT = inLang(LIST_TEXT, l);
  const card = d.createElement('div');
  card.className = 'fa-card fa-replist';
  card.lang = l;
  card.dir = l === 'en' ? 'ltr' : 'rtl';
  card.appendChild(cellNode(d, 'h3', title, 'fa-rep-title'));
  const table = d.createElement('table');
  table.className = 'fa-reptb';
  const headRow = table.createTHead().insertRow();
  for (const h of TEXT.heads) headRow.appendChild(cellNode(d, 'th', h));
  const body = table.createTBody();
  for (const r of rows) {
    const tr = d.createElement('tr');
    for (const c of rowCells(r, l)) tr.appendChild(cellNode(d, 'td', c.text, c.cls, c.dir));
    body.appendChild(tr);
  }
  const foot = table.createTFoot().insertRow();
  const label = cellNode(d, 'td', TEXT.footer(sums.count));
  (label as HTMLTableCellElement).colSpan = 5;
  foot.appendChild(label);
  for (const x of [sums.total, sums.paid, sums.rem]) foot.appendChild(cellNode(d, 'td', fmtNum(x), 'n'));
  card.appendChild(table);
  if (rows.length === 0) card.appendChild(cellNode(d, 'div', TEXT.none, 'fa-dim fa-none'));
  return card;
}
