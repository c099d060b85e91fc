// The owner's dashboard panel: five grids of cards, each left out when switched off, a grid left out
// when all its cards are. Figures come from core/dashboard.ts over the loaded document, computed only
// while the panel is shown and kept until the document changes.
import type { ComponentChildren } from 'preact';
import { useMemo } from 'preact/hooks';
import { dashboard, dashMoney, hiddenCards, type CardId, type Dash } from '../../core/dashboard';
import { localDay } from '../../core/dates';
import { fmtQty } from '../../core/money';
import type { SectionProps } from '../sections';
import { MonthBars, Ring } from './Charts';
import { CARD_LABELS, DT } from './texts';
import './dash.css';

function Card({ id, children, cls = '' }: { id: CardId; children: ComponentChildren; cls?: string }) {
  return (
    <section class={'fa-card fa-dsh-card ' + cls} data-card={id}>
      <h3>{CARD_LABELS[id]}</h3>
      {children}
    </section>
  );
}

function Figure({ value, note, tone }: { value: string; note: ComponentChildren; tone?: 'good' | 'bad' }) {
  return (
    <>
      <b class={'fa-dsh-fig' + (tone ? ' ' + tone : '')}>{value}</b>
      <div class="fa-dsh-note">{note}</div>
    </>
  );
}

function figureCards(d: Dash): [CardId, ComponentChildren][] {
  const tone = d.profit >= 0 ? 'good' : 'bad';
  return [
    ['sales', <Figure value={dashMoney(d.sales)} note={DT.month(Number(d.month.slice(5, 7)))} />],
    [
      'profit',
      <Figure
        value={dashMoney(d.profit)}
        tone={tone}
        note={d.missing > 0 ? DT.missing(d.missing) : DT.profitNote}
      />,
    ],
    ['cash', <Figure value={dashMoney(d.cash)} note={DT.cashNote} tone={d.cash < 0 ? 'bad' : undefined} />],
    ['invValue', <Figure value={dashMoney(d.stockValue)} note={DT.stockNote} />],
    ['purchases', <Figure value={dashMoney(d.purchases)} note={DT.purchasesNote} />],
    ['expenses', <Figure value={dashMoney(d.expenses)} note={DT.expensesNote} />],
  ];
}

function TopTable({ heads, rows, none }: { heads: readonly string[]; rows: string[][]; none: string }) {
  if (!rows.length) return <div class="fa-dim fa-dsh-none">{none}</div>;
  return (
    <table class="fa-dsh-tb">
      <thead>
        <tr>
          {heads.map((h) => (
            <th key={h}>{h}</th>
          ))}
        </tr>
      </thead>
      <tbody>
        {rows.map((r, i) => (
          <tr key={i}>
            {r.map((c, j) => (
              <td key={j} dir={j === 2 ? 'ltr' : undefined}>
                {c}
              </td>
            ))}
          </tr>
        ))}
      </tbody>
    </table>
  );
}

function Bars({ items }: { items: { label: string; value: number; extra?: string }[] }) {
  const max = Math.max(1, ...items.map((x) => x.value));
  return (
    <div class="fa-dsh-hbars">
      {items.map((x) => (
        <div class="fa-dsh-hbar" key={x.label}>
          <span class="fa-dsh-hl">{x.label}</span>
          <span class="fa-dsh-ht">
            <i style={{ width: Math.round((Math.max(0, x.value) / max) * 100) + '%' }} />
          </span>
          <b>{dashMoney(x.value)}</b>
          {x.extra && <small>{x.extra}</small>}
        </div>
      ))}
    </div>
  );
}

