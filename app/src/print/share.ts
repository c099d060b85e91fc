// Pictures and PDF files of a document on screen. The element is laid out at its full width, its
// table measured, and drawn as SVG pictures (html-to-image, loaded on the first use so the main
// script does not carry it): one for a short document, one per band of a few pages for a long one.
// Each A5-shaped page is drawn from its band's picture straight into a canvas of its own, so a long
// statement never needs one canvas, nor one picture, that grows with its rows.
import {
  faceFileUrl,
  familiesOf,
  familyName,
  inlineFace,
  pageHeight,
  planBands,
  planPages,
  type TableMarks,
} from '../core/share';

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
interface Measured {
  height: number;
  marks: TableMarks | null;
  /** the measured body rows, with their tops (CSS pixels from the element's top) */
  rows: { el: HTMLTableRowElement; top: number }[];
}

function measure(el: HTMLElement): Measured {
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
    let measured: Measured['rows'] = [];
    if (table && table.tHead && shown(table.tHead)) {
      const rows = [...table.tBodies].flatMap((b) => [...b.rows]).filter(shown);
      if (rows.length) {
        const boxes = rows.map((r) => r.getBoundingClientRect());
        const headBox = table.tHead.getBoundingClientRect();
        marks = {
          headBottom: headBox.bottom - top,
          rowBottoms: boxes.map((b) => b.bottom - top),
          tableTop: headBox.top - top,
        };
        measured = rows.map((r, i) => ({ el: r, top: boxes[i].top - top }));
      }
    }
    return { height, marks, rows: measured };
  } finally {
    for (const [n, s] of hidden) {
      if (s === null) n.removeAttribute('style');
      else n.setAttribute('style', s);
    }
  }
}

async function loadImage(url: string): Promise<HTMLImageElement> {
  const img = await new Promise<HTMLImageElement>((resolve, reject) => {
    const img = new Image();
    img.onload = () => resolve(img);
    img.onerror = () => reject(new Error('the picture could not be drawn'));
    img.decoding = 'sync';
    img.src = url;
  });
  // a large picture may be loaded before it is drawn whole: wait until it is
  await img.decode().catch(() => undefined);
  return img;
}

function toBlob(canvas: HTMLCanvasElement, type: string): Promise<Blob> {
  return new Promise((resolve, reject) =>
    canvas.toBlob((b) => (b && b.size ? resolve(b) : reject(new Error('empty page'))), type, JPEG_QUALITY),
  );
}

/**
 * Draws the rows [sy, sy + sh) of a picture `w` × `h` (CSS pixels, the element without its margin)
 * onto a page at the page's row `dy`, `MARGIN` from its left edge, at `RATIO`. What lies outside the
 * picture (the margin above and below the element) stays the page's white.
 */
function drawSlice(
  ctx: CanvasRenderingContext2D,
  img: CanvasImageSource,
  w: number,
  h: number,
  sy: number,
  sh: number,
  dy: number,
): void {
  const from = Math.max(0, sy);
  const to = Math.min(h, sy + sh);
  if (to <= from) return;
  ctx.drawImage(
    img,
    0,
    from,
    w,
    to - from,
    MARGIN * RATIO,
    dy + (from - sy) * RATIO,
    w * RATIO,
    (to - from) * RATIO,
  );
}

/** Rows of one band picture, in picture pixels: about four A4-wide pages. */
const BAND_MAX = 8000;
/** How long a capture waits for a list that is still drawing its rows (`aria-busy`). */
const DRAWING_WAIT_MS = 10_000;

/** Waits until no part of the element is still drawing its rows (lists drawn a few rows a task). */
async function drawn(el: HTMLElement): Promise<void> {
  const busy = () => el.matches('[aria-busy="true"]') || !!el.querySelector('[aria-busy="true"]');
  for (let waited = 0; busy(); waited += 50) {
    if (waited > DRAWING_WAIT_MS) throw new Error('the document is still drawing its rows');
    await new Promise((r) => setTimeout(r, 50));
  }
}

