// The three colours of a theme taken from a picture (a colour board or a photo), and the gradient of
// its dark colour. Works on the RGBA bytes of the picture drawn small (48 × 48 for the colours,
// 60 × 60 for the gradient); the screen does the drawing.
import { distance, hexOf, luma, mix, type Rgb } from './colour';

export interface Pixels {
  data: ArrayLike<number>;
  width: number;
  height: number;
}

export interface PictureColours {
  c: string;
  l: string;
  a: string;
}

const FALLBACK: PictureColours = { c: '#212842', l: '#f0e7d5', a: '#b8924a' };

interface Group {
  count: number;
  rgb: Rgb;
  lum: number;
  sat: number;
}

function groups(px: Pixels): Group[] {
  const acc = new Map<number, [number, number, number, number]>();
  const d = px.data;
  for (let i = 0; i + 3 < d.length; i += 4) {
    if (d[i + 3]! < 128) continue;
    const r = d[i]!;
    const g = d[i + 1]!;
    const b = d[i + 2]!;
    const key = ((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4);
    const s = acc.get(key) ?? [0, 0, 0, 0];
    s[0]++;
    s[1] += r;
    s[2] += g;
    s[3] += b;
    acc.set(key, s);
  }
  return [...acc.values()]
    .sort((x, y) => y[0] - x[0])
    .slice(0, 14)
    .map(([n, r, g, b]) => {
      const rgb: Rgb = [r / n, g / n, b / n];
      const max = Math.max(...rgb);
      const min = Math.min(...rgb);
      return { count: n, rgb, lum: luma(rgb), sat: (max - min) / (max || 1) };
    });
}

/** The dark, light and decoration colours of a picture. */
export function pictureColours(px: Pixels): PictureColours {
  const gs = groups(px);
  if (!gs.length) return { ...FALLBACK };
  const byLum = [...gs].sort((x, y) => x.lum - y.lum);
  const darkG = gs.find((g) => g.lum < 95);
  const lightG = gs.find((g) => g.lum > 200);
  const c = darkG ? hexOf(darkG.rgb) : mix(hexOf(byLum[0]!.rgb), '#000000', 0.55);
  const l = lightG ? hexOf(lightG.rgb) : mix(hexOf(byLum[byLum.length - 1]!.rgb), '#ffffff', 0.65);
  const cr = hexRgb(c);
  const lr = hexRgb(l);
  let best: Group | null = null;
  let score = -1;
  for (const g of gs) {
    if (!(g.lum > 60 && g.lum < 215)) continue;
    if (distance(g.rgb, cr) <= 90 || distance(g.rgb, lr) <= 90) continue;
    const s = g.count * (g.sat + 0.2);
    if (s > score) {
      score = s;
      best = g;
    }
  }
  return { c, l, a: best ? hexOf(best.rgb) : FALLBACK.a };
}

function hexRgb(h: string): Rgb {
  const n = parseInt(h.slice(1), 16);
  return [(n >> 16) & 255, (n >> 8) & 255, n & 255];
}

/** The gradient [dark end, light end, angle] of the dark colour `c` in the picture, or null. */
export function pictureGradient(px: Pixels, c: string): [string, string, number] | null {
  const cr = hexRgb(c);
  const kept: { rgb: Rgb; lum: number; x: number; y: number }[] = [];
  const d = px.data;
  for (let i = 0; i + 3 < d.length; i += 4) {
    if (d[i + 3]! < 128) continue;
    const rgb: Rgb = [d[i]!, d[i + 1]!, d[i + 2]!];
    const lum = luma(rgb);
    if (lum >= 175 || distance(rgb, cr) >= 260) continue;
    const p = i / 4;
    kept.push({ rgb, lum, x: p % px.width, y: Math.floor(p / px.width) });
  }
  if (kept.length < 60) return null;
  kept.sort((a, b) => a.lum - b.lum);
  const n = Math.max(8, Math.floor(kept.length / 4));
  const darkest = kept.slice(0, n);
  const lightest = kept.slice(-n);
  const mean = (ps: typeof kept) => {
    const s = [0, 0, 0, 0, 0];
    for (const p of ps) {
      s[0] += p.rgb[0];
      s[1] += p.rgb[1];
      s[2] += p.rgb[2];
      s[3] += p.x;
      s[4] += p.y;
    }
    return s.map((v) => v / ps.length) as [number, number, number, number, number];
  };
  const dm = mean(darkest);
  const lm = mean(lightest);
  const dRgb: Rgb = [dm[0], dm[1], dm[2]];
  const lRgb: Rgb = [lm[0], lm[1], lm[2]];
  if (distance(dRgb, lRgb) < 45) return null;
  const dx = lm[3] - dm[3];
  const dy = lm[4] - dm[4];
  const angle = Math.hypot(dx, dy) < 3 ? 135 : ((Math.atan2(dx, -dy) * 180) / Math.PI + 360) % 360;
  return [hexOf(dRgb), hexOf(lRgb), angle];
}
