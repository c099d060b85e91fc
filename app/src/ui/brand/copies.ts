// What the login screen needs before anyone has logged in, copied from the document into local
// storage whenever a document is shown; and the two page-wide style elements made from pictures:
// the login background (`fa-lgbgcss`) and the decoration (`fa-ornall`).
//
// Local storage holds the document too, in the same quota: the pictures are copied at about 960 px
// (the document keeps the full pictures), and a copy the quota refuses is skipped (its old copy
// removed), never pressed in at the cost of a save.
import { safePicture, socCopy } from '../../core/brand';
import type { Doc } from '../../core/doc';
import { smallCopy } from './small';

export const KEYS = {
  logo: 'fa-login-logo',
  bg: 'fa-lgbg',
  bgNarrow: 'fa-lgbg-m',
  soc: 'fa-soc',
  name: 'fa-login-name',
} as const;

/** Longer side of the pictures copied into local storage. */
export const COPY_MAX = 960;

const PICTURES = [
  { key: KEYS.bg, from: 'loginBg', type: 'image/jpeg' },
  { key: KEYS.bgNarrow, from: 'loginBgM', type: 'image/jpeg' },
  { key: KEYS.logo, from: 'loginLogo', type: 'image/png' },
] as const;

export function readCopy(key: string): string {
  try {
    return localStorage.getItem(key) ?? '';
  } catch {
    return '';
  }
}

/** Stores a copy; '' removes it. A full storage skips the copy and removes its stale one. */
export function writeCopy(key: string, value: string): void {
  try {
    if (!value) localStorage.removeItem(key);
    else if (localStorage.getItem(key) !== value) localStorage.setItem(key, value);
  } catch {
    try {
      localStorage.removeItem(key);
    } catch {
      // storage unavailable
    }
  }
}

function styleElement(id: string, css: string): void {
  let el = document.getElementById(id);
  if (!css) {
    el?.remove();
    return;
  }
  if (!el) {
    el = document.createElement('style');
    el.id = id;
    document.head.appendChild(el);
  }
  if (el.textContent !== css) el.textContent = css;
}

/** The login background from the stored copies: the wide picture, and the narrow one up to 760 px. */
export function applyLoginBg(): void {
  const wide = safePicture(readCopy(KEYS.bg));
  const narrow = safePicture(readCopy(KEYS.bgNarrow));
  if (!wide && !narrow) return styleElement('fa-lgbgcss', '');
  const rule = (pic: string) =>
    `body:has(.fa-lg){background:#4a1226 url("${pic}") center/cover fixed no-repeat}` +
    `body:has(.fa-lg) .fa-login{background:transparent}`;
  styleElement('fa-lgbgcss', rule(wide || narrow) + `@media (max-width:760px){${rule(narrow || wide)}}`);
}

/** Theme keys whose own page texture gives way to the decoration (custom themes begin with "cx"). */
const TEXTURED = ['cin', 'lwr', 'vtf', 'esc', 'wsu', 'cyw', 'ogw'];

/** The decoration behind every page, or none. */
export function applyOrnament(doc: Doc | null): void {
  const pic = doc ? safePicture(doc.ornImg) : '';
  if (!pic) return styleElement('fa-ornall', '');
  const themes = [...TEXTURED.map((k) => `html[data-fath="${k}"]`), 'html[data-fath^="cx"]'];
  styleElement(
    'fa-ornall',
    `.fa-wm{background:var(--fa-bg) url("${pic}") repeat 0 0/200px auto!important}` +
      `.fa-card{background-image:none!important}` +
      themes.map((t) => `${t} body,${t} .fa-wm::before,${t} .fa-wm::after`).join(',') +
      `{background-image:none!important}`,
  );
}

/** The last picture copied per document key, so a document that did not change them costs nothing. */
const copied = new Map<string, string>();

/** Refreshes the login screen's copies from a shown document. */
export function refreshCopies(doc: Doc): void {
  writeCopy(
    KEYS.soc,
    (() => {
      const s = socCopy(doc.soc);
      return Object.keys(s).length ? JSON.stringify(s) : '';
    })(),
  );
  const brand = doc.brand && typeof doc.brand === 'object' ? (doc.brand as Record<string, unknown>) : {};
  writeCopy(KEYS.name, typeof brand.name === 'string' ? brand.name.trim() : '');
  for (const p of PICTURES) {
    const src = safePicture(doc[p.from]);
    if (copied.get(p.from) === src) continue;
    copied.set(p.from, src);
    if (!src) {
      writeCopy(p.key, '');
      if (p.key !== KEYS.logo) applyLoginBg();
      continue;
    }
    void smallCopy(src, COPY_MAX, p.type)
      .then((small) => {
        if (copied.get(p.from) !== src) return; // a newer picture came meanwhile
        writeCopy(p.key, small);
        if (p.key !== KEYS.logo) applyLoginBg();
      })
      .catch(() => {
        // a picture the view cannot draw is not copied
      });
  }
}
