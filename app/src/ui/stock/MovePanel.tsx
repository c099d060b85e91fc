// The movement panel of one item: its purchases, sales and returns, newest first. The footer (when
// the caller names one) sums every matching row of its kind before the list is cut, and the caption
// says how many rows are shown of how many.
import { useMemo } from 'preact/hooks';
import type { Doc } from '../../core/doc';
import { fmtNum, fmtQty } from '../../core/money';
import {
  MOVE_LIMIT,
  MOVE_LIMIT_FILTERED,
  movePanel,
  moveRows,
  qtyText,
  type FootKind,
  type MoveFilter,
} from '../../core/stock';
import { shown } from '../common/lang';
import { MV } from './texts';

export interface MovePanelProps {
  doc: Doc;
  /** the item type's name, or a bare name no type bears */
  name: string;
  filter?: MoveFilter;
  /** a line under the title */
  caption?: string;
  /** the footer: the sum of the item's sales ("إجمالي مبيعات الصنف") or of its purchases */
  foot?: FootKind;
}

export function MovePanel({ doc, name, filter, caption, foot }: MovePanelProps) {
  const limit = filter ? MOVE_LIMIT_FILTERED : MOVE_LIMIT;
  const key = filter
    ? [
        filter.from ?? '',
        filter.to ?? '',
        filter.parties?.side ?? '',
        [...(filter.parties?.ids ?? [])].join(','),
      ].join('|')
    : '';
  const panel = useMemo(
    () => movePanel(moveRows(doc, name, filter), limit, foot),
    // the rows depend on these collections only
    [
      doc.invoices,
      doc.purchases,
      doc.rets,
      doc.customers,
      doc.suppliers,
      doc.types,
      doc.categories,
      name,
      key,
      limit,
      foot,
    ],
  );
  const { rows, count } = panel;
  return (
    <div class="inv-mv">
      <div class="inv-mv-title">{MV.title + name}</div>
      {caption && <div class="inv-mv-cap">{caption}</div>}
      {count === 0 ? (
        <div class="inv-mv-none">{MV.none}</div>
      ) : (
        <>
          {count > rows.length && <div class="inv-mv-cut no-print">{MV.shown(rows.length, count)}</div>}
          <table class="inv-mv-t">
            <thead>
              <tr>
                {MV.cols.map((c) => (
                  <th key={c}>{c}</th>
                ))}
              </tr>
            </thead>
            <tbody>
              {rows.map((r, i) => (
                <tr key={r.id + ':' + i} data-kind={r.kind}>
                  <td dir="ltr">{r.date}</td>
                  <td>{shown(r.kind)}</td>
                  <td>{r.party}</td>
                  <td>{r.no || MV.dash}</td>
                  <td class="inv-mv-q">{qtyText(r.qty, shown(r.unit), fmtQty)}</td>
                  <td class="inv-mv-n">{r.total ? fmtNum(r.total) : MV.dash}</td>
                  <td>{r.by ? MV.user + r.by : ''}</td>
                </tr>
              ))}
            </tbody>
            {panel.foot && (
              <tfoot>
                <tr class="inv-mv-foot">
                  <td colSpan={4}>{foot === 'purchases' ? MV.purchases : MV.sales}</td>
                  <td class="inv-mv-q">
                    {panel.foot.qty.map((q) => qtyText(q.qty, shown(q.unit), fmtQty)).join(' + ')}
                  </td>
                  <td class="inv-mv-n">{fmtNum(panel.foot.total)}</td>
                  <td />
                </tr>
              </tfoot>
            )}
          </table>
        </>
      )}
    </div>
  );
}
