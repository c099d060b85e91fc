// The page zoom: the whole page scaled to the window width and the size class (small, medium,
// large), times the user's own zoom from Ctrl + / Ctrl − (Ctrl 0 returns it to 1).
import type { SizeClass } from './shell';

/** The zoom for a page `w` pixels wide at size class `z`. */
export function pageZoom(w: number, z: SizeClass): number {
  const width = Number.isFinite(w) && w > 0 ? w : 480;
  if (width < 520) {
    const f = z === 's' ? 1.15 : z === 'l' ? 0.87 : 1;
    return Math.max(0.3, width / (520 * f));
  }
  const g = z === 's' ? 0.88 : z === 'l' ? 1.2 : 1;
  return Math.min(1.5, Math.max(1, width / 760)) * g;
}

/**
 * The zoom once the page no longer scrolls sideways: a zoom above 1 is lowered by 0.07 (not below 1)
 * while `overflows(zoom)` says the page is wider than the window, at most 8 times.
 */
export function fitZoom(zoom: number, overflows: (z: number) => boolean): number {
  let z = zoom;
  for (let i = 0; i < 8 && z > 1 && overflows(z); i++) z = Math.max(1, z - 0.07);
  return z;
}

/** The user's own zoom steps: 50 % to 200 %. */
export const USER_ZOOM_STEPS = [0.5, 0.67, 0.75, 0.8, 0.9, 1, 1.1, 1.25, 1.5, 1.75, 2];

/** The next step from `k` in direction `dir` (+1 in, −1 out, 0 back to 1). */
export function stepUserZoom(k: number, dir: 1 | -1 | 0): number {
  if (dir === 0) return 1;
  const steps = USER_ZOOM_STEPS;
  if (dir > 0) return steps.find((s) => s > k + 1e-9) ?? steps[steps.length - 1]!;
  return [...steps].reverse().find((s) => s < k - 1e-9) ?? steps[0]!;
}
