// Benchmark of the data path on the generated large document, in Chromium: loading it (the local
// backend's answer, parsing and the load normaliser) and one edit through up() to the new shown
// document and to the next painted frame; then one save of the whole document (flush).
// The page is served by a small server of its own whose start page hands the document to the page
// as the host's start-up script does (window.__faDeskDoc, window.__faDeskPut); the document comes as
// a file, not as a script literal, so the figures are those of the page alone. Prints the figures;
// fails only when the page never loads the document.
//
//   node tools/bench-app.mjs [--size large] [--seed 1] [--runs 3]
//
// Needs app/dist (or APP_DIST).
import { createServer } from 'node:http';
import { readFileSync, existsSync } from 'node:fs';
import { join, extname } from 'node:path';
import { generate } from './gen.mjs';
import { options, benchPort, appDist as app, launch, newPage } from './bench-page.mjs';

const opt = options({ runs: 3 });
const text = JSON.stringify(generate(Number(opt.seed), opt.size));
const port = benchPort(47912);

const START = `<script>(function(){var x=new XMLHttpRequest();x.open('GET','./bench-doc.json',false);x.send();
window.__faDeskDoc=x.responseText;window.__faDeskPut=function(t){window.__put=t;};window.__tStart=performance.now();})();</script>`;
const TYPES = {
  '.js': 'text/javascript',
  '.css': 'text/css',
  '.json': 'application/json',
  '.svg': 'image/svg+xml',
  '.woff2': 'font/woff2',
  '.woff': 'font/woff',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};
const server = createServer((req, res) => {
  const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
  if (path === '/bench-doc.json') {
    res.writeHead(200, { 'Content-Type': 'application/json; charset=utf-8' });
    return res.end(text);
  }
  if (path === '/' || path === '/index.html') {
    const page = readFileSync(join(app, 'index.html'), 'utf8').replace('<head>', '<head>\n' + START);
    res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8', 'Cache-Control': 'no-store' });
    return res.end(page);
  }
  const file = join(app, path);
  if (!file.startsWith(app) || !existsSync(file)) {
    res.writeHead(404);
    return res.end();
  }
  res.writeHead(200, { 'Content-Type': TYPES[extname(file)] || 'application/octet-stream' });
  res.end(readFileSync(file));
});
await new Promise((r) => server.listen(port, '127.0.0.1', r));

async function once() {
  const browser = await launch();
  try {
    const page = await newPage(browser);
    await page.addInitScript(() => {
      const w = window;
      const poll = () => {
        if (!w.__tLoaded && typeof w.FA_DATA === 'function' && w.FA_DATA()) w.__tLoaded = performance.now();
        if (!w.__tLoaded) requestAnimationFrame(poll);
      };
      requestAnimationFrame(poll);
    });
    await page.goto(`http://127.0.0.1:${port}/`, { waitUntil: 'commit', timeout: 60_000 });
    await page.waitForFunction(() => !!window.__tLoaded, null, { timeout: 60_000, polling: 50 });
    // Let the page settle (load-time settings saved, first screen drawn) before the edit.
    await page.evaluate(() => window.__kestFlush());
    await page.waitForTimeout(500);
    return await page.evaluate(async () => {
      const before = window.FA_DATA();
      const t0 = performance.now();
      window.FA_SET((d) => ({
        ...d,
        customers: [...d.customers, { id: d.next, name: 'عميل القياس', code: d.customers.length + 1 }],
        next: d.next + 1,
      }));
      const t1 = performance.now();
      await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
      const t2 = performance.now();
      const t3 = performance.now();
      const saved = await window.__kestFlush();
      const t4 = performance.now();
      return {
        loaded: window.__tLoaded - window.__tStart,
        up: t1 - t0,
        frame: t2 - t0,
        save: t4 - t3,
        saved,
        changed: window.FA_DATA() !== before,
      };
    });
  } finally {
    await browser.close();
  }
}

const results = [];
for (let i = 0; i < Number(opt.runs); i++) results.push(await once());
const col = (k) => results.map((r) => r[k].toFixed(k === 'up' ? 1 : 0)).join(' / ');
const best = (k) => Math.min(...results.map((r) => r[k])).toFixed(k === 'up' ? 1 : 0);
console.log(
  `data: ${opt.size} document (seed ${opt.seed}) ${(Buffer.byteLength(text) / 1e6).toFixed(1)} MB, ${opt.runs} runs, ms`,
);
console.log(
  `  start document handed over to the document loaded (answer, parse, normalise, first screen): ${col('loaded')}  (best ${best('loaded')})`,
);
console.log(
  `  one edit through up() to the new shown document:             ${col('up')}  (best ${best('up')})`,
);
console.log(
  `  one edit through up() to the next painted frame:             ${col('frame')}  (best ${best('frame')})`,
);
console.log(
  `  one save of the whole document (flush):                      ${col('save')}  (best ${best('save')})`,
);
if (!results.every((r) => r.saved)) console.log('  note: a save did not complete');
server.close();
