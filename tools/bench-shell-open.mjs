// Benchmark: from navigation to the working screen with a given business document, in Chromium.
// The document is put into a fresh data root as state.json, so the host's test server hands it to
// the page exactly as the program does at start. Prints the times; fails only when the page never
// shows the working screen.
//
//   node tools/bench-shell-open.mjs <document.json> [runs]
//
// Needs build/varnokest-serve (make build) and app/dist (or APP_DIST).
import { readFileSync } from 'node:fs';
import { benchPort, startHost, launch, newPage } from './bench-page.mjs';

const file = process.argv[2];
const runs = Number(process.argv[3] || 3);
if (!file) {
  console.error('usage: node tools/bench-shell-open.mjs <document.json> [runs]');
  process.exit(2);
}
const doc = JSON.parse(readFileSync(file, 'utf8'));
const port = benchPort(47911);

/** One run on a fresh data root and browser profile: ms from navigation start to splash and screen. */
async function once(skip) {
  const d = { ...doc, entry: { ...(doc.entry || {}), skip, mute: true } };
  const host = await startHost(d, port);
  let browser;
  try {
    browser = await launch();
    const page = await newPage(browser);
    // The window's binding, answered by the server's own save handler.
    await page.exposeFunction('kestSave', async (text) => {
      const r = await fetch(`http://127.0.0.1:${port}/__test/save`, { method: 'POST', body: text });
      return r.text();
    });
    await page.addInitScript(() => {
      const w = window;
      w.__longest = 0;
      try {
        new PerformanceObserver((list) => {
          for (const e of list.getEntries()) if (w.__measure && e.duration > w.__longest) w.__longest = e.duration;
        }).observe({ type: 'longtask' });
      } catch {
        /* no long-task timing */
      }
      new MutationObserver(() => {
        if (!w.__tSplash && document.querySelector('.bsm')) w.__tSplash = performance.now();
        if (!w.__tWork && document.querySelector('.fa-topbar')) w.__tWork = performance.now();
      }).observe(document, { childList: true, subtree: true });
    });
    await page.goto(host.url, { waitUntil: 'commit', timeout: 60_000 });
    await page.waitForSelector('.fa-topbar', { timeout: 60_000 });
    const times = await page.evaluate(() => ({ splash: window.__tSplash ?? null, work: window.__tWork }));
    // One edit and its save (the queue's 1.5 s, the hand-over's 0.6 s): the longest task meanwhile.
    await page.waitForTimeout(2000);
    times.save = await page.evaluate(async () => {
      const w = window;
      w.__measure = true;
      w.__longest = 0;
      const t0 = performance.now();
      w.FA_SET((d) => ({ ...d, customers: d.customers.map((c, i) => (i === 0 ? { ...c, name: c.name + '.' } : c)) }));
      await new Promise((r) => setTimeout(r, 4000));
      w.__measure = false;
      return { longest: w.__longest, ms: performance.now() - t0 };
    });
    return times;
  } finally {
    await browser?.close();
    await host.stop();
  }
}

const fmt = (xs) => xs.map((x) => x.toFixed(0)).join(' / ');
const direct = [];
const viaSplash = [];
const splash = [];
const saves = [];
for (let i = 0; i < runs; i++) {
  const d = await once(true);
  direct.push(d.work);
  saves.push(d.save.longest);
  const s = await once(false);
  splash.push(s.splash);
  viaSplash.push(s.work);
}
const mb = (Buffer.byteLength(JSON.stringify(doc)) / 1e6).toFixed(1);
console.log(`shell: document ${mb} MB, ${runs} runs, ms from navigation start`);
console.log(`  to the working screen (entry splash off):     ${fmt(direct)}  (best ${Math.min(...direct).toFixed(0)})`);
console.log(`  to the entry splash:                          ${fmt(splash)}`);
console.log(`  to the working screen through the auto-entry: ${fmt(viaSplash)}`);
console.log(`  longest task during one edit and its save:    ${fmt(saves)}  (budget 50 ms)`);
