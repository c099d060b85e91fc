// The page zoom, set on the application's root element: worked out from the window width and the
// size class at start, on resize and orientation change and on the window event "fa-size", at most
// once per frame (a dragged window sends resize events faster than the page can lay out a long list).
// Ctrl + / Ctrl − / Ctrl 0 zoom in, out and back on top of it; the step is kept on the device.
import { fitZoom, pageZoom, stepUserZoom } from '../../core/zoom';

const KEY = 'fa-uzoom';

function userZoom(): number {
  try {
    const v = Number(localStorage.getItem(KEY));
    return Number.isFinite(v) && v >= 0.5 && v <= 2 ? v : 1;
  } catch {
    return 1;
  }
}

function keepUserZoom(k: number): void {
  try {
    if (k === 1) localStorage.removeItem(KEY);
    else localStorage.setItem(KEY, String(k));
  } catch {
    // storage unavailable: the zoom holds for this page only
  }
}

function root(): HTMLElement | null {
  return document.getElementById('root') || document.getElementById('app');
}

let k = 1;

/** Works the zoom out now and sets it on the root element. */
export function applyZoom(): void {
  const el = root();
  if (!el) return;
  const html = document.documentElement;
  const w = html.clientWidth || window.innerWidth || 480;
  const set = (z: number) => el.style.setProperty('zoom', String(Math.round(z * 1000) / 1000));
  const z = fitZoom(pageZoom(w, window.__faSize ?? 'm'), (v) => {
    set(v);
    return html.scrollWidth > html.clientWidth + 1;
  });
  set(z * k);
}

let frame = 0;

/** Asks for the zoom to be worked out on the next frame; further asks in the same frame are one. */
export function scheduleZoom(): void {
  if (frame) return;
  frame = requestAnimationFrame(() => {
    frame = 0;
    applyZoom();
  });
}

function onKey(e: KeyboardEvent): void {
  if (!(e.ctrlKey || e.metaKey) || e.altKey) return;
  const dir =
    e.key === '+' || e.key === '=' || e.code === 'NumpadAdd'
      ? 1
      : e.key === '-' || e.code === 'NumpadSubtract'
        ? -1
        : e.key === '0' || e.code === 'Numpad0'
          ? 0
          : null;
  if (dir === null) return;
  e.preventDefault();
  k = stepUserZoom(k, dir);
  keepUserZoom(k);
  applyZoom();
}

let started = false;

export function startZoom(): void {
  if (started) return;
  started = true;
  k = userZoom();
  for (const ev of ['resize', 'orientationchange', 'fa-size']) window.addEventListener(ev, scheduleZoom);
  window.addEventListener('keydown', onKey);
  applyZoom();
}
