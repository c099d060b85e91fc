// Themes: the built-in list, the factory's own themes (`cth`), the hidden ones (`hth`), the colour
// palettes, and the style text of each theme. Every rule of a style text is scoped to the page root
// carrying `data-fath` = the theme's key. The style texts are built here from the theme's colours by
// one template; a custom theme is the template of "cin" recoloured (so a custom theme made from cin's
// colours gives cin's text under its own key).
//
// Nothing from the document reaches a style text unchecked: colours must read "#rrggbb", a gradient
// angle must be a finite number and a key only letters and digits; a theme that fails is left out.
import { contrast, hexColour, luma, mix, rgbOf } from './colour';
import { paletteOf } from './brand';
import type { Doc } from './doc';

export interface Theme {
  k: string;
  n: string;
  /** primary colour (bars, buttons) */
  c: string;
  /** light background colour */
  l: string;
  /** decoration colour (custom themes only; built-ins derive theirs) */
  a?: string;
  /** gradient of the primary colour: dark end, light end, angle in degrees */
  g?: [string, string, number];
  custom?: boolean;
}

type Texture = 'leaf' | 'noise' | 'dots' | 'weave' | 'marble';

type Row = [key: string, name: string, primary: string, light: string];

const ROWS: Row[] = [
  ['plum', 'Royal Plum / Marble Ivory', '#58192a', '#ead8c4'],
  ['navy', 'Midnight Navy / Pearl Greige', '#1b2d4e', '#c9ae98'],
  ['forest', 'Midnight Forest / Smoked Walnut', '#2b3e22', '#623d28'],
  ['obsidian', 'Obsidian Black / Natural Oak', '#1d1d1c', '#d19d6e'],
  ['olive', 'Emerald Olive / Champagne Beige', '#4b5035', '#e8cdb2'],
  ['aub', 'Royal Aubergine / White', '#301539', '#ffffff'],
  ['nvb', 'Navy / Beige', '#14183a', '#e6d8c4'],
  ['grb', 'Green / Beige', '#1c3832', '#fff2dc'],
  ['cin', 'كريمي ونيلي', '#212842', '#F0E7D5'],
  ['lwr', 'ليمون وعنابي', '#790C12', '#FFF7E1'],
  ['vtf', 'فانيليا وتوفي', '#755139', '#F0EADA'],
  ['esc', 'إسبريسو وكريمي', '#4A2C2A', '#F3E6D4'],
  ['wsu', 'دخان وكهرماني', '#944A1F', '#EDDCC9'],
  ['cyw', 'سيبروس وأبيض', '#004643', '#FAFAFA'],
  ['ogw', 'برتقالي وأخضر', '#235451', '#FDFBEF'],
  ['fnc', 'كحلي وجملي', '#1D2B4A', '#F1E6D2'],
  ['fcb', 'فحمي وعنابي', '#34363B', '#EDE7E5'],
  ['ftb', 'تيل وبيج', '#0F4A4D', '#F3EBDD'],
  ['th01', 'Black & White', '#0a0a0a', '#ebe2db'],
  ['th02', 'Navy & Beige', '#061b32', '#ecd8c3'],
  ['th03', 'Charcoal & Grey', '#393734', '#dddbd9'],
  ['th04', 'Olive & Cream', '#4c4326', '#efdeca'],
  ['th05', 'Burgundy & Black', '#0e0d0b', '#540a10'],
  ['th06', 'Brown & Beige', '#502c17', '#edd9c6'],
  ['th07', 'Dark Green & Cream', '#072513', '#eeddc8'],
  ['th08', 'Navy & Grey', '#09192c', '#dddad8'],
  ['th09', 'Forest Green & Black', '#0e0e0c', '#0c2d1b'],
  ['th10', 'Maroon & White', '#3a0a10', '#ebe2db'],
  ['th11', 'Black & Olive', '#080808', '#4b4128'],
  ['th12', 'Blue & White', '#04213d', '#eee5de'],
  ['th13', 'Beige & Brown', '#452513', '#ebd9c8'],
  ['th14', 'Grey & Black', '#0d0c0a', '#443f3b'],
  ['th15', 'Navy & Burgundy', '#0a1627', '#570c12'],
  ['th16', 'Cream & Olive', '#54492a', '#efddc6'],
  ['th17', 'Black & Charcoal', '#080808', '#423f3b'],
  ['th18', 'Stone & Navy', '#0a1626', '#e8d9cb'],
  ['th19', 'Teal & White', '#033b4a', '#eee5de'],
  ['th20', 'Chocolate & Cream', '#361d10', '#f0dfcb'],
  ['th21', 'Navy & Stone', '#080f18', '#ebd8c4'],
  ['th22', 'Green & White', '#092612', '#ebe2da'],
  ['th23', 'Grey & Beige', '#867d76', '#ead8c5'],
  ['th24', 'Black & Dark Red', '#070706', '#5d0d14'],
  ['th25', 'Blue & Grey', '#14395a', '#423e3a'],
];

