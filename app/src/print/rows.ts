// Tables too long to draw whole on screen (an account statement of years) draw a window of their
// rows. Their body carries `data-rows-window` and, as a property of the element, a function that
// draws every row into a given body. Each copy made for print goes through fillWindows, so the
// paper always gets every row. The function lives on the element (not in a module's map) because
// the print patches run from a script of their own, with their own copy of this module.
export const WINDOW_ATTR = 'data-rows-window';
const FILL = '__faAllRows';

type Fill = (into: Element) => void;

/** Marks `body` as drawing a window of its rows; `fill` draws every row into another body. */
export function drawsWindow(body: Element, fill: Fill): void {
  body.setAttribute(WINDOW_ATTR, '');
  (body as unknown as Record<string, Fill>)[FILL] = fill;
}

function windows(el: Element): Element[] {
  const inside = [...el.querySelectorAll(`[${WINDOW_ATTR}]`)];
  return el.hasAttribute(WINDOW_ATTR) ? [el, ...inside] : inside;
}

/**
 * `copy` is a copy of `from` (its markup or a clone): every windowed body in it gets every row,
 * drawn by the original's function, and loses its mark.
 */
export function fillWindows(from: Element, copy: Element): void {
  const originals = windows(from);
  const copies = windows(copy);
  originals.forEach((el, i) => {
    const fill = (el as unknown as Record<string, Fill | undefined>)[FILL];
    const into = copies[i];
    if (!into || typeof fill !== 'function') return;
    into.textContent = '';
    fill(into);
    into.removeAttribute(WINDOW_ATTR);
  });
}
