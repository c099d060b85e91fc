// Documents as files: the names of shared files, the cutting of a tall picture into A5-shaped pages
// with the table head repeated, and a small PDF 1.4 writer with one JPEG per page.
// Pure: the capture (print/share.ts) measures and draws, and hands the figures in.

import type { PrintSettings } from './print';

// ---- file names -------------------------------------------------------------------------------

/**
 * Names given by the screens in Arabic become a short Latin kind word so that a chat application
 * shows what the file is; the number or party stays. Longest first: a purchase is a "فاتورة شراء".
 */
const KIND_WORDS: [RegExp, string][] = [
  [/فاتورة[-\s]?شراء/g, 'Purchase'],
  [/كشف[-\s]?حساب/g, 'Statement'],
  [/كشف[-\s]?مرتبات/g, 'Payroll'],
  [/فاتورة/g, 'Invoice'],
];

/**
 * The file name (without extension) the sharing bar gives a document: the kind in Latin, the rest
 * kept (Arabic letters too, so that statements of two customers differ), every other run of
 * characters one "-"; "file" when nothing is left.
 */
export function shareFileName(name: string): string {
  let s = name;
  for (const [re, word] of KIND_WORDS) s = s.replace(re, word);
  s = s
    .replace(/[^\p{L}\p{M}\p{N}._-]+/gu, '-')
    .replace(/-{2,}/g, '-')
    .replace(/^[-.]+|-+$/g, '');
  return s || 'file';
}

/** File names of the page pictures: one page keeps the name, several get "-1", "-2", ... */
export function pngNames(base: string, pages: number): string[] {
  if (pages <= 1) return [base + '.png'];
  return Array.from({ length: pages }, (_, i) => base + '-' + (i + 1) + '.png');
}

// ---- fonts ------------------------------------------------------------------------------------

