// The factory's identity and the program's surroundings: social links, picture texts, the ink box of
// a logo, the grey checkerboard of a decoration, picture sizes, the message bar, and the edits that
// store them. Pixel arrays are RGBA rows as a 2-D canvas gives them.
import type { Doc, Edit } from './doc';

function obj(v: unknown): Record<string, unknown> {
  return v && typeof v === 'object' && !Array.isArray(v) ? (v as Record<string, unknown>) : {};
}

const str = (v: unknown): string => (typeof v === 'string' ? v : '');

// ---- Links ----

/** The social services of `soc`, in the order of their boxes. */
export const SOC_KEYS = ['x', 'ig', 'fb', 'wa'] as const;
export type SocKey = (typeof SOC_KEYS)[number];

/**
 * A typed address as the program stores and opens it: '' for an empty box; "https://" put in front
 * of an address typed without a scheme ("facebook.com/x"); null for anything that is not a web
 * address of another site (another scheme such as javascript:, spaces, no dotted host name).
 */
export function normalizeLink(typed: string): string | null {
  let t = typed.trim();
  if (!t) return '';
  if (t.startsWith('//')) t = 'https:' + t;
  // "name:" is a scheme unless what follows the colon is a port ("example.com:8080/x")
  else if (!/^[a-z][a-z0-9+.-]*:(?!\d)/i.test(t)) t = 'https://' + t;
  if (!/^https?:\/\//i.test(t) || /\s/.test(t)) return null;
  let u: URL;
  try {
    u = new URL(t);
  } catch {
    return null;
  }
  if (u.username || u.password) return null;
  const host = u.hostname;
  if (!host.includes('.') || host.startsWith('.') || host.endsWith('.')) return null;
  return u.href;
}

/** The copy "fa-soc" of the login screen: the entries of `soc` that are addresses to open. */
export function socCopy(soc: unknown): Partial<Record<SocKey, string>> {
  const s = obj(soc);
  const out: Partial<Record<SocKey, string>> = {};
  for (const k of SOC_KEYS) {
    const link = normalizeLink(str(s[k]));
    if (link) out[k] = link;
  }
  return out;
}

// ---- Picture texts ----

const PICTURE_TEXT = /^data:image\/(png|jpeg);base64,[A-Za-z0-9+/]+={0,2}$/;

/**
 * A picture text that may go into style text (`url()`) or a picture element: only a PNG or JPEG
 * data address in base64. Anything else gives ''.
 */
export function safePicture(v: unknown): string {
  return typeof v === 'string' && PICTURE_TEXT.test(v) ? v : '';
}

// ---- Sizes ----

export interface Size {
  w: number;
  h: number;
}

/**
 * The size a picture is drawn at: scaled down (never up) so that its width (`by` "width") or its
 * longer side (`by` "long") is at most `max`, keeping its shape; at least one pixel each way.
 */
export function fitSize(w: number, h: number, max: number, by: 'width' | 'long'): Size {
  const side = by === 'width' ? w : Math.max(w, h);
  if (side <= max) return { w, h };
  const f = max / side;
  return { w: Math.max(1, Math.round(w * f)), h: Math.max(1, Math.round(h * f)) };
}

// ---- Ink box of a logo ----

export interface Box {
  x: number;
  y: number;
  w: number;
  h: number;
}

/** Alpha at or below which a pixel is clear. */
const CLEAR_ALPHA = 8;

/** Whether more than half of the picture's border pixels are clear. */
function clearBorder(d: Uint8ClampedArray, w: number, h: number): boolean {
  let clear = 0,
    all = 0;
  const look = (x: number, y: number) => {
    all++;
    if (d[(y * w + x) * 4 + 3] <= CLEAR_ALPHA) clear++;
  };
  for (let x = 0; x < w; x++) {
    look(x, 0);
    if (h > 1) look(x, h - 1);
  }
  for (let y = 1; y < h - 1; y++) {
    look(0, y);
    if (w > 1) look(w - 1, y);
  }
  return clear * 2 > all;
}

/**
 * The smallest box around a logo's ink, or null when it has none. On a picture with a clear border
 * (a logo on transparency) ink is every pixel that is not clear, white included, so a white
 * wordmark is kept; otherwise the paper is white and ink is every pixel that is neither clear nor
 * near-white (all three channels above 238).
 */
export function inkBox(d: Uint8ClampedArray, w: number, h: number): Box | null {
  if (w < 1 || h < 1) return null;
  const onClear = clearBorder(d, w, h);
  let top = h,
    left = w,
    right = -1,
    bottom = -1;
  for (let y = 0; y < h; y++) {
    let i = y * w * 4;
    for (let x = 0; x < w; x++, i += 4) {
      if (d[i + 3] <= CLEAR_ALPHA) continue;
      if (!onClear && d[i] > 238 && d[i + 1] > 238 && d[i + 2] > 238) continue;
      if (y < top) top = y;
      if (y > bottom) bottom = y;
      if (x < left) left = x;
      if (x > right) right = x;
    }
  }
  if (right < 0) return null;
  return { x: left, y: top, w: right - left + 1, h: bottom - top + 1 };
}

/**
 * A box found on a copy of `from` size, carried onto the same picture at `to` size: widened to
 * whole pixels outward, so no ink is lost, and kept inside the picture.
 */
export function scaleBox(b: Box, from: Size, to: Size): Box {
  const fx = to.w / from.w,
    fy = to.h / from.h;
  const x0 = Math.max(0, Math.floor(b.x * fx)),
    y0 = Math.max(0, Math.floor(b.y * fy));
  const x1 = Math.min(to.w, Math.ceil((b.x + b.w) * fx)),
    y1 = Math.min(to.h, Math.ceil((b.y + b.h) * fy));
  return { x: x0, y: y0, w: Math.max(1, x1 - x0), h: Math.max(1, y1 - y0) };
}

/** The crop of a logo: its ink box, or null when it has no ink or the ink fills the whole picture. */
export function logoCrop(d: Uint8ClampedArray, w: number, h: number): Box | null {
  const b = inkBox(d, w, h);
  if (!b || (b.x === 0 && b.y === 0 && b.w === w && b.h === h)) return null;
  return b;
}

// ---- Grey checkerboard of a decoration ----

/**
 * A decoration with the grey checkerboard a picture editor leaves behind a transparent picture
 * made clear, or null when the picture shows no such squares (then it is kept as it is).
 */
export function clearCheckerboard(d: Uint8ClampedArray, w: number, h: number): Uint8ClampedArray | null {
  const total = w * h;
  if (w < 3 || h < 3) return null;
  const grey = (i: number) => Math.max(d[i], d[i + 1], d[i + 2]) - Math.min(d[i], d[i + 1], d[i + 2]) < 16;
  const hist = new Array<number>(64).fill(0);
  for (let i = 0; i < total * 4; i += 4) if (grey(i) && d[i + 3] > 200) hist[d[i] >> 2]++;
  const fullest = (bins: number[]) => bins.reduce((best, v, i) => (v > bins[best] ? i : best), 0);
  const p1 = fullest(hist);
  const rest = hist.map((v, i) => (Math.abs(i - p1) <= 3 ? 0 : v));
  const p2 = fullest(rest);
  const weight = (p: number) => (hist[p - 1] ?? 0) + hist[p] + (hist[p + 1] ?? 0);
  if (Math.abs(p1 - p2) < 3 || weight(p1) < total * 0.05 || weight(p2) < total * 0.05) return null;
  const lo = Math.min(p1, p2) * 4 + 2,
    hi = Math.max(p1, p2) * 4 + 2;
  // the squares alternate along a row and a column
  const changes = (idx: (k: number) => number, n: number) => {
    let state = 0,
      count = 0;
    for (let k = 0; k < n; k++) {
      const r = d[idx(k)];
      const s = Math.abs(r - lo) <= 9 ? 1 : Math.abs(r - hi) <= 9 ? 2 : state;
      if (state && s !== state) count++;
      state = s;
    }
    return count;
  };
  const along = changes((x) => (2 * w + x) * 4, w);
  const down = changes((y) => (y * w + 2) * 4, h);
  if (along < 4 && down < 4) return null;
  const out = new Uint8ClampedArray(d);
  for (let i = 0; i < total * 4; i += 4)
    if (grey(i) && d[i] >= lo - 10 && d[i] <= hi + 10) out[i] = out[i + 1] = out[i + 2] = out[i + 3] = 0;
  return out;
}

// ---- Message bar ----

export interface Ticker {
  on: boolean;
  txt: string;
  fs: number;
  dur: number;
  dir: 'ltr' | 'rtl';
  bg: string;
  fg: string;
}

export const TICK_FS = { min: 11, max: 26, def: 15 };
export const TICK_DUR = { min: 5, max: 45, def: 18 };

const colour = (v: unknown) => (typeof v === 'string' && /^#[0-9a-f]{6}$/i.test(v) ? v : '');

function clampInt(v: unknown, r: { min: number; max: number; def: number }): number {
  const n = typeof v === 'number' ? v : typeof v === 'string' && v.trim() ? Number(v) : NaN;
  if (!Number.isFinite(n)) return r.def;
  return Math.min(r.max, Math.max(r.min, Math.round(n)));
}

/** The stored `tick` read with its defaults and limits; colours only as #rrggbb, else '' (the theme's). */
export function readTicker(v: unknown): Ticker {
  const t = obj(v);
  return {
    on: t.on === true,
    txt: str(t.txt),
    fs: clampInt(t.fs, TICK_FS),
    dur: clampInt(t.dur, TICK_DUR),
    dir: t.dir === 'rtl' ? 'rtl' : 'ltr',
    bg: colour(t.bg),
    fg: colour(t.fg),
  };
}

/** The text the bar shows: white-space runs made single; '' when the bar does not show. */
export function tickerText(t: Ticker): string {
  const s = t.txt.replace(/\s+/g, ' ').trim();
  return t.on ? s : '';
}

// ---- Edits ----

/** The factory data card's fields. */
export interface FactoryData {
  name: string;
  sub: string;
  logo: string;
  logo2: string;
  template: string;
  /** optional: printed on the letterhead when set */
  addr: string;
  phone: string;
  tax: string;
}

export function readFactory(doc: Doc): FactoryData {
  const b = obj(doc.brand);
  return {
    name: str(b.name),
    sub: str(b.sub),
    logo: str(b.logo),
    logo2: str(b.logo2),
    template: str(b.template),
    addr: str(b.addr),
    phone: str(b.phone),
    tax: str(b.tax),
  };
}

/**
 * Stores the factory data card: the trimmed name and line, both logos, the template (absent for the
 * standard one) and the optional address, phone and tax number (absent when blank); any other field
 * of `brand` (the tab logos) is kept.
 */
export function saveFactory(f: FactoryData): Edit {
  return (doc) => {
    const b: Record<string, unknown> = { ...obj(doc.brand) };
    b.name = f.name.trim();
    b.sub = f.sub.trim();
    b.logo = f.logo;
    b.logo2 = f.logo2;
    for (const k of ['template', 'addr', 'phone', 'tax'] as const) {
      const v = f[k].trim();
      if (v) b[k] = v;
      else delete b[k];
    }
    return { ...doc, brand: b };
  };
}

/** Sets a top-level picture or setting of the surroundings; '' or undefined removes it. */
export function setKey(key: string, value: unknown): Edit {
  return (doc) => {
    if (value === '' || value === undefined) {
      if (!(key in doc)) return doc;
      const out = { ...doc };
      delete out[key];
      return out;
    }
    return { ...doc, [key]: value };
  };
}

/** Merges `patch` into the object stored under `key` (`soc`, `tick`, `entry`). */
export function patchKey(key: string, patch: Record<string, unknown>): Edit {
  return (doc) => ({ ...doc, [key]: { ...obj(doc[key]), ...patch } });
}

// ---- Factory icon ----

/** The colour palettes the factory icon offers: name and primary colour, palettes 8 to 16. */
export const ICON_PALETTES: { p: number; n: string; c: string }[] = [
  { p: 8, n: 'كحلي وذهبي', c: '#1F2A44' },
  { p: 9, n: 'أخضر وذهبي', c: '#183630' },
  { p: 10, n: 'أزرق ملكي', c: '#0E2F76' },
  { p: 11, n: 'كحلي وأبيض', c: '#14234B' },
  { p: 12, n: 'شوكولاتة وكريمي', c: '#4A2A1C' },
  { p: 13, n: 'أسود وأحمر كرزي', c: '#141414' },
  { p: 14, n: 'عنابي وخوخي', c: '#5A1F3A' },
  { p: 15, n: 'زيتوني وكريمي', c: '#556B2F' },
  { p: 16, n: 'ليلي ذهبي', c: '#C69B3C' },
];

/** The `fico` that selects a palette (the inverse of paletteOf). */
export function ficoOf(palette: number): number {
  return palette + 1;
}

/** The palette a stored `fico` selects: 12 to 17 give 11 to 16, 11 gives 10, 10 gives 9, else 8. */
export function paletteOf(fico: unknown): number {
  const n = typeof fico === 'number' ? fico : NaN;
  return Number.isInteger(n) && n >= 10 && n <= 17 ? n - 1 : 8;
}
