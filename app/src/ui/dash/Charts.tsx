// The dashboard's two charts, drawn as SVG: the ring of sales by item and the paired bars of six
// months. Names and figures are text nodes (never markup); the bars run right to left, oldest at the
// right, as the page reads.
import type { NameValue } from '../../core/dashboard';
import { dashMoney } from '../../core/dashboard';
import { DT } from './texts';

/** Six fixed colours of the ring, in the order of the largest names. */
export const RING_COLOURS = ['#8a5a2b', '#2f6b45', '#3b6ea5', '#c07a1a', '#8e3b6e', '#5f6b7a'];

export function Ring({ items }: { items: NameValue[] }) {
  const shown = items.filter((x) => x.value > 0.005).slice(0, 6);
  if (!shown.length) return <div class="fa-dim fa-dsh-none">{DT.noSales}</div>;
  const sum = shown.reduce((s, x) => s + x.value, 0);
  const R = 40;
  const C = 2 * Math.PI * R;
  let at = 0;
  return (
    <div class="fa-dsh-ring">
      <svg viewBox="0 0 100 100" role="img" aria-label={DT.byTypeChart}>
        <title>{DT.byTypeChart}</title>
        <circle cx="50" cy="50" r={R} fill="none" stroke="#eee6da" stroke-width="16" />
        {shown.map((x, i) => {
          const len = (x.value / sum) * C;
          const seg = (
            <circle
              key={x.name}
              cx="50"
              cy="50"
              r={R}
              fill="none"
              stroke={RING_COLOURS[i]}
              stroke-width="16"
              stroke-dasharray={len + ' ' + (C - len)}
              stroke-dashoffset={-at}
              transform="rotate(-90 50 50)"
            >
              <title>{x.name}</title>
            </circle>
          );
          at += len;
          return seg;
        })}
      </svg>
      <ul class="fa-dsh-legend">
        {shown.map((x, i) => (
          <li key={x.name}>
            <i style={{ background: RING_COLOURS[i] }} />
            <span class="fa-dsh-lname">{x.name}</span>
            <b>{dashMoney(x.value)}</b>
          </li>
        ))}
      </ul>
    </div>
  );
}

export interface MonthBar {
  month: string;
  sales: number;
  purchases: number;
}

/** Paired bars per month, each a whole percentage of the largest value shown. */
export function MonthBars({ months }: { months: MonthBar[] }) {
  const max = Math.max(1, ...months.flatMap((m) => [m.sales, m.purchases]));
  const W = 360;
  const H = 170;
  const base = 140;
  const slot = W / months.length;
  const bw = slot * 0.3;
  const h = (v: number) => (Math.round((Math.max(0, v) / max) * 100) / 100) * (base - 14);
  return (
    <div class="fa-dsh-bars">
      <svg viewBox={`0 0 ${W} ${H}`} role="img" aria-label={DT.monthsChart}>
        <title>{DT.monthsChart}</title>
        <line x1="0" x2={W} y1={base} y2={base} stroke="#d8cbb6" />
        {months.map((m, i) => {
          // oldest at the right: slot i counts from the right edge
          const right = W - i * slot;
          const cx = right - slot / 2;
          const hs = h(m.sales);
          const hp = h(m.purchases);
          return (
            <g key={m.month} class="fa-dsh-month" data-month={m.month}>
              <rect class="fa-dsh-bs" x={cx} y={base - hs} width={bw} height={hs} rx="2">
                <title>{DT.netSales + ' ' + m.month}</title>
              </rect>
              <rect class="fa-dsh-bp" x={cx - bw} y={base - hp} width={bw} height={hp} rx="2">
                <title>{DT.purchases + ' ' + m.month}</title>
              </rect>
              <text x={cx} y={base + 18} text-anchor="middle">
                {String(Number(m.month.slice(5, 7)))}
              </text>
            </g>
          );
        })}
      </svg>
      <div class="fa-dsh-key">
        <span>
          <i class="fa-dsh-ks" />
          {DT.netSales}
        </span>
        <span>
          <i class="fa-dsh-kp" />
          {DT.purchases}
        </span>
      </div>
    </div>
  );
}
