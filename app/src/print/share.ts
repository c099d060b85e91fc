// Pictures and PDF files of a document on screen. The element is laid out at its full width, its
// table measured, and drawn once as an SVG picture (html-to-image, loaded on the first use so the
// main script does not carry it); each A5-shaped page is then drawn from that picture straight into
// a canvas of its own, so a long statement never needs one canvas taller than the browser allows.
import { planPages, type TableMarks } from '../core/share';

/** Pixels per CSS pixel of the page pictures. */
export const RATIO = 2;
/** White margin around the element, in CSS pixels. */
export const MARGIN = 12;
const JPEG_QUALITY = 0.92;
const LAYOUT_WAIT_MS = 60;

export interface PagePicture {
  blob: Blob;
  width: number;
  height: number;
}

type Undo = () => void;

function setImportant(el: HTMLElement, props: Record<string, string>, undo: Undo[]): void {
  const before = el.getAttribute('style');
  for (const [k, v] of Object.entries(props)) el.style.setProperty(k, v, 'important');
  undo.push(() => {
    if (before === null) el.removeAttribute('style');
    else el.setAttribute('style', before);
  });
}

/**
 * Dresses the document for a picture: body cells of lines tables (`fa-st`) outside the "البيان"
 * column 2 px larger, the sheet's figures (`fa-sh-grid`, `fa-sh-final`) in weight 900.
 */
function dress(el: HTMLElement, undo: Undo[]): void {
  el.querySelectorAll<HTMLTableElement>('table.fa-st').forEach((t) => {
    const heads = [...(t.tHead?.rows[0]?.cells ?? [])];
    const skip = heads.findIndex(
      (c) => c.classList.contains('fa-col-desc') || c.textContent?.trim() === 'البيان',
    );
    for (const body of Array.from(t.tBodies))
      for (const row of Array.from(body.rows))
        Array.from(row.cells).forEach((cell, i) => {
          if (i === skip) return;
          const size = parseFloat(getComputedStyle(cell).fontSize) || 14;
          setImportant(cell, { 'font-size': size + 2 + 'px' }, undo);
        });
  });
  el.querySelectorAll<HTMLElement>('.fa-sh-grid, .fa-sh-final').forEach((b) =>
    setImportant(b, { 'font-weight': '900' }, undo),
  );
}

function shown(el: Element): boolean {
  return el.getClientRects().length > 0;
}

/** The element's height and, when its first table has a visible head and rows, the table marks. */
function measure(el: HTMLElement): { height: number; marks: TableMarks | null } {
  const hidden: [HTMLElement, string | null][] = [];
  el.querySelectorAll<HTMLElement>('.no-print').forEach((n) => {
    hidden.push([n, n.getAttribute('style')]);
    n.style.setProperty('display', 'none', 'important');
  });
  try {
    const top = el.getBoundingClientRect().top;
    const height = el.getBoundingClientRect().height;
    const table = el.querySelector('table');
    let marks: TableMarks | null = null;
    if (table && table.tHead && shown(table.tHead)) {
      const rows = [...table.tBodies].flatMap((b) => [...b.rows]).filter(shown);
      if (rows.length)
        marks = {
          headBottom: table.tHead.getBoundingClientRect().bottom - top,
          rowBottoms: rows.map((r) => r.getBoundingClientRect().bottom - top),
        };
    }
    return { height, marks };
  } finally {
    for (const [n, s] of hidden) {
      if (s === null) n.removeAttribute('style');
      else n.setAttribute('style', s);
    }
  }
}

function loadImage(url: string): Promise<HTMLImageElement> {
  return new Promise((resolve, reject) => {
    const img = new Image();
    img.onload = () => resolve(img);
    img.onerror = () => reject(new Error('the picture could not be drawn'));
    img.decoding = 'sync';
    img.src = url;
  });
}

function toBlob(canvas: HTMLCanvasElement, type: string): Promise<Blob> {
  return new Promise((resolve, reject) =>
    canvas.toBlob((b) => (b && b.size ? resolve(b) : reject(new Error('empty page'))), type, JPEG_QUALITY),
  );
}

/** True when a small copy of the picture holds anything but white: a failed drawing is blank. */
function hasInk(img: HTMLImageElement, w: number, h: number): boolean {
  const c = document.createElement('canvas');
  c.width = 48;
  c.height = Math.max(1, Math.min(2000, Math.round((48 * h) / w)));
  const ctx = c.getContext('2d')!;
  ctx.fillStyle = '#fff';
  ctx.fillRect(0, 0, c.width, c.height);
  ctx.drawImage(img, 0, 0, c.width, c.height);
  const data = ctx.getImageData(0, 0, c.width, c.height).data;
  for (let i = 0; i < data.length; i += 4)
    if (data[i] < 245 || data[i + 1] < 245 || data[i + 2] < 245) return true;
  return false;
}

/**
 * The element as A5-shaped page pictures (PNG or JPEG), its table head repeated on every page.
 * Throws when the element cannot be drawn or comes out blank; the element's styles are put back in
 * every case.
 */
export async function capturePages(el: HTMLElement, type: 'png' | 'jpeg'): Promise<PagePicture[]> {
  const undo: Undo[] = [];
  try {
    const tables = [...el.querySelectorAll<HTMLElement>('table')];
    const scrolls = [...el.querySelectorAll<HTMLElement>('.fa-scroll')];
    const W = Math.ceil(
      Math.max(
        560,
        ...scrolls.map((s) => s.scrollWidth + 2),
        ...tables.map((t) => Math.max(t.scrollWidth, t.getBoundingClientRect().width) + 2),
      ),
    );
    setImportant(
      el,
      { width: W + 'px', 'max-width': 'none', overflow: 'visible', 'box-sizing': 'border-box' },
      undo,
    );
    for (const s of scrolls) setImportant(s, { overflow: 'visible' }, undo);
    dress(el, undo);
    await new Promise((r) => setTimeout(r, LAYOUT_WAIT_MS));
    const { height, marks } = measure(el);
    const H = Math.ceil(height);
    const { toSvg } = await import('html-to-image');
    const url = await toSvg(el, {
      width: W + 2 * MARGIN,
      height: H + 2 * MARGIN,
      backgroundColor: '#fff',
      cacheBust: true,
      filter: (n) => !(n instanceof Element && n.classList.contains('no-print')),
      style: { margin: MARGIN + 'px', width: W + 'px', height: H + 'px', backgroundColor: '#fff' },
    });
    const img = await loadImage(url);
    const cw = W + 2 * MARGIN;
    const ch = H + 2 * MARGIN;
    if (!hasInk(img, cw, ch)) throw new Error('the picture came out blank');
    const S = Math.round(cw * RATIO);
    const T = Math.round(ch * RATIO);
    const plan = planPages(S, T, marks, RATIO, MARGIN);
    const P = Math.round((S * 595) / 420);
    const out: PagePicture[] = [];
    for (const slices of plan) {
      const canvas = document.createElement('canvas');
      canvas.width = S;
      canvas.height = P;
      const ctx = canvas.getContext('2d')!;
      ctx.fillStyle = '#fff';
      ctx.fillRect(0, 0, S, P);
      let y = 0;
      for (const [a, b0] of slices) {
        const b = Math.min(b0, a + P - y);
        if (b <= a) continue;
        ctx.drawImage(img, 0, a / RATIO, cw, (b - a) / RATIO, 0, y, S, b - a);
        y += b - a;
      }
      out.push({ blob: await toBlob(canvas, 'image/' + type), width: S, height: P });
      canvas.width = canvas.height = 0;
    }
    return out;
  } finally {
    for (const u of undo.reverse()) u();
  }
}
