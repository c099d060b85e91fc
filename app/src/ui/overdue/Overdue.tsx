// The overdue customers window: shown over the main screen the first time a factory's document is
// shown after the page loads or after switching factories, when someone is overdue. Closed by
// "إغلاق" (which has the focus) or a click outside its box; a customer's name opens his statement.
import { useEffect, useRef, useState } from 'preact/hooks';
import { localDay } from '../../core/dates';
import { fmtNum } from '../../core/money';
import { overdueSteps, type OverdueRow } from '../../core/overdue';
import { getState } from '../../data/store';
import { openStatement } from '../customers/openStatement';
import type { SectionProps } from '../sections';
import { measured } from '../shell/measure';
import { OV } from './texts';
import './overdue.css';

declare global {
  interface Window {
    /** set before the application starts, the window is never shown (tests of other screens) */
    __faOverdueOff?: boolean;
  }
}

/** Rows drawn at a time: a factory can have hundreds of overdue customers. */
const PAGE = 100;
/** The list is made in idle slices of this many ms (each measured as "fa-overdue"). */
const SLICE_MS = 8;

/** The factory whose document was last looked at; null until the first one after the page loads. */
let lookedAt: number | null = null;

export function OverdueAlert({ doc }: SectionProps) {
  const [rows, setRows] = useState<OverdueRow[] | null>(null);
  const [shown, setShown] = useState(PAGE);
  const close = useRef<HTMLButtonElement>(null);
  const { fid, status, switching } = getState();
  useEffect(() => {
    if (status !== 'ready' || switching || lookedAt === fid) return;
    lookedAt = fid;
    if (window.__faOverdueOff) return;
    const steps = overdueSteps(doc, localDay(new Date()));
    const slice = () => {
      const list = measured('fa-overdue', () => {
        const t0 = performance.now();
        for (;;) {
          const r = steps.next();
          if (r.done) return r.value;
          if (performance.now() - t0 >= SLICE_MS) return null;
        }
      });
      if (!list) {
        setTimeout(slice, 0);
        return;
      }
      setShown(PAGE);
      setRows(list.length ? list : null);
    };
    setTimeout(slice, 0);
  });
  useEffect(() => close.current?.focus(), [rows]);
  if (!rows) return null;
  const hide = () => setRows(null);
  return (
    <div
      class="fa-outmodal fa-ovd no-print"
      onClick={(e) => {
        if (e.target === e.currentTarget) hide();
      }}
    >
      <div class="fa-ovd-box" role="dialog" aria-modal="true" aria-labelledby="fa-ovd-title">
        <h3 id="fa-ovd-title">{OV.title(rows.length)}</h3>
        <div class="fa-ovd-scroll">
          <table class="fa-ovd-tb">
            <thead>
              <tr>
                <th>{OV.name}</th>
                <th>{OV.balance}</th>
                <th>{OV.since}</th>
                <th>{OV.days}</th>
              </tr>
            </thead>
            <tbody>
              {rows.slice(0, shown).map((r) => (
                <tr key={r.id}>
                  <td>
                    <button
                      type="button"
                      class="fa-link"
                      onClick={() => {
                        hide();
                        openStatement('customers', r.id);
                      }}
                    >
                      {r.name}
                    </button>
                  </td>
                  <td class="n">{fmtNum(r.balance)}</td>
                  <td>{r.since + (r.paid ? '' : OV.sale)}</td>
                  <td class="n">{r.days}</td>
                </tr>
              ))}
            </tbody>
          </table>
          {rows.length > shown && (
            <button type="button" class="fa-btn fa-ghost fa-ovd-more" onClick={() => setShown(shown + PAGE)}>
              {OV.more}
            </button>
          )}
        </div>
        <button ref={close} type="button" class="fa-btn" onClick={hide}>
          {OV.close}
        </button>
      </div>
    </div>
  );
}
