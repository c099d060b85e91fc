// The moving message bar: the text with a 72-px gap, laid twice in a row that slides by half its
// width every `dur` seconds without end. It never prints.
import { useEffect } from 'preact/hooks';
import { readTicker, tickerText, type Ticker } from '../../core/brand';

export function TickerBar({ t, text, preview }: { t: Ticker; text: string; preview?: boolean }) {
  const style: Record<string, string> = {
    '--tk-fs': t.fs + 'px',
    '--tk-dur': t.dur + 's',
  };
  if (t.bg) style['--tk-bg'] = t.bg;
  if (t.fg) style['--tk-fg'] = t.fg;
  return (
    <div
      class={'tk-bar no-print' + (preview ? ' tk-pv' : '')}
      style={style}
      aria-hidden={preview ? 'true' : undefined}
    >
      <div class={'tk-row' + (t.dir === 'rtl' ? ' tk-rev' : '')} dir="ltr">
        <span class="tk-t">{text}</span>
        <span class="tk-t" aria-hidden="true">
          {text}
        </span>
      </div>
    </div>
  );
}

/** The bar at the top of every page, while it is on and has text; the page root makes room for it. */
export function PageTicker({ tick }: { tick: unknown }) {
  const t = readTicker(tick);
  const text = tickerText(t);
  useEffect(() => {
    const root = document.documentElement;
    if (!text) return;
    root.classList.add('fa-tick-on');
    root.style.setProperty('--fa-tick-h', t.fs + 16 + 'px');
    return () => {
      root.classList.remove('fa-tick-on');
      root.style.removeProperty('--fa-tick-h');
    };
  }, [text, t.fs]);
  return text ? <TickerBar t={t} text={text} /> : null;
}
