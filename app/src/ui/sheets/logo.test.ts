import { describe, expect, it } from 'vitest';
import { contentBox } from './logo';

/** An RGBA picture from rows of characters: "." blank white, " " transparent, "#" ink. */
function picture(rows: string[]): { data: Uint8ClampedArray; w: number; h: number } {
  const w = rows[0].length,
    h = rows.length;
  const data = new Uint8ClampedArray(w * h * 4);
  rows.forEach((r, y) =>
    [...r].forEach((c, x) => {
      const i = (y * w + x) * 4;
      const v = c === '#' ? [20, 40, 60, 255] : c === '.' ? [255, 255, 255, 255] : [0, 0, 0, 0];
      data.set(v, i);
    }),
  );
  return { data, w, h };
}

describe('blank margins of a logo', () => {
  it.each([
    [['.....', '..#..', '.##..', '.....'], { x: 1, y: 1, w: 2, h: 2 }],
    [['  ', ' #'], { x: 1, y: 1, w: 1, h: 1 }],
    [['##', '##'], { x: 0, y: 0, w: 2, h: 2 }],
    [['#...', '...#'], { x: 0, y: 0, w: 4, h: 2 }],
  ])('%j', (rows, box) => {
    const p = picture(rows);
    expect(contentBox(p.data, p.w, p.h)).toEqual(box);
  });

  it('finds nothing in a blank picture', () => {
    const p = picture(['. ', ' .']);
    expect(contentBox(p.data, p.w, p.h)).toBeNull();
  });
});