/** Rows off screen skip painting (`content-visibility: auto`); a picture needs them painted. */
function paintAll(el: HTMLElement, undo: Undo[]): void {
  const st = document.createElement('style');
  st.textContent = '[data-fa-capture],[data-fa-capture] *{content-visibility:visible !important}';
  document.head.appendChild(st);
  el.setAttribute('data-fa-capture', '');
  undo.push(() => {
    st.remove();
    el.removeAttribute('data-fa-capture');
  });
}

/**
 * True when the picture holds anything but white, looked at through a copy 300 px wide (fine enough
 * that one line of text shows): a drawing that failed comes out blank.
 */
function hasInk(img: CanvasImageSource, w: number, h: number, from = 0): boolean {
  const c = document.createElement('canvas');
  const k = 300 / w;
  c.width = 300;
  c.height = Math.max(1, Math.min(6000, Math.round(k * (h - from))));
  const ctx = c.getContext('2d')!;
  ctx.fillStyle = '#fff';
  ctx.fillRect(0, 0, c.width, c.height);
  ctx.drawImage(img, 0, from, w, h - from, 0, 0, c.width, c.height);
  const data = ctx.getImageData(0, 0, c.width, c.height).data;
  c.width = c.height = 0;
  for (let i = 0; i < data.length; i += 4)
    if (data[i] < 240 || data[i + 1] < 240 || data[i + 2] < 240) return true;
  return false;
}

/**
 * Computed properties that a still picture of a document never needs: motion, scrolling, input,
 * anchoring, vector graphics, masks, rules between columns, ruby and maths, containment. The capture
 * library copies every computed property (about 480 in Chromium) of every element by default, most of
 * a long statement's capture time and of each picture's text; these are left out (the copy keeps
 * their initial values, which the documents have anyway).
 */
const STILL_SKIP = new RegExp(
  '^(-webkit-(mask|user|tap|box-|text-security|rtl|ruby|locale$)|animation|transition|scroll|overscroll|' +
    'view-t|timeline|interest|anchor|position-(try|anchor|area|visibility)|mask|caret|cursor$|pointer-events|' +
    'touch-action|user-select|will-change|resize$|speak$|app-region|window-drag|interactivity|trigger|' +
    'offset-|column-rule|row-rule|rule-|corner-|border-shape|c[xy]$|r[xy]?$|[xyd]$|fill|stroke|marker|stop-|' +
    'flood-|lighting-color|color-(interpolation|rendering|scheme)|shape-|buffered-rendering|vector-effect|' +
    'paint-order|dominant-baseline|alignment-baseline|baseline-shift|text-anchor|clip-rule|math-|ruby-|' +
    'scrollbar|contain|content-visibility|container|text-emphasis|hyphenate|reading-|forced-color|' +
    'dynamic-range|field-sizing|frame-sizing|print-color|image-orientation|initial-letter|orphans|widows|' +
    'break-|box-decoration|isolation|perspective|backface|transform-style|accent-color|outline|counter-|' +
    'quotes$|object-view-box|text-box|text-fit)',
);

let stillStyles: string[] | null = null;

/** The computed properties a picture's copy gets: the engine's own list less `STILL_SKIP`. */
export function pictureStyles(): string[] {
  stillStyles ??= Array.from(getComputedStyle(document.documentElement)).filter((p) => !STILL_SKIP.test(p));
  return stillStyles;
}

/** The page's font files as data: addresses, fetched once for the page's life. */
const fontFiles = new Map<string, Promise<string>>();

export function dataUrlOf(blob: Blob): Promise<string> {
  return new Promise((resolve, reject) => {
    const r = new FileReader();
    r.onload = () => resolve(String(r.result));
    r.onerror = () => reject(r.error);
    r.readAsDataURL(blob);
  });
}

