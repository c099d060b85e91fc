import { describe, expect, it } from 'vitest';
import {
  clearCheckerboard,
  fitSize,
  inkBox,
  logoCrop,
  normalizeLink,
  paletteOf,
  ficoOf,
  readTicker,
  safePicture,
  saveFactory,
  scaleBox,
  socCopy,
  tickerText,
  readFactory,
  setKey,
} from './brand';
import { emptyDoc } from './doc';

describe('typed social addresses', () => {
  it.each([
    ['', ''],
    ['   ', ''],
    ['facebook.com/varno', 'https://facebook.com/varno'],
    ['  www.instagram.com/varno  ', 'https://www.instagram.com/varno'],
    ['https://x.com/varno', 'https://x.com/varno'],
    ['HTTP://Example.com/a?b=1#c', 'http://example.com/a?b=1#c'],
    ['//wa.me/201001234567', 'https://wa.me/201001234567'],
    ['wa.me/201001234567?text=سلام', 'https://wa.me/201001234567?text=%D8%B3%D9%84%D8%A7%D9%85'],
    ['example.com:8080/x', 'https://example.com:8080/x'],
  ])('%j is opened as %j', (typed, out) => expect(normalizeLink(typed)).toBe(out));

  it.each([
    'javascript:alert(1)',
    'JavaScript:alert(1)',
    'data:text/html,<b>x</b>',
    'file:///etc/passwd',
    'mailto:a@b.com',
    'ftp://example.com',
    'facebook',
    'face book.com',
    'https://',
    'https://user:pw@example.com',
    'https://localhost/x',
  ])('%j is refused', (typed) => expect(normalizeLink(typed)).toBeNull());

  it('the login copy keeps only addresses to open', () => {
    expect(
      socCopy({ x: ' x.com/v ', ig: '', fb: 'javascript:alert(1)', wa: 'https://wa.me/2010', th: 'a.com' }),
    ).toEqual({
      x: 'https://x.com/v',
      wa: 'https://wa.me/2010',
    });
    expect(socCopy(undefined)).toEqual({});
    expect(socCopy({ x: 5 })).toEqual({});
  });
});

describe('picture texts in style and picture elements', () => {
  it.each(['data:image/png;base64,iVBORw0KGgo=', 'data:image/jpeg;base64,/9j/4AAQ'])('%j is taken', (v) =>
    expect(safePicture(v)).toBe(v),
  );

  it.each([
    ['an outside address', 'https://example.com/a.png'],
    ['a style breakout', 'data:image/png;base64,AAAA");background:url("https://example.com'],
    ['an SVG picture', 'data:image/svg+xml;base64,PHN2Zz4='],
    ['a picture not in base64', 'data:image/png,abc'],
    ['a blob address', 'blob:http://127.0.0.1/abc'],
    ['a line break inside', 'data:image/png;base64,AAAA\nBBBB'],
    ['an empty picture', 'data:image/png;base64,'],
    ['not a text', 42],
  ])('%s is refused', (_, v) => expect(safePicture(v)).toBe(''));
});

describe('drawing sizes', () => {
  it.each([
    [3000, 1000, 1400, 'width', { w: 1400, h: 467 }],
    [800, 3000, 1400, 'width', { w: 800, h: 3000 }], // narrow and tall: the width already fits
    [800, 3000, 1920, 'long', { w: 512, h: 1920 }],
    [1000, 500, 1920, 'long', { w: 1000, h: 500 }], // never scaled up
    [5000, 2, 600, 'long', { w: 600, h: 1 }],
  ] as const)('%i × %i at most %i by %s', (w, h, max, by, out) =>
    expect(fitSize(w, h, max, by)).toEqual(out),
  );
});

/**
 * An RGBA picture from rows of characters: "." opaque white, " " transparent, "#" dark ink,
 * "o" half-transparent white (the soft edge of a white letter).
 */
function picture(rows: string[]) {
  const w = rows[0].length,
    h = rows.length;
  const data = new Uint8ClampedArray(w * h * 4);
  const px: Record<string, number[]> = {
    '.': [255, 255, 255, 255],
    ' ': [0, 0, 0, 0],
    '#': [20, 40, 60, 255],
    o: [255, 255, 255, 90],
  };
  rows.forEach((r, y) => [...r].forEach((c, x) => data.set(px[c], (y * w + x) * 4)));
  return { data, w, h };
}

