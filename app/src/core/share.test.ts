import { execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import {
  faceFileUrl,
  familiesOf,
  inlineFace,
  pageHeight,
  planBands,
  planPages,
  pdfPageSize,
  pngNames,
  shareFileName,
  writePdf,
  type PagePlan,
} from './share';

// An 8 × 6 red JPEG.
const JPEG = Uint8Array.from(
  atob(
    '/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDABALDA4MChAODQ4SERATGCgaGBYWGDEjJR0oOjM9PDkzODdASFxOQERXRTc4UG1RV19iZ2hnPk1xeXBkeFxlZ2P/2wBDARESEhgVGC8aGi9jQjhCY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2P/wAARCAAGAAgDASIAAhEBAxEB/8QAFQABAQAAAAAAAAAAAAAAAAAAAAX/xAAUEAEAAAAAAAAAAAAAAAAAAAAA/8QAFQEBAQAAAAAAAAAAAAAAAAAABQb/xAAUEQEAAAAAAAAAAAAAAAAAAAAA/9oADAMBAAIRAxEAPwCKALXj/9k=',
  ),
  (c) => c.charCodeAt(0),
);
const latin1 = (b: Uint8Array) => Array.from(b, (c) => String.fromCharCode(c)).join('');

describe('shareFileName', () => {
  it.each([
    ['فاتورة-1023', 'Invoice-1023'],
    ['فاتورة-شراء-12', 'Purchase-12'],
    ['فاتورة شراء 12', 'Purchase-12'],
    ['كشف-حساب-أحمد علي', 'Statement-أحمد-علي'],
    ['كشف حساب - محل النور', 'Statement-محل-النور'],
    ['كشف-مرتبات-2026-11-01', 'Payroll-2026-11-01'],
    ['Salary-7-2026-11-01', 'Salary-7-2026-11-01'],
    ['a/b\\c:d*e?"<>|', 'a-b-c-d-e'],
    ['../../etc/passwd', 'etc-passwd'],
    ['--x--', 'x'],
    ['', 'file'],
    ['؟؟ / !!', 'file'],
  ])('%s gives %s', (name, want) => expect(shareFileName(name)).toBe(want));

  it('keeps an invoice and a purchase of the same number apart', () =>
    expect(shareFileName('فاتورة-12')).not.toBe(shareFileName('فاتورة-شراء-12')));

  it('numbers page pictures only when there are several', () => {
    expect(pngNames('Invoice-5', 1)).toEqual(['Invoice-5.png']);
    expect(pngNames('Statement', 3)).toEqual(['Statement-1.png', 'Statement-2.png', 'Statement-3.png']);
  });
});

describe('planPages', () => {
  // A picture 840 px wide (420 CSS px at ratio 2 with the 12 px margins): a page is 1190 px high,
  // 1174 px usable. The head ends at CSS 88 → picture (88 + 12) × 2 = 200.
  const S = 840;
  const P = pageHeight(S);
  const heights = (pages: PagePlan[]) => pages.map((p) => p.reduce((n, [a, b]) => n + b - a, 0));
  const body = (pages: PagePlan[]) => pages.map((p) => p.slice(1));
  const rows = (n: number, h: number, top = 88) => Array.from({ length: n }, (_, i) => top + h * (i + 1));

  it('has one ratio for the page', () => expect(P).toBe(1190));

  it.each([
    ['a short picture', 600],
    ['a picture exactly a page high', P],
    ['a picture 4 px over a page', P + 4],
  ])('keeps %s on one page', (_, T) => expect(planPages(S, T, null)).toEqual([[[0, T]]]));

  it('repeats the heading and never cuts a row between pages', () => {
    // 100 rows of 20 CSS px (40 picture px); totals 100 CSS px below the last row.
    const marks = { headBottom: 88, rowBottoms: rows(100, 20) };
    const last = (88 + 2000 + 12) * 2;
    const T = last + 200;
    const pages = planPages(S, T, marks);
    expect(pages.length).toBeGreaterThan(1);
    for (const p of pages) expect(p[0]).toEqual([0, 200]);
    for (const h of heights(pages)) expect(h).toBeLessThanOrEqual(P - 16);
    // Every slice boundary is a row bottom (or the picture's end).
    const bottoms = new Set(marks.rowBottoms.map((y) => (y + 12) * 2).concat([T, 200]));
    for (const p of body(pages)) for (const [a, b] of p) expect(bottoms.has(a) && bottoms.has(b)).toBe(true);
    // Nothing lost, nothing twice: the bodies tile the picture below the heading.
    const flat = body(pages).flat();
    expect(flat[0][0]).toBe(200);
    for (let i = 1; i < flat.length; i++) expect(flat[i][0]).toBe(flat[i - 1][1]);
    expect(flat[flat.length - 1][1]).toBe(T);
  });

  it('puts the totals on a page of their own when they do not fit under the last row', () => {
    // Rows fill the first page up to exactly its usable height; the 60 px totals go over.
    const usable = P - 16 - 200; // 974 px of rows = 487 CSS px
    const marks = { headBottom: 88, rowBottoms: [88 + 487] };
    const T = 200 + usable + 60;
    expect(planPages(S, T, marks)).toEqual([
      [
        [0, 200],
        [200, 200 + usable],
      ],
      [
        [0, 200],
        [200 + usable, T],
      ],
    ]);
  });

  it('cuts a row taller than a page at the foot of each page and goes on', () => {
    // One row of 1500 CSS px (3000 picture px) after the head.
    const marks = { headBottom: 88, rowBottoms: [88 + 1500] };
    const T = (88 + 1500 + 12) * 2 + 40;
    const pages = planPages(S, T, marks);
    for (const p of pages) expect(p[0]).toEqual([0, 200]);
    expect(
      heights(pages)
        .slice(0, -1)
        .every((h) => h === P - 16),
    ).toBe(true);
    const flat = body(pages).flat();
    expect(flat.reduce((n, [a, b]) => n + b - a, 0)).toBe(T - 200);
  });

  it('cuts a tall element without a table head at the page height', () => {
    expect(planPages(S, 2 * P + 10, null)).toEqual([[[0, P]], [[P, 2 * P]], [[2 * P, 2 * P + 10]]]);
  });

  it('does not repeat a heading that would fill most of the page', () => {
    const pages = planPages(S, 3000, { headBottom: 400, rowBottoms: [450, 500] });
    expect(pages[1][0][0]).toBe(P);
  });
});

describe('page plans around the page height', () => {
  // The same page as above: 840 px wide, 1190 high, 1174 usable; the head ends at 200, the table
  // (its head) starts at CSS 70 → 164. A page holds 974 px of rows: 24 rows of 20 CSS px (960 px)
  // and 14 px to spare; the 25th row goes over.
  const S = 840;
  const limit = pageHeight(S) - 16;
  const px = (y: number) => (y + 12) * 2;
  const HEAD = 200;
  const ABOVE = 164;
  /** Marks for rows of the given CSS heights under the head, and the picture's height with `after` CSS px below them. */
  const doc = (heights: number[], after: number, tableTop?: number) => {
    let y = 88;
    const rowBottoms = heights.map((h) => (y += h));
    return { marks: { headBottom: 88, rowBottoms, tableTop }, T: px(y + after) + 12 * 2 };
  };
  const rows = (n: number, h = 20) => Array.from({ length: n }, () => h);

  it.each([
    // [what, row heights, CSS px after the rows, table top, each page's repeated top]
    [
      'rows filling the last page to its foot: the margin under them starts no page',
      rows(48),
      0,
      70,
      [HEAD, HEAD],
    ],
    ['totals that fit under the last row', rows(30), 40, 70, [HEAD, HEAD]],
    [
      'totals 2 px too tall for the foot: a page of their own, under the heading alone',
      rows(48),
      8,
      70,
      [HEAD, HEAD, ABOVE],
    ],
    [
      'the same without the table top: the table head repeats over them',
      rows(48),
      8,
      undefined,
      [HEAD, HEAD, HEAD],
    ],
    ['totals taller than a page go on over the next pages', rows(10), 1200, 70, [HEAD, ABOVE, ABOVE, ABOVE]],
    [
      'a row taller than a page goes on under the table head',
      [20, 1500, 20],
      30,
      70,
      [HEAD, HEAD, HEAD, HEAD, HEAD],
    ],
    ['a row exactly a page of rows high', [487, 487, 20], 0, 70, [HEAD, HEAD, HEAD]],
  ])('%s', (_, heights, after, tableTop, tops) => {
    const { marks, T } = doc(heights, after, tableTop);
    const pages = planPages(S, T, marks);
    const rowsEnd = px(marks.rowBottoms[marks.rowBottoms.length - 1]);
    expect(pages.map((p) => p[0][1])).toEqual(tops);
    for (const p of pages) {
      expect(p[0][0]).toBe(0);
      // never a page of nothing but its repeated top, never a page over its usable height
      expect(p.length).toBeGreaterThan(1);
      expect(p.reduce((n, [a, b]) => n + b - a, 0)).toBeLessThanOrEqual(limit);
      // the table head stays off a page that holds no row
      if (p[0][1] !== HEAD) expect(p[1][0]).toBeGreaterThanOrEqual(rowsEnd);
    }
    // The bodies tile the picture under the head in order, down to the element's end at least.
    const flat = pages.flatMap((p) => p.slice(1));
    expect(flat[0][0]).toBe(HEAD);
    for (let i = 1; i < flat.length; i++) expect(flat[i][0]).toBe(flat[i - 1][1]);
    expect(flat[flat.length - 1][1]).toBeGreaterThanOrEqual(T - 24);
    // A page's rows end on a row's bottom, unless the row is taller than a page of rows.
    const bottoms = new Set(marks.rowBottoms.map(px));
    for (const p of pages.slice(0, -1)) {
      const end = p[p.length - 1][1];
      const row = marks.rowBottoms.findIndex((y) => px(y) >= end);
      const tall = row >= 0 && px(marks.rowBottoms[row]) - px(marks.rowBottoms[row - 1] ?? 88) > limit - HEAD;
      if (end <= rowsEnd && !tall) expect(bottoms.has(end)).toBe(true);
    }
  });

  it('groups pages under the heading alone into bands like the others', () => {
    const { marks, T } = doc(rows(10), 1200, 70);
    const plan = planPages(S, T, marks);
    expect(planBands(plan, HEAD, 2000).map((b) => [b.first, b.last])).toEqual([
      [0, 1],
      [2, 3],
    ]);
  });
});

describe('planBands', () => {
  // pages as planPages gives them: the heading [0, 200) then the rows
  const page = (a: number, b: number): PagePlan => [
    [0, 200],
    [a, b],
  ];
  const pages = [page(200, 1100), page(1100, 2000), page(2000, 2900), page(2900, 3100)];

  it.each([
    [
      'rows of several pages share a band up to its height',
      1800,
      [
        [0, 1, 200, 2000],
        [2, 3, 2000, 3100],
      ],
    ],
    [
      'a band never holds less than one page',
      100,
      [
        [0, 0, 200, 1100],
        [1, 1, 1100, 2000],
        [2, 2, 2000, 2900],
        [3, 3, 2900, 3100],
      ],
    ],
    ['a short document is one band', 10_000, [[0, 3, 200, 3100]]],
  ])('%s', (_, max, want) =>
    expect(planBands(pages, 200, max).map((b) => [b.first, b.last, b.from, b.to])).toEqual(want),
  );

  it('keeps a plan cut without a repeated heading as one band over the whole picture', () => {
    const plain: PagePlan[] = [[[0, 1190]], [[1190, 2380]], [[2380, 2500]]];
    expect(planBands(plain, 0, 1000)).toEqual([{ first: 0, last: 2, from: 0, to: 2500 }]);
  });

  it('covers every page once, in order', () => {
    const marks = { headBottom: 88, rowBottoms: Array.from({ length: 400 }, (_, i) => 88 + 25 * (i + 1)) };
    const plan = planPages(840, (88 + 10_000 + 12) * 2 + 100, marks);
    const bands = planBands(plan, 200, 4000);
    expect(bands.length).toBeGreaterThan(2);
    expect(bands.flatMap((b) => Array.from({ length: b.last - b.first + 1 }, (_, i) => b.first + i))).toEqual(
      plan.map((_, i) => i),
    );
    for (const b of bands) expect(b.to - b.from).toBeLessThanOrEqual(4000);
  });
});

describe('writePdf', () => {
  const pdf = (n: number, page = { w: 420, h: 595 }) =>
    writePdf(
      Array.from({ length: n }, () => ({ bytes: JPEG, width: 8, height: 6 })),
      page,
    );

  it('starts with the version line and ends with the end mark', () => {
    const text = latin1(pdf(1));
    expect(text.startsWith('%PDF-1.4\n')).toBe(true);
    expect(text.trimEnd().endsWith('%%EOF')).toBe(true);
  });

  it('gives every object its true offset and startxref the table', () => {
    const bytes = pdf(3);
    const text = latin1(bytes);
    const start = Number(/startxref\n(\d+)\n%%EOF/.exec(text)![1]);
    expect(text.slice(start, start + 4)).toBe('xref');
    const [, first, count] = /^xref\n(\d+) (\d+)\n/.exec(text.slice(start))!;
    expect([first, count]).toEqual(['0', String(3 + 3 * 3)]);
    const lines = text
      .slice(start)
      .split('\n')
      .slice(2, 2 + Number(count));
    expect(lines[0]).toBe('0000000000 65535 f ');
    lines.slice(1).forEach((line, i) => {
      expect(line).toMatch(/^\d{10} 00000 n $/);
      const off = Number(line.slice(0, 10));
      expect(text.slice(off, off + 8)).toBe(`${i + 1} 0 obj\n`.slice(0, 8));
    });
    expect(text).toContain('/Size 12 /Root 1 0 R');
  });

  it('embeds the JPEG bytes unchanged with their length', () => {
    const text = latin1(pdf(1));
    expect(text).toContain('/Width 8 /Height 6');
    expect(text).toContain('/Length ' + JPEG.length + ' >>\nstream\n' + latin1(JPEG) + '\nendstream');
  });

  it('fits the picture to the page, centred across and at the top', () => {
    // 8 × 6 on A4 landscape 842 × 595: f = min(105.25, 99.17) = 99.17 → 793.33 × 595 at x 24.33.
    const text = latin1(pdf(1, { w: 842, h: 595 }));
    expect(text).toContain('/MediaBox [0 0 842 595]');
    expect(text).toContain('q 793.33 0 0 595 24.33 0 cm /Im0 Do Q');
  });

  it('refuses to write a file without pages', () => expect(() => writePdf([], { w: 420, h: 595 })).toThrow());

  it.each([
    [
      { paper: 'A4', orient: 'portrait' },
      { w: 595, h: 842 },
    ],
    [
      { paper: 'A4', orient: 'landscape' },
      { w: 842, h: 595 },
    ],
    [
      { paper: 'A5', orient: 'portrait' },
      { w: 420, h: 595 },
    ],
    [
      { paper: 'A5', orient: 'landscape' },
      { w: 595, h: 420 },
    ],
  ] as const)('page size of %o is %o', (s, want) => expect(pdfPageSize(s)).toEqual(want));

  it('is read back by a PDF reader with its pages and picture sizes', () => {
    const dir = mkdtempSync(join(tmpdir(), 'fa-pdf-'));
    const file = join(dir, 'x.pdf');
    writeFileSync(file, pdf(3, { w: 420, h: 595 }));
    let info: string;
    try {
      info = execFileSync('pdfinfo', [file], { encoding: 'utf8' });
    } catch (e) {
      if ((e as NodeJS.ErrnoException).code === 'ENOENT') return; // no reader on this machine
      throw e;
    }
    expect(info).toMatch(/Pages:\s+3/);
    expect(info).toMatch(/Page size:\s+420 x 595 pts/);
    expect(info).toMatch(/PDF version:\s+1\.4/);
    execFileSync('pdftoppm', ['-r', '36', '-png', file, join(dir, 'p')]);
    expect(readdirSync(dir).filter((f) => f.endsWith('.png'))).toHaveLength(3);
  });
});

describe('font faces carried into a picture', () => {
  it.each([
    ['Noto Sans Arabic', ['noto sans arabic']],
    ['"Noto Sans Arabic", Ubuntu, sans-serif', ['noto sans arabic', 'ubuntu', 'sans-serif']],
    ["'Ubuntu' , monospace", ['ubuntu', 'monospace']],
    ['', []],
  ])('font-family %j names %j', (value, want) => expect(familiesOf(value)).toEqual(want));

  it.each([
    ['url(./a.woff2) format("woff2"), url(./a.woff) format("woff")', './a.woff2'],
    ['url("./a.woff") format("woff"), url("./a.woff2") format("woff2")', './a.woff2'],
    ["url('/assets/b.woff2?v=2')", '/assets/b.woff2?v=2'],
    ['url(./c.ttf) format("truetype")', './c.ttf'],
    ['local("Noto Sans Arabic"), local(NotoSansArabic-Regular)', null],
    ['url(data:font/woff2;base64,AAAA) format("woff2")', null],
  ])('src %s is fetched from %s', (src, want) => expect(faceFileUrl(src)).toBe(want));

  it('puts the file inline in place of every address, keeping the rest of the face', () => {
    const rule =
      '@font-face { font-family: "Noto Sans Arabic"; font-weight: 700; src: url("./a.woff2") format("woff2"), url("./a.woff") format("woff"); }';
    expect(inlineFace(rule, 'data:font/woff2;base64,QQ==', 'woff2')).toBe(
      '@font-face { font-family: "Noto Sans Arabic"; font-weight: 700; src: url("data:font/woff2;base64,QQ==") format("woff2"); }',
    );
  });
});
