import { describe, expect, it } from 'vitest';
import { pictureColours, pictureGradient, type Pixels } from './pictureColours';

/** A picture `w` × `h` painted by `at(x, y)` → [r, g, b, alpha]. */
function paint(w: number, h: number, at: (x: number, y: number) => number[]): Pixels {
  const data: number[] = [];
  for (let y = 0; y < h; y++) for (let x = 0; x < w; x++) data.push(...at(x, y));
  return { data, width: w, height: h };
}

describe('colours from a picture', () => {
  it('a board of dark, light and a saturated colour gives each its role', () => {
    // 60 % navy, 30 % cream, 10 % gold, all in stripes of whole rows
    const px = paint(48, 48, (_, y) =>
      y < 29 ? [20, 30, 60, 255] : y < 43 ? [240, 232, 214, 255] : [200, 150, 60, 255],
    );
    expect(pictureColours(px)).toEqual({ c: '#141e3c', l: '#f0e8d6', a: '#c8963c' });
  });

  it('one colour all over: dark from mixing with black, light from mixing with white, the default decoration', () => {
    const px = paint(48, 48, () => [128, 128, 128, 255]);
    // 128 × 0.45 = 57.6 → 58 (#3a); 128 × 0.35 + 255 × 0.65 = 210.55 → 211 (#d3); the grey itself is
    // far enough from both to decorate
    expect(pictureColours(px)).toEqual({ c: '#3a3a3a', l: '#d3d3d3', a: '#808080' });
    expect(
      pictureGradient(
        paint(60, 60, () => [40, 40, 40, 255]),
        '#282828',
      ),
    ).toBeNull();
  });

  it('a fully transparent picture gives the default colours', () => {
    expect(pictureColours(paint(48, 48, () => [0, 0, 0, 0]))).toEqual({
      c: '#212842',
      l: '#f0e7d5',
      a: '#b8924a',
    });
  });

  it('leaves out pixels of alpha below 128', () => {
    const px = paint(48, 48, (x) => (x < 40 ? [250, 0, 0, 100] : [10, 10, 10, 255]));
    expect(pictureColours(px).c).toBe('#0a0a0a');
  });
});

describe('gradient of the dark colour', () => {
  it.each([
    // light end to the right of the dark end: pointing right
    ['left to right', (x: number) => x, 90],
    ['right to left', (x: number) => 59 - x, 270],
  ])('%s', (_, ramp, angle) => {
    const px = paint(60, 60, (x) => {
      const v = 10 + Math.round(ramp(x) * 1.5);
      return [v, v, v + 20, 255];
    });
    const g = pictureGradient(px, '#141428')!;
    expect(g).not.toBeNull();
    expect(g[2]).toBeCloseTo(angle, 5);
    expect(g[0] < g[1]).toBe(true); // dark end first
  });

  it('downward is 180°, and a light centre in a dark frame gives the 135° default', () => {
    const down = paint(60, 60, (_, y) => [10 + y, 10 + y, 30 + y, 255]);
    expect(pictureGradient(down, '#141428')![2]).toBeCloseTo(180, 5);
    // both ends' mean positions lie at the centre
    const ring = paint(60, 60, (x, y) => {
      const v = Math.max(0, 100 - Math.round(2 * Math.hypot(x - 29.5, y - 29.5)));
      return [v, v, v + 20, 255];
    });
    expect(pictureGradient(ring, '#141428')![2]).toBe(135);
  });

  it('too few dark pixels give none', () => {
    const px = paint(60, 60, (x, y) => (y === 0 && x < 59 ? [10, 10, 10, 255] : [250, 250, 250, 255]));
    expect(pictureGradient(px, '#0a0a0a')).toBeNull();
  });
});
