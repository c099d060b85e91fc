// Colours as the appearance settings keep them: "#rrggbb" texts. Only such a text ever reaches a
// style sheet; anything else (named colours, url(...), rules smuggled after a ";") is refused here.

export type Rgb = [number, number, number];

const HEX = /^#[0-9a-f]{6}$/i;

/** The colour in lower case when `v` is exactly "#rrggbb", else null. */
export function hexColour(v: unknown): string | null {
  return typeof v === 'string' && HEX.test(v) ? v.toLowerCase() : null;
}

export function rgbOf(hex: string): Rgb {
  const n = parseInt(hex.slice(1), 16);
  return [(n >> 16) & 255, (n >> 8) & 255, n & 255];
}

function clamp(x: number): number {
  return Math.max(0, Math.min(255, Math.round(x)));
}

export function hexOf([r, g, b]: Rgb): string {
  return '#' + [r, g, b].map((x) => clamp(x).toString(16).padStart(2, '0')).join('');
}

/** Each channel a × (1 − t) + b × t, rounded and kept within 0..255. */
export function mix(a: string, b: string, t: number): string {
  const x = rgbOf(a);
  const y = rgbOf(b);
  return hexOf([0, 1, 2].map((i) => x[i]! * (1 - t) + y[i]! * t) as Rgb);
}

/** 0.299 R + 0.587 G + 0.114 B, 0..255. */
export function luma([r, g, b]: Rgb): number {
  return 0.299 * r + 0.587 * g + 0.114 * b;
}

/** Sum of the absolute channel differences. */
export function distance(a: Rgb, b: Rgb): number {
  return Math.abs(a[0] - b[0]) + Math.abs(a[1] - b[1]) + Math.abs(a[2] - b[2]);
}

/** WCAG contrast ratio of two colours (1 to 21). */
export function contrast(a: string, b: string): number {
  const lin = (c: number) => {
    const s = c / 255;
    return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
  };
  const lum = (h: string) => {
    const [r, g, b] = rgbOf(h);
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
  };
  const [x, y] = [lum(a), lum(b)].sort((p, q) => q - p) as [number, number];
  return (x + 0.05) / (y + 0.05);
}