function grids(d: Dash): [CardId, ComponentChildren][][] {
  const a = d.aging;
  return [
    figureCards(d),
    [
      [
        'top',
        <TopTable
          heads={DT.heads}
          none={DT.noInvoices}
          rows={d.top.map((t) => [t.no, t.name, t.date, dashMoney(t.total)])}
        />,
      ],
      [
        'topPur',
        <TopTable
          heads={DT.headsPur}
          none={DT.noPurchases}
          rows={d.topPur.map((t) => [t.no, t.name, t.date, dashMoney(t.amount)])}
        />,
      ],
    ],
    [
      [
        'today',
        <>
          <div class="fa-dsh-minis">
            <div>
              <span>{DT.collected}</span>
              <b>{dashMoney(d.collected)}</b>
            </div>
            <div>
              <span>{DT.inStock}</span>
              <b>{d.stock.length}</b>
            </div>
          </div>
          {d.stock.length ? (
            <ul class="fa-dsh-stock">
              {d.stock.slice(0, 5).map((s) => (
                <li key={s.name}>
                  <span>{s.name}</span>
                  <b dir="ltr">{fmtQty(s.qty) + (s.unit ? ' ' + s.unit : '')}</b>
                </li>
              ))}
            </ul>
          ) : (
            <div class="fa-dim fa-dsh-none">{DT.noStock}</div>
          )}
        </>,
      ],
      ['byType', <Ring items={d.byType} />],
      ['months', <MonthBars months={d.months} />],
    ],
    [
      [
        'aging',
        a.count ? (
          <>
            <div class="fa-dsh-minis">
              <div>
                <span>{DT.agingTotal}</span>
                <b>{dashMoney(a.total)}</b>
                <small>{DT.agingTotalNote}</small>
              </div>
              <div>
                <span>{DT.agingCount}</span>
                <b>{a.count}</b>
              </div>
            </div>
            <Bars
              items={DT.buckets.map((label, i) => ({
                label,
                value: a.buckets[i],
                extra: String(a.counts[i]),
              }))}
            />
            {a.undated.count > 0 && (
              <div class="fa-dsh-note">{DT.undated(a.undated.count, dashMoney(a.undated.amount))}</div>
            )}
            {Math.abs(d.custDebt - a.total) > 1 && (
              <div class="fa-dsh-note">{DT.allDebt(dashMoney(d.custDebt))}</div>
            )}
          </>
        ) : (
          <div class="fa-dim fa-dsh-none">{DT.noAging}</div>
        ),
      ],
    ],
    [
      [
        'salesmen',
        d.salesmen.length ? (
          <Bars items={d.salesmen.map((s) => ({ label: s.name, value: s.value }))} />
        ) : (
          <div class="fa-dim fa-dsh-none">{DT.noSalesmen}</div>
        ),
      ],
      [
        'debts',
        <div class="fa-dsh-minis">
          <div>
            <span>{DT.custDebt}</span>
            <b>{dashMoney(d.custDebt)}</b>
            {d.custCredit > 0.5 && <small>{DT.custCredit(dashMoney(d.custCredit))}</small>}
          </div>
          <div>
            <span>{DT.suppDebt}</span>
            <b>{dashMoney(d.suppDebt)}</b>
            {d.suppCredit > 0.5 && <small>{DT.suppCredit(dashMoney(d.suppCredit))}</small>}
          </div>
        </div>,
      ],
    ],
  ];
}

export function Dashboard({ doc }: SectionProps) {
  const today = localDay(new Date());
  const d = useMemo(() => dashboard(doc, today), [doc, today]);
  const hidden = hiddenCards(doc);
  return (
    <div class="fa-dash">
      <div class="fa-dsh-head">
        <h2>{DT.title}</h2>
        <span class="fa-dsh-badge">{DT.badge('\u2066' + d.from + '\u2069', '\u2066' + d.to + '\u2069')}</span>
      </div>
      {grids(d).map((g, i) => {
        const shown = g.filter(([id]) => !hidden.has(id));
        if (!shown.length) return null;
        return (
          <div key={i} class={'fa-dsh-grid fa-dsh-g' + (i + 1)}>
            {shown.map(([id, body]) => (
              <Card key={id} id={id}>
                {body}
              </Card>
            ))}
          </div>
        );
      })}
    </div>
  );
}
