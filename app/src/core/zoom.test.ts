import { describe, expect, it } from 'vitest';
import { fitZoom, pageZoom, stepUserZoom } from './zoom';

describe('page zoom from the width and the size class', () => {
  it.each([
    [1000, 'm', 1000 / 760], // 1.316
    [1000, 'l', (1000 / 760) * 1.2], // 1.579
    [1000, 's', (1000 / 760) * 0.88],
    [400, 's', 400 / 598], // 0.669
    [400, 'm', 400 / 520],
    [400, 'l', 400 / (520 * 0.87)],
    [600, 'm', 1], // between 520 and 760 the zoom stays 1
    [519, 'm', 519 / 520],
    [520, 'm', 1],
    [2000, 'm', 1.5], // at most 1.5 before the class
    [2000, 'l', 1.8],
    [100, 'm', 0.3], // never below 0.3
    [0, 'm', 480 / 520], // no width known: 480
    [NaN, 'm', 480 / 520],
  ] as const)('%s px at %s', (w, z, out) => expect(pageZoom(w, z)).toBeCloseTo(out, 10));
});

describe('lowering a zoom that makes the page scroll sideways', () => {
  it('steps down by 0.07 until the page fits', () => {
    const tried: number[] = [];
    const z = fitZoom(1.316, (v) => (tried.push(v), v > 1.2));
    expect(z).toBeCloseTo(1.176, 10);
    expect(tried).toHaveLength(3);
  });
  it.each([
    ['never below 1', 1.05, () => true, 1],
    ['at most 8 steps', 1.8, () => true, 1.8 - 8 * 0.07],
    ['a zoom of 1 or less is left alone', 0.9, () => true, 0.9],
    ['a page that fits keeps its zoom', 1.4, () => false, 1.4],
  ])('%s', (_, zoom, over, out) => expect(fitZoom(zoom, over)).toBeCloseTo(out, 10));
});

describe("the user's own zoom (Ctrl + / − / 0)", () => {
  it.each([
    [1, 1, 1.1],
    [1, -1, 0.9],
    [2, 1, 2], // the last step holds
    [0.5, -1, 0.5],
    [1.3, 1, 1.5], // from between two steps to the next one
    [1.3, -1, 1.25],
    [1.75, 0, 1],
  ] as const)('%s, direction %s -> %s', (k, dir, out) => expect(stepUserZoom(k, dir)).toBe(out));
});