describe('the ink box of a logo', () => {
  it.each([
    ['dark ink on white paper', ['.....', '..#..', '.##..', '.....'], { x: 1, y: 1, w: 2, h: 2 }],
    ['dark ink on transparency', ['    ', '  # ', '    '], { x: 2, y: 1, w: 1, h: 1 }],
    [
      'a white wordmark on transparency',
      ['      ', ' o... ', '  ..  ', '      '],
      { x: 1, y: 1, w: 4, h: 2 },
    ],
    [
      'white paper around a dark logo with a white inside',
      ['.....', '.#.#.', '.....'],
      { x: 1, y: 1, w: 3, h: 1 },
    ],
    ['ink touching the corners', ['#...', '...#'], { x: 0, y: 0, w: 4, h: 2 }],
  ])('%s', (_, rows, box) => {
    const p = picture(rows);
    expect(inkBox(p.data, p.w, p.h)).toEqual(box);
  });

  it.each([
    ['all white', ['...', '...']],
    ['all transparent', ['   ', '   ']],
  ])('%s has no ink and is kept as it is', (_, rows) => {
    const p = picture(rows);
    expect(inkBox(p.data, p.w, p.h)).toBeNull();
    expect(logoCrop(p.data, p.w, p.h)).toBeNull();
  });

  it('a logo whose ink fills the picture is kept as it is', () => {
    const p = picture(['##', '##']);
    expect(logoCrop(p.data, p.w, p.h)).toBeNull();
    const q = picture(['...', '.#.', '...']);
    expect(logoCrop(q.data, q.w, q.h)).toEqual({ x: 1, y: 1, w: 1, h: 1 });
  });

  it('a box found on the half-size copy covers the same ink on the full picture', () => {
    // ink at x 350..699 of a 700-px copy is x 700..1399 of the 1400-px picture, not its left half
    expect(scaleBox({ x: 350, y: 10, w: 350, h: 100 }, { w: 700, h: 200 }, { w: 1400, h: 400 })).toEqual({
      x: 700,
      y: 20,
      w: 700,
      h: 200,
    });
    // odd sizes widen outward to whole pixels and stay inside the picture
    expect(scaleBox({ x: 1, y: 1, w: 1, h: 1 }, { w: 3, h: 3 }, { w: 7, h: 7 })).toEqual({
      x: 2,
      y: 2,
      w: 3,
      h: 3,
    });
    expect(scaleBox({ x: 0, y: 0, w: 3, h: 3 }, { w: 3, h: 3 }, { w: 7, h: 7 })).toEqual({
      x: 0,
      y: 0,
      w: 7,
      h: 7,
    });
  });
});

/** A picture of `w` × `h` whose pixel colour is `at(x, y)` (opaque). */
function paint(w: number, h: number, at: (x: number, y: number) => number[]) {
  const data = new Uint8ClampedArray(w * h * 4);
  for (let y = 0; y < h; y++) for (let x = 0; x < w; x++) data.set([...at(x, y), 255], (y * w + x) * 4);
  return { data, w, h };
}

const RED = [200, 30, 30];
/** 4-px squares of #cccccc and #ffffff, as an editor draws behind a transparent picture. */
const squares = (x: number, y: number) => (((x >> 2) + (y >> 2)) % 2 ? [204, 204, 204] : [255, 255, 255]);

