// The invoice profit panel (owner only, never printed) and the profit chip of an invoice's head.
// Drawn under the editor's totals, in an opened invoice and in the delivery-note editor.
import type { Doc, Rec } from '../../core/doc';
import { invoiceProfit, profitShown, setProfitShown as setShown, typesByName } from '../../core/income';
import { fmtNum, roundTo } from '../../core/money';
import type { SectionProps } from '../sections';
import { IT } from './texts';
import './income.css';

interface BoxProps {
  doc: Doc;
  inv: Rec;
  role: string;
}

const pct1 = (v: number | null) => roundTo(v ?? 0, 1).toFixed(1);

export function ProfitBox({ doc, inv, role }: BoxProps) {
  const lines = Array.isArray(inv.lines) ? inv.lines : [];
  if (role !== 'owner' || !profitShown(doc) || lines.length === 0) return null;
  const p = invoiceProfit(inv, typesByName(doc));
  if (!p) return <div class="fa-pp fa-pp-none no-print">{IT.ppNone}</div>;
  const bar = Math.max(0, Math.min(100, p.pct ?? 0));
  return (
    <div class={'fa-pp no-print' + (p.profit < 0 ? ' neg' : '')}>
      <div class="fa-pp-h">
        <b>{IT.ppTitle}</b>
        <b class="fa-pp-pct">{pct1(p.pct) + '%'}</b>
      </div>
      <div class="fa-pp-fig">
        <span>
          {IT.ppRevenue} <b>{fmtNum(p.revenue)}</b>
        </span>
        <span>
          {IT.ppCost} <b>{fmtNum(p.cost)}</b>
        </span>
        <span>
          {IT.ppProfit} <b class="fa-pp-net">{fmtNum(p.profit)}</b>
        </span>
      </div>
      <div class="fa-pp-bar">
        <i style={{ width: bar + '%' }} />
      </div>
      {p.missing > 0 && <div class="fa-pp-miss">{IT.ppApprox(p.missing)}</div>}
    </div>
  );
}

/** The chip "ربح x%" of an invoice's head; nothing when every line misses a purchase price. */
export function ProfitChip({ doc, inv, role }: BoxProps) {
  if (role !== 'owner' || !profitShown(doc)) return null;
  const p = invoiceProfit(inv, typesByName(doc));
  if (!p) return null;
  return <span class={'fa-pp-chip no-print' + (p.profit < 0 ? ' neg' : '')}>{IT.ppChip(pct1(p.pct))}</span>;
}

/** The owner's switch of the panel, in the settings of the invoice's look. */
export function ProfitSwitch({ doc, up, role }: SectionProps) {
  if (role !== 'owner') return null;
  return (
    <div class="fa-card fa-pp-set">
      <label>
        <input
          type="checkbox"
          checked={profitShown(doc)}
          onChange={(e) => up(setShown(e.currentTarget.checked))}
        />{' '}
        {IT.ppSwitch}
      </label>
    </div>
  );
}