/** A font family's name as CSS gives it, without quotes, in lower case. */
export function familyName(text: string): string {
  return text
    .trim()
    .replace(/^(['"])(.*)\1$/, '$2')
    .trim()
    .toLowerCase();
}

/** Every family named in a `font-family` value, as `familyName` gives them. */
export function familiesOf(value: string): string[] {
  return value
    .split(',')
    .map(familyName)
    .filter((f) => f !== '');
}

/**
 * The address of a face's file from its `src`: the first woff2 one, else the first address at all;
 * null for a face of the desktop's own fonts (`local()` only) or one already carried inline.
 */
export function faceFileUrl(src: string): string | null {
  const urls = [
    ...src.matchAll(/url\(\s*(['"]?)([^'")]+)\1\s*\)\s*(?:format\(\s*['"]?([\w-]+)['"]?\s*\))?/g),
  ];
  if (!urls.length) return null;
  const best = urls.find((m) => m[3] === 'woff2' || /\.woff2(\?|#|$)/.test(m[2])) ?? urls[0];
  return /^data:/i.test(best[2]) ? null : best[2];
}

/** A face rule with its `src` replaced by the file carried inline. */
export function inlineFace(ruleText: string, dataUrl: string, format: string): string {
  return ruleText.replace(/src\s*:[^;}]*/i, 'src: url("' + dataUrl + '") format("' + format + '")');
}

// ---- pages ------------------------------------------------------------------------------------

/** Height of an A5 page for a picture S pixels wide (portrait, 420 × 595). */
export function pageHeight(width: number): number {
  return Math.round((width * 595) / 420);
}

/** Positions measured on the element, in CSS pixels from its top, when it has a table with a head. */
export interface TableMarks {
  headBottom: number;
  rowBottoms: number[];
  /**
   * The top of the table (its head), when known: a page that holds only what follows the rows
   * (totals, a closing line) repeats the heading down to here, without a table head over no rows.
   */
  tableTop?: number;
}

/** One page: slices [from, to) of the picture, stacked from the top. */
export type PagePlan = [number, number][];

/** Room kept free at the foot of every page, in picture pixels. */
const FOOT = 16;

/**
 * Cuts a picture `width` × `height` into pages of A5 proportion. With table marks (CSS pixels, the
 * picture drawn with `margin` CSS pixels around the element at `ratio`), everything above the
 * table head's bottom repeats at the top of every page and rows are not cut between pages; a row
 * (or the totals) taller than a page is cut at the page's foot and goes on over the next pages. A
 * page that holds nothing but what follows the rows repeats the heading above the table only (with
 * `tableTop`). Without marks a tall picture is cut at the page height. Never gives an empty plan,
 * nor a page of nothing but the repeated heading.
 */
export function planPages(
  width: number,
  height: number,
  marks: TableMarks | null,
  ratio = 2,
  margin = 12,
): PagePlan[] {
  const P = pageHeight(width);
  const T = Math.max(1, Math.round(height));
  if (T <= P + 4) return [[[0, T]]];
  const px = (y: number) => Math.round((y + margin) * ratio);
  const limit = P - FOOT;
  const head = marks ? px(marks.headBottom) : 0;
  // A heading that leaves no room for rows cannot repeat: cut plainly.
  if (!marks || head <= 0 || head >= limit / 2 || head >= T) {
    const pages: PagePlan[] = [];
    for (let y = 0; y < T; y += P) pages.push([[y, Math.min(T, y + P)]]);
    return pages;
  }
  const rowsEnd = marks.rowBottoms.length
    ? Math.min(T, px(marks.rowBottoms[marks.rowBottoms.length - 1]))
    : head;
  const tableTop = marks.tableTop === undefined ? 0 : px(marks.tableTop);
  const above = tableTop > 0 ? Math.min(head, tableTop) : head;
  const pages: PagePlan[] = [];
  // the page being filled, the height of its repeated top and how much it holds
  let page: PagePlan = [[0, head]];
  let top = head;
  let filled = head;
  let pos = head;
  const close = () => {
    pages.push(page);
    top = pos >= rowsEnd ? above : head;
    page = [[0, top]];
    filled = top;
  };
  const add = (end: number) => {
    while (pos < end) {
      const h = end - pos;
      if (filled + h > limit && filled > top) close();
      const take = Math.min(h, limit - filled);
      const last = page[page.length - 1];
      if (filled > top && last[1] === pos) last[1] = pos + take;
      else page.push([pos, pos + take]);
      filled += take;
      pos += take;
    }
  };
  for (const y of marks.rowBottoms) add(Math.min(T, px(y)));
  // The white margin under the element goes on the last page as far as it fits, never onto a
  // page of its own (a page with nothing under its heading).
  const end = Math.max(pos, T - Math.round(margin * ratio));
  add(end);
  if (T > pos && filled > top && filled < limit) {
    const take = Math.min(T - pos, limit - filled);
    page[page.length - 1][1] += take;
    filled += take;
  }
  if (filled > top || pages.length === 0) pages.push(page);
  return pages;
}

/**
 * One band of a long document: the pages `first` .. `last` (inclusive) drawn from one picture that
 * holds the heading and the picture rows [from, to) only. A band is at most `maxHeight` picture
 * pixels of rows high (a page's worth at least), so no picture of the document grows with its length.
 */
export interface Band {
  first: number;
  last: number;
  from: number;
  to: number;
}

/**
 * Groups the pages of a plan into bands of consecutive pages whose rows (the slices below the
 * repeated heading `head`) span at most `maxHeight` picture pixels; a page taller than that is a
 * band alone. A plan without a repeated heading is one band.
 */
export function planBands(pages: PagePlan[], head: number, maxHeight: number): Band[] {
  const end = Math.max(0, ...pages.flat().map(([, b]) => b));
  const whole: Band[] = [{ first: 0, last: pages.length - 1, from: 0, to: end }];
  if (head <= 0 || pages.length === 0) return whole;
  const out: Band[] = [];
  for (let i = 0; i < pages.length; i++) {
    const body = pages[i].filter(([a]) => a >= head);
    // a page that does not start with (part of) the repeated heading: the plan was cut plainly
    if (!body.length || pages[i][0][0] !== 0 || pages[i][0][1] > head) return whole;
    const from = Math.min(...body.map(([a]) => a));
    const to = Math.max(...body.map(([, b]) => b));
    const last = out[out.length - 1];
    if (last && Math.max(last.to, to) - last.from <= maxHeight) {
      last.last = i;
      last.to = Math.max(last.to, to);
    } else out.push({ first: i, last: i, from, to });
  }
  return out;
}

// ---- PDF --------------------------------------------------------------------------------------

/** PDF page size in points for the device's print settings. */
export function pdfPageSize(s: PrintSettings): { w: number; h: number } {
  const [w, h] = s.paper === 'A5' ? [420, 595] : [595, 842];
  return s.orient === 'landscape' ? { w: h, h: w } : { w, h };
}

export interface JpegPage {
  bytes: Uint8Array;
  width: number;
  height: number;
}

const num = (n: number) => String(Math.round(n * 100) / 100);

/**
 * A PDF 1.4 file with one page per JPEG, each page `page` points large and its picture as large as
 * fits, centred across and at the top. The JPEG bytes are embedded as they are.
 */
export function writePdf(images: JpegPage[], page: { w: number; h: number }): Uint8Array {
  if (images.length === 0) throw new Error('no pages');
  const enc = new TextEncoder();
  const parts: Uint8Array[] = [];
  let size = 0;
  const put = (p: string | Uint8Array) => {
    const b = typeof p === 'string' ? enc.encode(p) : p;
    parts.push(b);
    size += b.length;
  };
  const offsets: number[] = [];
  const obj = (n: number, body: (string | Uint8Array)[]) => {
    offsets[n] = size;
    put(n + ' 0 obj\n');
    for (const b of body) put(b);
    put('\nendobj\n');
  };
  const count = 3 + 3 * images.length - 1; // objects 1 .. count
  put('%PDF-1.4\n');
  put(new Uint8Array([0x25, 0xe2, 0xe3, 0xcf, 0xd3, 0x0a])); // marks the file as binary for mail and chat tools
  obj(1, ['<< /Type /Catalog /Pages 2 0 R >>']);
  const kids = images.map((_, i) => 3 + 3 * i + ' 0 R').join(' ');
  obj(2, ['<< /Type /Pages /Kids [' + kids + '] /Count ' + images.length + ' >>']);
  images.forEach((img, i) => {
    const k = 3 + 3 * i;
    const f = Math.min(page.w / img.width, page.h / img.height);
    const a = img.width * f;
    const b = img.height * f;
    const x = (page.w - a) / 2;
    const y = page.h - b;
    obj(k, [
      '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ' +
        num(page.w) +
        ' ' +
        num(page.h) +
        '] /Resources << /XObject << /Im0 ' +
        (k + 2) +
        ' 0 R >> >> /Contents ' +
        (k + 1) +
        ' 0 R >>',
    ]);
    const content = 'q ' + num(a) + ' 0 0 ' + num(b) + ' ' + num(x) + ' ' + num(y) + ' cm /Im0 Do Q';
    obj(k + 1, ['<< /Length ' + content.length + ' >>\nstream\n' + content + '\nendstream']);
    obj(k + 2, [
      '<< /Type /XObject /Subtype /Image /Width ' +
        img.width +
        ' /Height ' +
        img.height +
        ' /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode /Length ' +
        img.bytes.length +
        ' >>\nstream\n',
      img.bytes,
      '\nendstream',
    ]);
  });
  const xref = size;
  let table = 'xref\n0 ' + (count + 1) + '\n0000000000 65535 f \n';
  for (let n = 1; n <= count; n++) table += String(offsets[n]).padStart(10, '0') + ' 00000 n \n';
  put(table);
  put('trailer\n<< /Size ' + (count + 1) + ' /Root 1 0 R >>\nstartxref\n' + xref + '\n%%EOF\n');
  const out = new Uint8Array(size);
  let at = 0;
  for (const p of parts) {
    out.set(p, at);
    at += p.length;
  }
  return out;
}