export const BUILTIN_THEMES: Theme[] = ROWS.map(([k, n, c, l]) => ({
  k,
  n,
  c: c.toLowerCase(),
  l: l.toLowerCase(),
}));

const TEXTURES: Texture[] = ['leaf', 'noise', 'dots', 'weave', 'marble'];

/** The colour palettes that `fico` and the "f"-prefixed user styles refer to. */
export const PALETTES: { n: string; c: string; l: string }[] = [
  { n: 'أخضر', c: '#3f7a55', l: '#dfeadf' },
  { n: 'بيج', c: '#8a7352', l: '#efe6d2' },
  { n: 'أزرق سماوي', c: '#4a7fb8', l: '#dcebf7' },
  { n: 'أزرق بحري', c: '#3d5a80', l: '#dde4ee' },
  { n: 'موف وردي', c: '#8e5a7a', l: '#eddfe8' },
  { n: 'نعناعي', c: '#4f8a78', l: '#dcebe6' },
  { n: 'خوخي', c: '#b9774a', l: '#f6e4d4' },
  { n: 'أبيض وأسود', c: '#1a1a1a', l: '#ececec' },
  { n: 'كحلي وذهبي', c: '#1f2a44', l: '#e8dcc8' },
  { n: 'أخضر وذهبي', c: '#183630', l: '#e3dac9' },
  { n: 'أزرق ملكي', c: '#0e2f76', l: '#aac0e1' },
  { n: 'كحلي وأبيض', c: '#14234b', l: '#f4f2ec' },
  { n: 'شوكولاتة وكريمي', c: '#4a2a1c', l: '#efe4d0' },
  { n: 'أسود وأحمر كرزي', c: '#141414', l: '#f1e4e6' },
  { n: 'عنابي وخوخي', c: '#5a1f3a', l: '#f2e3d6' },
  { n: 'زيتوني وكريمي', c: '#556b2f', l: '#fffdd0' },
  { n: 'ليلي ذهبي', c: '#c69b3c', l: '#10141d' },
];

/** The palettes offered for choosing. */
export const CHOOSABLE_PALETTES = [8, 9, 10, 11, 12, 13, 14, 15, 16];

// ---- Style text ----

/** The template's colours: cin's primary, light and decoration colours. */
const CIN: [string, string, string] = ['#212842', '#f0e7d5', '#b8924a'];

/**
 * The eight colours a style text is written in: primary, light, decoration, text, text on bars,
 * surface, page background, second decoration.
 */
export function derive(c: string, l: string, a: string): string[] {
  return [
    c,
    l,
    a,
    mix(c, '#000000', 0.45),
    mix(l, '#ffffff', 0.6),
    mix(l, '#ffffff', 0.55),
    mix(l, c, 0.32),
    mix(c, l, 0.45),
  ];
}

function channels(hex: string): string {
  return rgbOf(hex).join(',');
}

function texture(kind: Texture, a: string, l: string): string {
  const A = (o: number) => `rgba(${channels(a)},${o})`;
  const L = (o: number) => `rgba(${channels(l)},${o})`;
  switch (kind) {
    case 'leaf':
      return (
        `background-image:radial-gradient(ellipse 10px 4px at 30% 35%,${A(0.2)} 60%,transparent 64%),` +
        `radial-gradient(ellipse 4px 10px at 72% 70%,${A(0.16)} 60%,transparent 64%),` +
        `linear-gradient(160deg,${L(0.35)},transparent 70%) !important;background-size:48px 48px,48px 48px,100% 100% !important`
      );
    case 'noise':
      return (
        `background-image:repeating-linear-gradient(45deg,${A(0.07)} 0 2px,transparent 2px 5px),` +
        `repeating-linear-gradient(-45deg,${L(0.3)} 0 1px,transparent 1px 4px) !important;background-size:auto !important`
      );
    case 'dots':
      return (
        `background-image:radial-gradient(circle at 2px 2px,${A(0.22)} 1.4px,transparent 2px),` +
        `linear-gradient(180deg,${L(0.4)},transparent) !important;background-size:20px 20px,100% 100% !important`
      );
    case 'weave':
      return (
        `background-image:repeating-linear-gradient(0deg,${A(0.08)} 0 1px,transparent 1px 12px),` +
        `repeating-linear-gradient(90deg,${A(0.08)} 0 1px,transparent 1px 12px),` +
        `linear-gradient(135deg,${L(0.35)},transparent) !important;background-size:auto !important`
      );
    case 'marble':
      return (
        `background-image:linear-gradient(115deg,transparent 40%,${A(0.1)} 46%,transparent 52%),` +
        `linear-gradient(65deg,transparent 60%,${L(0.4)} 66%,transparent 72%),` +
        `linear-gradient(160deg,${A(0.06)},transparent) !important;background-size:340px 260px,420px 300px,100% 100% !important`
      );
  }
}

