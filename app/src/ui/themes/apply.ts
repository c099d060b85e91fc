// How the page takes a theme, the designer's sizes, the text weights and the typeface: style
// elements in the head, the root's `data-fath` and colour variables. Started once with the page; the
// themes and sizes kept in the document are applied again whenever the document or the user changes,
// so a factory's themes come back at every start, not only the device's last colours.
//
// The device's last colours apply at once; the theme and designer rules (their tables and style
// text builders) are a chunk of their own, loaded when a document first needs them.
import { hexColour, mix } from '../../core/colour';
import { fontCss, readWeights, TYPEFACES, weightCss } from '../../core/typeface';
import type { Theme } from '../../core/themes';
import { getState, subscribe } from '../../data/store';

function storage(): Storage | null {
  try {
    return window.localStorage;
  } catch {
    return null;
  }
}

function setStyle(id: string, css: string): void {
  let el = document.getElementById(id);
  if (!el) {
    if (!css) return;
    el = document.createElement('style');
    el.id = id;
    document.head.appendChild(el);
  }
  if (el.textContent !== css) el.textContent = css;
}

/** The theme colour variables for `x`; any text that is not "#rrggbb" removes them. */
export function setThemeColour(x: unknown): void {
  const root = document.documentElement;
  const c = hexColour(x);
  if (!c) {
    for (const v of ['--th-d', '--th-t', '--th-m', '--th-on']) root.style.removeProperty(v);
    root.classList.remove('fa-hasth');
    return;
  }
  root.style.setProperty('--th-d', c);
  root.style.setProperty('--th-t', mix(c, '#ffffff', 0.93));
  root.style.setProperty('--th-m', mix(c, '#ffffff', 0.55));
  root.style.setProperty('--th-on', '#f6f1e6');
  root.classList.add('fa-hasth');
  storage()?.setItem('fa-last-th', c);
}

let shown = '';

/**
 * Shows a theme with its style text, or none: the style element, the root's attribute, the accent
 * (which the printed invoice bands follow) and the colour variables all go together.
 */
export function showTheme(t: Theme | null, css = ''): void {
  const root = document.documentElement;
  const id = t ? [t.k, t.c, t.l, t.a, t.g?.join()].join('|') : '';
  if (id === shown) return;
  shown = id;
  if (!t) {
    document.getElementById('fa-themecss')?.remove();
    root.removeAttribute('data-fath');
    root.style.removeProperty('--fa-ac');
    setThemeColour(null);
    storage()?.removeItem('fa-last-th');
    return;
  }
  setStyle('fa-themecss', css);
  root.setAttribute('data-fath', t.k);
  root.style.setProperty('--fa-ac', t.c);
  setThemeColour(t.c);
}

function deviceKeyName(user: string): string {
  return 'fa-theme:' + user.trim().toLowerCase();
}

/** The theme key this device keeps for the user. */
export function deviceTheme(user: string): string | null {
  return storage()?.getItem(deviceKeyName(user)) ?? null;
}

/** Keeps `key` as the user's choice on this device; an empty key removes it. */
export function keepDeviceTheme(user: string, key: string): void {
  const s = storage();
  if (!s || !user.trim()) return;
  if (key) s.setItem(deviceKeyName(user), key);
  else s.removeItem(deviceKeyName(user));
}

// ---- The designer's sizes ----

let draftCss: string | null = null;
let docCss = '';

/** The designer's unsaved values as style text, shown instead of the document's until `null`. */
export function showDesignDraft(css: string | null): void {
  draftCss = css;
  setStyle('fa-uicss', css ?? docCss);
}

// ---- Weights and typeface of this device ----

export function writeWeights(): void {
  setStyle('fa-wtcss', weightCss(readWeights(storage()?.getItem('fa-wts') ?? null)));
}

/**
 * Applies a typeface: its files load first, and a face whose files cannot be had leaves the page as
 * it is (true when applied). Only the embedded faces have files; nothing is fetched from the network.
 */
export async function applyFont(key: string): Promise<boolean> {
  const face = TYPEFACES.find((t) => t.key === key);
  if (!face || !face.embedded) return false;
  setStyle('fa-fontcss', fontCss(key));
  return true;
}

// ---- Start ----

let started = false;

/** The device's last theme colours at once, then the document's choices as soon as it is there. */
export function startAppearance(): void {
  if (started) return;
  started = true;
  setThemeColour(storage()?.getItem('fa-last-th'));
  writeWeights();
  void applyFont(storage()?.getItem('fa-font') ?? '');
  let last: unknown[] = [];
  let turn = 0;
  const follow = () => {
    const s = getState();
    const doc = s.status === 'ready' ? s.doc : null;
    const now = [!doc, doc?.cth, doc?.hth, doc?.oth, doc?.uth, doc?.fico, doc?.ui, doc?.ui2, s.user, s.role];
    if (now.length === last.length && now.every((v, i) => v === last[i])) return;
    last = now;
    if (!doc) return;
    const mine = ++turn;
    void Promise.all([import('../../core/themes'), import('../../core/design')]).then(([th, ds]) => {
      if (mine !== turn) return;
      const t = th.themeFor(doc, s.role, s.user, deviceTheme(s.user));
      showTheme(t, t ? th.themeStyle(t) : '');
      docCss = ds.designCss(doc.ui, doc.ui2);
      if (draftCss === null) setStyle('fa-uicss', docCss);
    });
  };
  subscribe(follow);
  follow();
}