function fontFile(url: URL): Promise<string> {
  let file = fontFiles.get(url.href);
  if (!file) {
    // The program's own files by their path: the local backend lets no absolute address through,
    // not even the program's own server's, so the capture library's own fetch of them fails.
    const at = url.origin === location.origin ? url.pathname + url.search : url.href;
    file = fetch(at)
      .then((r) => {
        if (!r.ok) throw new Error('font ' + r.status);
        return r.blob();
      })
      .then(dataUrlOf);
    fontFiles.set(url.href, file);
    file.catch(() => fontFiles.delete(url.href));
  }
  return file;
}

/**
 * The style text of the page's font faces that the element's text is set in, each file carried
 * inline: a picture is drawn apart from the page and has only the fonts it carries. Without them
 * it is drawn in the desktop's fonts, whose wider letters broke labels measured on the page
 * ("الرصيد الحالي" on two lines). A face whose file cannot be had is left out.
 */
export async function embeddedFonts(el: HTMLElement): Promise<string> {
  const used = new Set<string>();
  const seen = new Set<string>();
  for (const n of [el, ...el.querySelectorAll<HTMLElement>('*')]) {
    // elements of one kind and class share their font: one of each is read
    const kind = n.tagName + '.' + n.getAttribute('class');
    if (seen.has(kind)) continue;
    seen.add(kind);
    for (const f of familiesOf(getComputedStyle(n).fontFamily)) used.add(f);
  }
  const faces: Promise<string | null>[] = [];
  for (const sheet of Array.from(document.styleSheets)) {
    let rules: CSSRuleList;
    try {
      rules = sheet.cssRules;
    } catch {
      continue;
    }
    for (const rule of Array.from(rules)) {
      if (!(rule instanceof CSSFontFaceRule)) continue;
      if (!used.has(familyName(rule.style.getPropertyValue('font-family')))) continue;
      const src = faceFileUrl(rule.style.getPropertyValue('src'));
      if (!src) continue;
      const url = new URL(src, sheet.href ?? document.baseURI);
      const format = /\.woff2(\?|#|$)/.test(url.pathname)
        ? 'woff2'
        : /\.woff(\?|#|$)/.test(url.pathname)
          ? 'woff'
          : 'truetype';
      faces.push(
        fontFile(url).then(
          (data) => inlineFace(rule.cssText, data, format),
          () => null,
        ),
      );
    }
  }
  return (await Promise.all(faces)).filter((t) => t !== null).join('\n');
}

/**
 * The element as A5-shaped page pictures (PNG or JPEG), its table head repeated on every page.
 * A long document is drawn in bands: each band's picture holds the heading and the rows of a few
 * pages only (the other rows left out of the copy), so neither a picture nor a canvas grows with
 * the number of rows. Throws when the element cannot be drawn or a page comes out blank; the
 * element's styles are put back in every case.
 */
export async function capturePages(el: HTMLElement, type: 'png' | 'jpeg'): Promise<PagePicture[]> {
  const undo: Undo[] = [];
  try {
    await drawn(el);
    paintAll(el, undo);
    const tables = [...el.querySelectorAll<HTMLElement>('table')];
    const scrolls = [...el.querySelectorAll<HTMLElement>('.fa-scroll')];
    const W = Math.ceil(
      Math.max(
        560,
        ...scrolls.map((s) => s.scrollWidth + 2),
        ...tables.map((t) => Math.max(t.scrollWidth, t.getBoundingClientRect().width) + 2),
      ),
    );
    // A block of its own formatting context: its first child's top margin stays inside it on the
    // page as in the picture (a margin collapsing through the element lands differently there).
    const fence: Record<string, string> =
      getComputedStyle(el).display === 'block' ? { display: 'flow-root' } : {};
    setImportant(
      el,
      { width: W + 'px', 'max-width': 'none', overflow: 'visible', 'box-sizing': 'border-box', ...fence },
      undo,
    );
    for (const s of scrolls) setImportant(s, { overflow: 'visible' }, undo);
    dress(el, undo);
    await new Promise((r) => setTimeout(r, LAYOUT_WAIT_MS));
    const { height, marks, rows } = measure(el);
    const H = Math.ceil(height);
    const cw = W + 2 * MARGIN;
    const ch = H + 2 * MARGIN;
    const S = Math.round(cw * RATIO);
    const T = Math.round(ch * RATIO);
    const plan = planPages(S, T, marks, RATIO, MARGIN);
    const P = pageHeight(S);
    const head = marks ? Math.round((marks.headBottom + MARGIN) * RATIO) : 0;
    const bands = planBands(plan, head, Math.max(BAND_MAX, P));
    const { toSvg } = await import('html-to-image');
    // the fonts are read once for all bands
    const fontEmbedCSS = await embeddedFonts(el);
    const noPrint = (n: Node) => n instanceof Element && n.classList.contains('no-print');
    const out: PagePicture[] = [];
    for (const band of bands) {
      // Rows outside the band are taken out of the layout (the table's height and the rows' are
      // read from it) and out of the copy; the rows above it lift the band's rows up by `lifted`.
      const px = (y: number) => (y + MARGIN) * RATIO;
      const left = new Set<Element>();
      if (bands.length > 1)
        rows.forEach((r, i) => {
          if (px(marks!.rowBottoms[i]) <= band.from || px(r.top) >= band.to) left.add(r.el);
        });
      const put: Undo[] = [];
      for (const r of left) setImportant(r as HTMLElement, { display: 'none' }, put);
      let url: string;
      let lifted = 0;
      let bandH = H;
      try {
        const kept = rows.find((r) => !left.has(r.el));
        const top = el.getBoundingClientRect().top;
        if (kept) lifted = kept.top - (kept.el.getBoundingClientRect().top - top);
        if (left.size) bandH = Math.ceil(el.getBoundingClientRect().height);
        // The picture is the element alone, at its top left corner; the white margin is added
        // as the pages are drawn. (WebKit drops a top margin given to the picture's copy: every
        // row landed 12 px above where it was measured, and each cut fell inside a row.)
        url = await toSvg(el, {
          width: W,
          height: bandH,
          backgroundColor: '#fff',
          fontEmbedCSS,
          includeStyleProperties: pictureStyles(),
          filter: (n) => !noPrint(n) && !left.has(n as Element),
          // the screen's card around the document (border, rounded corners, shadow) is not paper
          style: {
            border: 'none',
            borderRadius: '0',
            boxShadow: 'none',
            margin: '0',
            width: W + 'px',
            height: bandH + 'px',
            backgroundColor: '#fff',
            position: 'static',
            transform: 'none',
          },
        });
      } finally {
        for (const u of put.reverse()) u();
      }
      const img = await loadImage(url);
      if (!hasInk(img, W, bandH)) throw new Error('the picture came out blank');
      for (let i = band.first; i <= band.last; i++) {
        const canvas = document.createElement('canvas');
        canvas.width = S;
        canvas.height = P;
        const ctx = canvas.getContext('2d')!;
        ctx.fillStyle = '#fff';
        ctx.fillRect(0, 0, S, P);
        let y = 0;
        for (const [a, b0] of plan[i]) {
          const b = Math.min(b0, a + P - y);
          if (b <= a) continue;
          // the heading stands where it is; the band's rows stand `lifted` CSS pixels higher
          const sy = a / RATIO - MARGIN - (a >= head && head > 0 ? lifted : 0);
          drawSlice(ctx, img, W, bandH, sy, (b - a) / RATIO, y);
          y += b - a;
        }
        // a page whose rows (or what follows them) came out white was not drawn whole
        const top = plan[i][0][1];
        if (head > 0 && y > top && !hasInk(canvas, S, y, top)) throw new Error('a page came out blank');
        out.push({ blob: await toBlob(canvas, 'image/' + type), width: S, height: P });
        canvas.width = canvas.height = 0;
      }
    }
    return out;
  } finally {
    for (const u of undo.reverse()) u();
  }
}