describe('the grey checkerboard of a decoration', () => {
  it('clears the squares and keeps the drawing on them', () => {
    const p = paint(24, 24, (x, y) => (x >= 8 && x < 16 && y >= 8 && y < 16 ? RED : squares(x, y)));
    const out = clearCheckerboard(p.data, p.w, p.h)!;
    expect(out).not.toBeNull();
    const alpha = (x: number, y: number) => out[(y * p.w + x) * 4 + 3];
    expect([alpha(0, 0), alpha(4, 0), alpha(23, 23)]).toEqual([0, 0, 0]);
    expect(alpha(10, 10)).toBe(255);
    expect(p.data[3]).toBe(255); // the given pixels are left alone
  });

  it('takes dark squares too (#999 and #666)', () => {
    const p = paint(20, 20, (x, y) => (((x >> 2) + (y >> 2)) % 2 ? [0x99, 0x99, 0x99] : [0x66, 0x66, 0x66]));
    expect(clearCheckerboard(p.data, p.w, p.h)).not.toBeNull();
  });

  it.each([
    ['a grey gradient (a photograph)', paint(64, 8, (x) => [x * 4, x * 4, x * 4])],
    ['one flat grey', paint(12, 12, () => [204, 204, 204])],
    [
      'two greys in halves, not alternating',
      paint(24, 24, (x) => (x < 12 ? [204, 204, 204] : [255, 255, 255])),
    ],
    [
      'two greys too close',
      paint(24, 24, (x, y) => (((x >> 2) + (y >> 2)) % 2 ? [200, 200, 200] : [208, 208, 208])),
    ],
    ['coloured squares', paint(24, 24, (x, y) => (((x >> 2) + (y >> 2)) % 2 ? RED : [30, 30, 200]))],
    ['too small to tell', paint(2, 2, squares)],
  ])('keeps %s as it is', (_, p) => expect(clearCheckerboard(p.data, p.w, p.h)).toBeNull());
});

describe('the message bar settings', () => {
  it.each([
    [undefined, { on: false, txt: '', fs: 15, dur: 18, dir: 'ltr', bg: '', fg: '' }],
    [
      { on: true, txt: 'x', fs: 40, dur: 2, dir: 'rtl', bg: '#112233', fg: 'red' },
      { on: true, txt: 'x', fs: 26, dur: 5, dir: 'rtl', bg: '#112233', fg: '' },
    ],
    [
      { fs: '12.6', dur: 'abc', dir: 'up', bg: '#1122334' },
      { on: false, txt: '', fs: 13, dur: 18, dir: 'ltr', bg: '', fg: '' },
    ],
  ])('%j reads as %j', (v, out) => expect(readTicker(v)).toEqual(out));

  it.each([
    [{ on: true, txt: '  خصم   10%\n على  الإسفنج ' }, 'خصم 10% على الإسفنج'],
    [{ on: true, txt: ' \n\t ' }, ''],
    [{ on: true, txt: '' }, ''],
    [{ on: false, txt: 'مرحبا' }, ''],
  ])('%j shows %j', (t, out) => expect(tickerText(readTicker(t))).toBe(out));
});

describe('factory data', () => {
  it('saves trimmed texts, keeps other brand fields and leaves out blank extras', () => {
    const doc = {
      ...emptyDoc(),
      brand: { name: 'old', logos: { f: 'data:image/png;base64,AA==' }, tax: '1', template: 'dovani' },
    };
    const f = {
      ...readFactory(doc),
      name: '  مصنع النور ',
      sub: ' اسفنج ',
      template: '',
      tax: '  ',
      addr: ' 5 ش النصر ',
      phone: '',
    };
    const out = saveFactory(f)(doc);
    expect(out.brand).toEqual({
      name: 'مصنع النور',
      sub: 'اسفنج',
      logo: '',
      logo2: '',
      logos: { f: 'data:image/png;base64,AA==' },
      addr: '5 ش النصر',
    });
    expect(doc.brand.name).toBe('old');
  });

  it('removing a setting leaves the document as it is when it was not there', () => {
    const doc = emptyDoc();
    expect(setKey('loginBg', '')(doc)).toBe(doc);
    expect(setKey('loginBg', '')({ ...doc, loginBg: 'x' })).not.toHaveProperty('loginBg');
  });
});

describe('factory icon', () => {
  it.each([8, 9, 10, 11, 12, 16])('palette %i is stored so that it comes back', (p) =>
    expect(paletteOf(ficoOf(p))).toBe(p),
  );
  it.each([[undefined], [0], [7], [18], ['12'], [12.5]])('%j selects palette 8', (v) =>
    expect(paletteOf(v)).toBe(8),
  );
});