/** The style text of a theme from its eight colours. `bar` is the text colour on the bars. */
function template(k: string, d: string[], tex: Texture, bar: string): string {
  const [c, l, a, t, on, s, p, d2] = d as [string, string, string, string, string, string, string, string];
  const K = `html[data-fath="${k}"]`;
  const A = (o: number) => `rgba(${channels(a)},${o})`;
  const L = (o: number) => `rgba(${channels(l)},${o})`;
  return [
    `${K}{--fa-bg:${p};--fa-bg2:${s};--fa-surface:${on};--fa-ink:${t};--fa-mute:${d2};--fa-accent:${c};--fa-accent-2:${d2};--fa-line:${A(0.38)}}`,
    `${K} body{background-color:${p} !important;color:${t} !important}`,
    `${K} .fa-wm{background-color:${p} !important;${texture(tex, a, l)};opacity:1 !important}`,
    `${K} .fa-topbar{background:${c} !important;color:${bar} !important;border-bottom:2px solid ${a} !important}`,
    `${K} .fa-topbar input,${K} .fa-topbar select{background-color:${L(0.14)} !important;color:${bar} !important;border-color:${A(0.6)} !important}`,
    `${K} .fa-topbar select option{background:${on} !important;color:${t} !important}`,
    `${K} .fa-tabrow{background:${s} !important;border-bottom-color:${A(0.5)} !important}`,
    `${K} .fa-tabrow .fa-tabs button{color:${t} !important}`,
    `${K} .fa-tabrow .fa-tabs button.on{background:${c} !important;color:${bar} !important}`,
    `${K} .fa-tabrow .fa-tabs button.on::after{background:${a} !important}`,
    `${K} .fa-subnav button{background:${on} !important;color:${t} !important;border-color:${A(0.45)} !important}`,
    `${K} .fa-subnav button.on{background:${c} !important;color:${bar} !important;border-color:${c} !important}`,
    `${K} .fa-card{background-color:${on} !important;background-image:linear-gradient(180deg,${L(0.45)},transparent 140px) !important;border-color:${A(0.4)} !important}`,
    `${K} .fa-btn{background:${c} !important;color:${bar} !important;border-color:${c} !important}`,
    `${K} .fa-btn:hover:not(:disabled){filter:brightness(1.18)}`,
    `${K} .fa-btn.fa-ghost{background:transparent !important;color:${c} !important}`,
    `${K} label{color:${t}}`,
    `${K} h1,${K} h2,${K} h3,${K} .fa-card h2{color:${c}}`,
  ].join('\n');
}

function textureOf(k: string): Texture {
  const i = BUILTIN_THEMES.findIndex((t) => t.k === k);
  return k === 'cin' || i < 0 ? 'leaf' : TEXTURES[i % TEXTURES.length]!;
}

/**
 * The style text of a built-in theme or palette colour pair. Where the "light" colour is dark (a
 * theme named "X & Black"), the page keeps a light tint of it and the dark colour decorates, so text
 * stays readable on every background.
 */
function pairStyle(k: string, c: string, l: string, tex: Texture): string {
  if (k === 'cin') return template(k, derive(...CIN), tex, mix(CIN[1], '#ffffff', 0.6));
  const dark = luma(rgbOf(l)) < 140;
  const light = dark ? mix(l, '#ffffff', 0.85) : l;
  const d = derive(c, light, dark ? l : CIN[2]);
  // a mid-tone light colour makes the page background too dark for the text: take less primary
  for (let f = 0.28; f >= 0 && contrast(d[3]!, d[6]!) < 4.6; f -= 0.04) d[6] = mix(light, c, f);
  const bar = luma(rgbOf(c)) > 150 ? mix(c, '#000000', 0.8) : d[4]!;
  return template(k, d, tex, bar);
}

