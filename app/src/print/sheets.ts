// Shaping of the sheets inside the print root: sheets grow with their content from a page-high
// minimum, the lines table gets fixed column widths, captions leave absolute placement; and on
// A5 portrait the print zone is zoomed until it fits the page.
import { a5Scale, a5ZoomText } from '../core/print';

export const ROOT_ID = 'fa-printroot';
/** Elements that are sheets: any class attribute containing one of these texts. */
export const SHEET_SELECTOR = '[class*="fa-sk"],[class*="fa-sheet"],[class*="hd-sheet"]';
const CAPTION_SELECTOR = '[class*="fa-hd-r"],[class*="fa-cap"],[class*="fa-caplogo"]';
// the lines table's measure and description columns, known by their heading in either language
const NARROW_HEADS: Record<string, string> = {
  العرض: '6.8%',
  الطول: '6.8%',
  الارتفاع: '6.8%',
  البيان: '24.9%',
  Width: '6.8%',
  Length: '6.8%',
  Height: '6.8%',
  Description: '24.9%',
};

function imp(el: HTMLElement, props: Record<string, string>): void {
  for (const k in props) el.style.setProperty(k, props[k], 'important');
}

/**
 * Normalises the sheets of a print root. The sheets' minimum height comes from the root's
 * `data-min` (a CSS length, 268mm when absent), and is 0 on A5 (`fa-a5p`).
 */
export function normaliseSheets(root: Element): void {
  const min = root.classList.contains('fa-a5p') ? '0' : (root as HTMLElement).dataset?.min || '268mm';
  root.querySelectorAll<HTMLElement>(SHEET_SELECTOR).forEach((el) =>
    imp(el, {
      display: 'flex',
      'flex-direction': 'column',
      height: 'auto',
      overflow: 'visible',
      'min-height': min,
    }),
  );
  root.querySelectorAll<HTMLTableElement>('table.fa-st').forEach((t) => {
    // Full width within the table's own side margins, so that it never runs past the sheet's edge.
    const cs = t.ownerDocument.defaultView?.getComputedStyle(t);
    const side = cs ? (parseFloat(cs.marginLeft) || 0) + (parseFloat(cs.marginRight) || 0) : 0;
    imp(t, { 'table-layout': 'fixed', width: side > 0 ? 'calc(100% - ' + side + 'px)' : '100%' });
    t.querySelectorAll<HTMLElement>('th, thead td').forEach((c) => {
      const w = NARROW_HEADS[(c.textContent || '').trim()];
      if (w) imp(c, { width: w });
    });
  });
  root
    .querySelectorAll<HTMLElement>(CAPTION_SELECTOR)
    .forEach((el) =>
      imp(el, { position: 'static', left: 'auto', right: 'auto', transform: 'none', 'max-width': '100%' }),
    );
}

/**
 * Fits the print zone on an A5 portrait page: lets the sheets take their natural height, then
 * zooms the zone down until its content fits. Acts only while a narrow print is up; stops quietly
 * when the zone cannot be measured.
 */
export function fitA5(doc: Document = document): void {
  const body = doc.body;
  if (!body || !body.classList.contains('fa-p1') || !body.classList.contains('fa-narrow')) return;
  const root = doc.getElementById(ROOT_ID);
  if (!root) return;
  root.querySelectorAll<HTMLElement>(SHEET_SELECTOR).forEach((el) => {
    const s = el.style;
    if (s.height) s.setProperty('height', 'auto', 'important');
    if (s.minHeight) s.setProperty('min-height', '0', 'important');
    if (s.overflow) s.setProperty('overflow', 'visible', 'important');
  });
  const zone = root.querySelector<HTMLElement>('.fa-pz');
  if (!zone) return;
  zone.style.setProperty('zoom', '1');
  const w = zone.scrollWidth || zone.getBoundingClientRect().width;
  const h = zone.scrollHeight;
  const k = a5Scale(w, h);
  if (k === null) return;
  zone.style.setProperty('zoom', a5ZoomText(k));
}
