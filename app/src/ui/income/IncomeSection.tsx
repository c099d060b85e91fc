// The income statement tab: the range (two date boxes and three presets), the cost basis, and the
// report sheet that prints alone. Every figure comes from core/income.ts.
import { useMemo, useRef, useState } from 'preact/hooks';
import { localDay } from '../../core/dates';
import { pictureAddress } from '../../core/doc';
import {
  fmtFigure,
  incomeStatement,
  margin,
  presetRange,
  reportRange,
  shareOf,
  type CostBasis,
  type Income,
  type Preset,
} from '../../core/income';
import { fmtNum } from '../../core/money';
import { PrintButton } from '../print';
import type { SectionProps } from '../sections';
import { shown } from '../common/lang';
import { inLang } from '../../core/lang';
import { docAttrs, usePrintLang } from '../print/printLang';
import { IT as IT_TABLE } from './texts';
import './income.css';

type RowKind = 'line' | 'total' | 'final';

function Row({
  label,
  value,
  net,
  kind = 'line',
}: {
  label: string;
  value: number;
  net: number;
  kind?: RowKind;
}) {
  return (
    <tr class={'fa-is-' + kind + (value < -0.004 ? ' neg' : '')}>
      <td>{label}</td>
      <td class="n">{fmtFigure(value)}</td>
      <td class="p">{shareOf(value, net)}</td>
    </tr>
  );
}

function Head({ label }: { label: string }) {
  return (
    <tr class="fa-is-sec">
      <th colSpan={3}>{label}</th>
    </tr>
  );
}

function Brand({ doc }: { doc: SectionProps['doc'] }) {
  const b = (doc.brand && typeof doc.brand === 'object' ? doc.brand : {}) as Record<string, unknown>;
  const logo = pictureAddress(b.logo);
  const text = (v: unknown) => (typeof v === 'string' ? v : '');
  return (
    <div class="fa-is-brand">
      {logo && <img class="fa-is-logo" src={logo} alt="" />}
      <div>
        <b class="fa-is-fname">{text(b.name)}</b>
        {text(b.sub) && <div class="fa-is-fsub">{text(b.sub)}</div>}
      </div>
    </div>
  );
}

/**
 * The report sheet of one range: what "طباعة القائمة" prints. It is drawn in the language documents
 * print in, so the screen, the paper and a PDF of it read alike.
 */