/** The fix-up every style text gets: icon and label buttons, bold text in buttons, the active pill. */
export function fixUp(css: string, k: string): string {
  const K = `html[data-fath="${k}"]`;
  const colourOf = (sel: string): string | null => {
    for (const m of css.matchAll(/([^{}]+)\{([^{}]*)\}/g)) {
      const parts = m[1]!.split(',').map((s) => s.trim());
      if (!parts.some((p) => p === `${K} ${sel}`)) continue;
      const c = /(?:^|;)\s*color\s*:\s*(#[0-9a-f]{6})/i.exec(m[2]!);
      if (c) return c[1]!.toLowerCase();
    }
    return null;
  };
  const btn = colourOf('.fa-btn') ?? colourOf('label.fa-btn');
  if (!btn) return css;
  let out =
    css +
    `\n${K} button.fa-ib,${K} label.fa-btn,${K} .fa-btn:not(.fa-ghost) b,${K} .fa-btn:not(.fa-ghost) strong{color:${btn} !important}` +
    `\n${K} button.fa-ib svg{fill:currentColor;stroke:currentColor}`;
  const tab = colourOf('.fa-tabrow .fa-tabs button.on');
  if (tab) out += `\n${K} .inv-pill.on{color:${tab} !important}`;
  return out;
}

const KEY = /^[a-z0-9]{1,40}$/;

/** A theme read from the document, or null when any part of it is not acceptable. */
export function readCustom(v: unknown): Theme | null {
  if (!v || typeof v !== 'object') return null;
  const o = v as Record<string, unknown>;
  const k = typeof o.k === 'string' && KEY.test(o.k) ? o.k : null;
  const c = hexColour(o.c);
  const l = hexColour(o.l);
  const a = hexColour(o.a);
  if (!k || !c || !l || !a) return null;
  const t: Theme = { k, n: typeof o.n === 'string' && o.n.trim() ? o.n : k, c, l, a, custom: true };
  if (o.g !== undefined) {
    const g = Array.isArray(o.g) ? o.g : [];
    const d = hexColour(g[0]);
    const e = hexColour(g[1]);
    const ang = g[2];
    if (!d || !e || typeof ang !== 'number' || !Number.isFinite(ang)) return null;
    t.g = [d, e, ang];
  }
  return t;
}

/** The style text of a custom theme: cin's text recoloured, under the theme's key. */
export function customStyle(t: Theme): string {
  const from = derive(...CIN);
  const to = derive(t.c, t.l, t.a ?? CIN[2]);
  let css = pairStyle('cin', CIN[0], CIN[1], 'leaf')
    .split('html[data-fath="cin"]')
    .join(`html[data-fath="${t.k}"]`);
  css = css.replace(/#[0-9a-f]{6}/gi, (h) => {
    const i = from.indexOf(h.toLowerCase());
    return i < 0 ? h : to[i]!;
  });
  css = css
    .split(`rgba(${channels(CIN[2])}`)
    .join(`rgba(${channels(to[2]!)}`)
    .split(`rgba(${channels(CIN[1])}`)
    .join(`rgba(${channels(to[1]!)}`);
  if (t.g) {
    const [d, e, ang] = t.g;
    css = css
      .split(`background:${to[0]} !important`)
      .join(`background:linear-gradient(${Math.round(ang)}deg,${d},${e}) !important`);
  }
  return css;
}

const cache = new Map<string, string>();

/** The style text (fix-up included) of a theme, built once per key and colours. */
export function themeStyle(t: Theme): string {
  const id = [t.k, t.c, t.l, t.a, t.g?.join()].join('|');
  let css = cache.get(id);
  if (css === undefined) {
    const base = t.custom
      ? customStyle(t)
      : pairStyle(t.k, t.c, t.l, t.k.startsWith('f') && /^f\d+$/.test(t.k) ? 'dots' : textureOf(t.k));
    css = fixUp(base, t.k);
    cache.set(id, css);
  }
  return css;
}

function list(v: unknown): unknown[] {
  return Array.isArray(v) ? v : [];
}

/** The factory's own themes that can be used, in creation order. */
export function customThemes(doc: Doc): Theme[] {
  const seen = new Set(BUILTIN_THEMES.map((t) => t.k));
  const out: Theme[] = [];
  for (const v of list(doc.cth)) {
    const t = readCustom(v);
    if (t && !seen.has(t.k)) {
      seen.add(t.k);
      out.push(t);
    }
  }
  return out;
}

