// Whether the page pictures of a statement (PNG files, in page order) are cut between its rows.
// The statement's rows are alternately white and tinted over their whole height, below a table head
// of its own grey (#e6e6e6) that every page repeats. Down a column of the table's left edge, where
// no text stands, each row is one run of a colour. A cut inside a row leaves a run shorter than a
// row: at the foot of a page (the top of the next row) or under the head of the next page (the rest
// of it). The row height is the most common run. The last page with rows is looked at under its
// head only (what follows the rows may follow on it); pages after it, holding only what follows
// the rows, have no table head.
//   node tools/page-cuts.mjs <page-1.png> <page-2.png> ...   exit 1 and the reason when a row is cut
import { execFileSync } from 'node:child_process';

const HEAD = [230, 230, 230];
/** A row may come out this many pixels shorter or taller than measured (one CSS pixel at ratio 2). */
const SLACK = 4;

/** The picture as { w, h, at(x, y) -> [r, g, b] }, through ImageMagick's plain PPM. */
function read(file) {
  const b = execFileSync('convert', [file, '-depth', '8', 'ppm:-'], { maxBuffer: 1 << 30 });
  // P6 header: magic, width, height, depth, each followed by one blank
  const words = [];
  let at = 0;
  while (words.length < 4) {
    let s = at;
    while (b[at] > 32) at++;
    words.push(b.toString('latin1', s, at));
    at++;
  }
  const [w, h] = [Number(words[1]), Number(words[2])];
  return { w, h, at: (x, y) => [...b.subarray(at + (y * w + x) * 3, at + (y * w + x) * 3 + 3)] };
}

const same = (p, q) => p.every((v, i) => Math.abs(v - q[i]) <= 2);

/** The runs of one colour down the table's left edge under the head: [colour, length][], or null without a head. */
function runs(file) {
  const pic = read(file);
  // the head: the first stretch of rows that are mostly the head's grey
  const grey = (y) => {
    let n = 0;
    for (let x = 0; x < pic.w; x += 4) if (same(pic.at(x, y), HEAD)) n++;
    return n * 4 > pic.w * 0.6;
  };
  let top = 0;
  while (top < pic.h && !grey(top)) top++;
  if (top === pic.h) return null;
  let end = top;
  while (end < pic.h && grey(end)) end++;
  let left = 0;
  const mid = (top + end) >> 1;
  while (!same(pic.at(left, mid), HEAD)) left++;
  const x = left + 8;
  const raw = [];
  for (let y = end; y < pic.h; y++) {
    const c = pic.at(x, y).join(',');
    if (raw.length && raw[raw.length - 1][0] === c) raw[raw.length - 1][1]++;
    else raw.push([c, 1]);
  }
  // Runs of up to SLACK pixels go with the run above (under the head they are left out): a blended
  // pixel where a row's edge falls at a fraction of a pixel, and the engine's rounding of the rows'
  // edges to whole CSS pixels in the picture, where the page measured them at fractions.
  const out = [];
  for (const [c, n] of raw) {
    const last = out[out.length - 1];
    if (n <= SLACK && raw.length > 1) {
      if (last) last[1] += n;
    } else if (last && last[0] === c) last[1] += n;
    else out.push([c, n]);
  }
  return out;
}

const files = process.argv.slice(2);
const all = files.map(runs);
const headed = all.findLastIndex((r) => r !== null) + 1;
const pages = all.slice(0, headed);
if (pages.length < 2 || pages.some((r) => r === null)) {
  // rows on two pages at least, each under the table head: a cut between rows to look at
  console.error('pages with and without a table head: ' + all.map((r) => (r ? 'head' : '-')).join(' '));
  process.exit(1);
}
// the row height: the most common length of the runs that are neither first nor last on a page
const count = new Map();
for (const r of pages) for (const [, n] of r.slice(1, -1)) count.set(n, (count.get(n) ?? 0) + 1);
const row = [...count].sort((a, b) => b[1] - a[1])[0]?.[0];
if (!row) {
  console.error('no rows found');
  process.exit(1);
}
const cut = [];
pages.forEach((r, i) => {
  if (r[0][1] < row - SLACK - 1) cut.push(`page ${i + 1} starts with ${r[0][1]} px of a row of ${row}`);
  if (i === pages.length - 1) return;
  // the page's foot: the white below its last row (a white last row runs into it)
  const last = r.length > 1 ? r[r.length - 2] : null;
  if (last && last[1] < row - SLACK - 1) cut.push(`page ${i + 1} ends with ${last[1]} px of a row of ${row}`);
});
if (cut.length) {
  console.error(cut.join('\n'));
  process.exit(1);
}
console.log(`${files.length} pages cut between rows (rows of ${row} px), ${files.length - headed} after them`);