export function IncomeSheet({ doc, inc }: { doc: SectionProps['doc']; inc: Income }) {
  const pl = usePrintLang();
  const IT = inLang(IT_TABLE, pl);
  const N = inc.net;
  const m = margin(inc);
  const byBuy = inc.basis === 'buy';
  return (
    <div class="fa-is-sheet" {...docAttrs(pl)}>
      <Brand doc={doc} />
      <h2 class="fa-is-title">{IT.title}</h2>
      <div class="fa-is-period">
        {IT.period('\u2066' + inc.from + '\u2069', '\u2066' + inc.to + '\u2069')}
      </div>
      <div class="fa-is-heads">
        <div>
          <span>{IT.netSales}</span>
          <b>{fmtFigure(N)}</b>
        </div>
        <div>
          <span>{IT.grossProfit}</span>
          <b class={inc.grossProfit < -0.004 ? 'neg' : ''}>{fmtFigure(inc.grossProfit)}</b>
        </div>
        <div class={'fa-is-np ' + (inc.netProfit < -0.004 ? 'neg' : 'pos')}>
          <span>{IT.netProfit}</span>
          <b>
            {fmtFigure(inc.netProfit)}
            {m !== null && ' · \u2066' + m + '%\u2069'}
          </b>
        </div>
      </div>
      <table class="fa-is-tb">
        <thead>
          <tr>
            {IT.heads.map((h) => (
              <th key={h}>{h}</th>
            ))}
          </tr>
        </thead>
        <tbody>
          <Head label={IT.revenue(inc.count)} />
          <Row label={IT.gross} value={inc.gross} net={N} />
          <Row label={IT.discounts} value={-inc.discounts} net={N} />
          {inc.transport > 0 && <Row label={IT.transport} value={inc.transport} net={N} />}
          {inc.monthly > 0 && <Row label={IT.monthly} value={-inc.monthly} net={N} />}
          {inc.returns > 0.005 && <Row label={IT.returns} value={-inc.returns} net={N} />}
          <Row label={IT.netSales} value={N} net={N} kind="total" />

          <Head label={IT.costHead} />
          {byBuy ? (
            <>
              <Row label={IT.estCost} value={-inc.cost} net={N} />
              {inc.returnCost > 0.005 && <Row label={IT.returnCost} value={inc.returnCost} net={N} />}
              {inc.missing > 0 && (
                <tr class="fa-is-warn">
                  <td colSpan={3}>{IT.missingWarn(inc.missing)}</td>
                </tr>
              )}
            </>
          ) : (
            <>
              <Row label={IT.purchases} value={-inc.purchases} net={N} />
              {inc.supplierReturns > 0.005 && (
                <Row label={IT.supplierReturns} value={inc.supplierReturns} net={N} />
              )}
            </>
          )}
          <Row label={IT.grossProfit} value={inc.grossProfit} net={N} kind="total" />

          <Head label={IT.expensesHead} />
          {inc.expenses.map((e) => (
            <Row key={e.cat} label={shown(e.cat, pl)} value={-e.amount} net={N} />
          ))}
          {inc.salaries > 0 && <Row label={IT.salaries(inc.employees)} value={-inc.salaries} net={N} />}
          {inc.expenses.length === 0 && !inc.salaries && (
            <tr class="fa-is-line">
              <td>{IT.noExpenses}</td>
              <td class="n">0</td>
              <td class="p" />
            </tr>
          )}
          <Row label={IT.totalExpenses} value={-inc.totalExpenses} net={N} kind="total" />

          {inc.other > 0.005 && (
            <>
              <Head label={IT.otherHead} />
              <Row label={IT.other} value={inc.other} net={N} />
            </>
          )}
          <Row label={IT.netProfit} value={inc.netProfit} net={N} kind="final" />
        </tbody>
      </table>
      <div class="fa-is-notes">
        <p>{IT.noteTax(fmtNum(inc.tax))}</p>
        <p>{IT.noteExpenses}</p>
        <p>
          {byBuy
            ? IT.noteBuy + (inc.missing > 0 ? IT.noteMissing(inc.missing) : '') + IT.noteEnd
            : IT.notePurchases}
        </p>
      </div>
    </div>
  );
}

export function IncomeSection({ doc }: SectionProps) {
  const IT = IT_TABLE;
  const today = localDay(new Date());
  const [preset, setPreset] = useState<Preset>('month');
  const [typed, setTyped] = useState(() => presetRange('month', today));
  const [basis, setBasis] = useState<CostBasis>('buy');
  const sheet = useRef<HTMLDivElement>(null);
  const range = reportRange(typed.from, typed.to, preset, today);
  const inc = useMemo(
    () => incomeStatement(doc, range.from, range.to, basis),
    [doc, range.from, range.to, basis],
  );
  const choose = (p: Preset) => {
    setPreset(p);
    setTyped(presetRange(p, today));
  };
  return (
    <div class="fa-income">
      <div class="fa-card fa-is-ctl no-print">
        <label>
          {IT.from}{' '}
          <input
            type="date"
            class="fa-in fa-is-from"
            value={typed.from}
            onInput={(e) => setTyped({ ...typed, from: e.currentTarget.value })}
          />
        </label>
        <label>
          {IT.to}{' '}
          <input
            type="date"
            class="fa-in fa-is-to"
            value={typed.to}
            onInput={(e) => setTyped({ ...typed, to: e.currentTarget.value })}
          />
        </label>
        {(['month', 'last', 'year'] as const).map((p) => (
          <button key={p} type="button" class="fa-btn fa-ghost" data-preset={p} onClick={() => choose(p)}>
            {IT.presets[p]}
          </button>
        ))}
        <span class="fa-is-basis">
          {IT.costLabel}
          {(['buy', 'purchases'] as const).map((b) => (
            <button
              key={b}
              type="button"
              class={'fa-btn' + (basis === b ? ' on' : ' fa-ghost')}
              data-basis={b}
              onClick={() => setBasis(b)}
            >
              {IT.bases[b]}
            </button>
          ))}
        </span>
      </div>
      <div class="fa-card fa-is-card" ref={sheet}>
        <IncomeSheet doc={doc} inc={inc} />
      </div>
      <div class="fa-is-actions no-print">
        <PrintButton target={() => sheet.current?.querySelector('.fa-is-sheet')} multi>
          {IT.print}
        </PrintButton>
      </div>
    </div>
  );
}