/** The keys of hidden built-in themes. */
export function hiddenKeys(doc: Doc): string[] {
  return list(doc.hth).filter((k): k is string => typeof k === 'string');
}

/** The themes offered: the built-in ones that are not hidden, then the custom ones. */
export function themeList(doc: Doc): Theme[] {
  const hidden = new Set(hiddenKeys(doc));
  return [...BUILTIN_THEMES.filter((t) => !hidden.has(t.k)), ...customThemes(doc)];
}

/** A palette as a theme under the key "f" + its number. */
export function paletteTheme(i: number): Theme | null {
  const p = PALETTES[i];
  return p ? { k: 'f' + i, n: p.n, c: p.c, l: p.l } : null;
}

/**
 * The theme a key names: a built-in theme (hidden or not), one of the factory's own, or a palette
 * ("f" + number). Null for an empty or unknown key.
 */
export function themeByKey(doc: Doc, key: unknown): Theme | null {
  if (typeof key !== 'string' || !key) return null;
  const m = /^f(\d{1,2})$/.exec(key);
  if (m) return paletteTheme(Number(m[1]));
  return BUILTIN_THEMES.find((t) => t.k === key) ?? customThemes(doc).find((t) => t.k === key) ?? null;
}

function userMap(doc: Doc, key: string, user: string): unknown {
  const m = doc[key];
  if (!m || typeof m !== 'object' || Array.isArray(m)) return undefined;
  return (m as Record<string, unknown>)[user.trim().toLowerCase()];
}

/**
 * The theme a user sees when the document loads. Another user: the style the owner assigned
 * (`uth`), which they cannot change. Otherwise the user's own choice on the tab (`oth`, else the
 * device's "fa-theme:" key). Without either, the factory's palette when `fico` is set; else none,
 * and the program's own colours stay.
 */
export function themeFor(doc: Doc, role: string, user: string, deviceKey: string | null): Theme | null {
  if (role !== 'owner') {
    const assigned = themeByKey(doc, userMap(doc, 'uth', user));
    if (assigned) return assigned;
  }
  const own = userMap(doc, 'oth', user);
  if (typeof own === 'string') return own ? themeByKey(doc, own) : null;
  const device = themeByKey(doc, deviceKey);
  if (device) return device;
  if (doc.fico !== undefined) return paletteTheme(paletteOf(doc.fico));
  return null;
}

/** The key of a new custom theme made at `now` (ms): "cx" and the time in base 36. */
export function newThemeKey(now: number): string {
  return 'cx' + Math.floor(now).toString(36);
}

// ---- Edits of the theme tab ----

function withUser(map: unknown, user: string, key: string): Record<string, unknown> {
  const m = map && typeof map === 'object' && !Array.isArray(map) ? (map as Record<string, unknown>) : {};
  return { ...m, [user.trim().toLowerCase()]: key };
}

/** The user's choice on the tab, kept in `oth` (an empty key for none). */
export function chooseTheme(user: string, key: string): (doc: Doc) => Doc {
  return (doc) => ({ ...doc, oth: withUser(doc.oth, user, key) });
}

/**
 * Deletes a theme: a custom one leaves `cth`, a built-in one joins `hth`. When it was the user's
 * current theme, the user's choice becomes empty. The last theme offered is never deleted.
 */
export function deleteTheme(key: string, user: string, current: boolean): (doc: Doc) => Doc {
  return (doc) => {
    const left = themeList(doc);
    if (left.length <= 1 || !left.some((t) => t.k === key)) return doc;
    let next: Doc;
    if (BUILTIN_THEMES.some((t) => t.k === key)) next = { ...doc, hth: [...hiddenKeys(doc), key] };
    else
      next = {
        ...doc,
        cth: list(doc.cth).filter((v) => !(v && typeof v === 'object' && (v as { k?: unknown }).k === key)),
      };
    return current ? { ...next, oth: withUser(doc.oth, user, '') } : next;
  };
}

/** Brings every hidden built-in theme back. */
export function restoreThemes(doc: Doc): Doc {
  if (!('hth' in doc)) return doc;
  const { hth: _, ...rest } = doc;
  return rest as Doc;
}

/** Appends a custom theme (already checked) to `cth`. */
export function addTheme(t: Theme): (doc: Doc) => Doc {
  const rec: Record<string, unknown> = { k: t.k, n: t.n, c: t.c, l: t.l, a: t.a };
  if (t.g) rec.g = t.g;
  return (doc) => ({ ...doc, cth: [...list(doc.cth), rec] });
}
