// Long tables draw only the rows near the window, with a spacer row for the rows above and one for
// the rows below, so that their part of the page keeps its height and the DOM stays small. The
// window follows the page's scrolling (any scrolling element) and the window's size.
import type { RefObject } from 'preact';
import { useLayoutEffect, useState } from 'preact/hooks';

export interface RowWindowOptions {
  /** tables of this many rows or fewer are drawn whole */
  all: number;
  /** rows drawn beyond each edge of the window */
  buffer: number;
  /** a row's height until one is measured */
  rowH: number;
  /** rows drawn before the table has been measured */
  first: number;
}

/** The rows [from, to) to draw of `count` rows in `body`, and the height a spacer gives each row left out. */
export function useRowWindow(
  count: number,
  body: RefObject<HTMLTableSectionElement>,
  opt: RowWindowOptions,
): { from: number; to: number; rowH: number } {
  // [from, to, row height]: the spacers are drawn again when the measured height moves
  const [range, setRange] = useState<[number, number, number]>([0, opt.first, opt.rowH]);
  useLayoutEffect(() => {
    if (count <= opt.all) return;
    const update = () => {
      const el = body.current;
      if (!el) return;
      // Spacers are sized in the table's own CSS pixels, the window is seen in the screen's: under the
      // page's zoom (the font size setting) they differ by the zoom, read off the body's two sizes.
      const box = el.getBoundingClientRect();
      const zoom = el.offsetHeight > 0 && box.height > 0 ? box.height / el.offsetHeight : 1;
      const top = box.top / zoom;
      const view = window.innerHeight / zoom;
      // the drawn rows' mean height: rows of one table differ (a long name takes two lines)
      const rows = el.querySelectorAll<HTMLElement>('tr[data-id]');
      const first = rows[0];
      const last = rows[rows.length - 1];
      const span = first && last ? last.offsetTop + last.offsetHeight - first.offsetTop : 0;
      setRange((r) => {
        const rowH = span > 0 && Math.abs(span / rows.length - r[2]) > 0.5 ? span / rows.length : r[2];
        const from = Math.max(0, Math.floor(-top / rowH) - opt.buffer);
        const to = Math.max(from, Math.ceil((view - top) / rowH) + opt.buffer);
        return r[0] === from && r[1] === to && r[2] === rowH ? r : [from, to, rowH];
      });
    };
    update();
    window.addEventListener('scroll', update, { capture: true, passive: true });
    window.addEventListener('resize', update);
    return () => {
      window.removeEventListener('scroll', update, { capture: true });
      window.removeEventListener('resize', update);
    };
  }, [count]);
  const rowH = range[2];
  if (count <= opt.all) return { from: 0, to: count, rowH };
  // a window past the end (the list got shorter, or the spacers' guess was short) shows the last rows
  const to = Math.min(count, range[1]);
  return { from: Math.max(0, Math.min(range[0], to - (range[1] - range[0]))), to, rowH };
}
