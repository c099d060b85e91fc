// What the page benchmarks (tools/bench-*.mjs) share: their options, the generated document, the
// host's test server on a fresh data root, Chromium through playwright-core, the page opened to its
// working screen, and the timing helpers. Each benchmark keeps its own measurements and lines.
//
// Needs build/varnokest-serve (make build) and app/dist (or APP_DIST).
import { spawn } from "node:child_process";
import { mkdtempSync, mkdirSync, writeFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve, dirname } from "node:path";
import { fileURLToPath } from "node:url";
import { generate } from "./gen.mjs";

/** The repository's root folder. */
export const repo = resolve(dirname(fileURLToPath(import.meta.url)), "..");
/** The built web app the pages are served from. */
export const appDist = resolve(process.env.APP_DIST || join(repo, "app/dist"));

const { chromium } = await import(
  join(repo, "app/node_modules/playwright-core/index.mjs")
);

/**
 * `--name value` pairs of the command line (values stay strings) over `defaults` and over the
 * generated document's usual size and seed, { size: "large", seed: 1 }.
 */
export function options(defaults = {}) {
  const opt = { size: "large", seed: 1, ...defaults };
  for (let i = 2; i < process.argv.length; i += 2)
    opt[process.argv[i].replace(/^--/, "")] = process.argv[i + 1];
  return opt;
}

/**
 * Runs `fn(load)`, where `load("/src/core/x.ts")` imports one of the app's own modules in Node
 * (TypeScript through Vite, as the tests do), for the benchmarks of pure rules.
 */
export async function withAppModules(fn) {
  const { createServer } = await import(
    join(repo, "app/node_modules/vite/dist/node/index.js")
  );
  const vite = await createServer({
    root: join(repo, "app"),
    configFile: false,
    logLevel: "silent",
    server: { middlewareMode: true, hmr: false },
    appType: "custom",
  });
  try {
    return await fn((path) => vite.ssrLoadModule(path));
  } finally {
    await vite.close();
  }
}

/**
 * The generated document of `opt.seed` and `opt.size`, made to open straight on the working screen:
 * no entry splash, no sounds, and the last backup dated now.
 */
export function benchDocument(opt) {
  const doc = generate(Number(opt.seed), opt.size);
  doc.entry = { ...(doc.entry || {}), skip: true, mute: true };
  doc.bk = { ...(doc.bk || {}), last: new Date().toISOString() };
  return doc;
}

/** BENCH_PORT, else the benchmark's own port (each has its own, so two can run side by side). */
export const benchPort = (own) => Number(process.env.BENCH_PORT || own);

/**
 * The host's test server on `port`, with `doc` as data/state.json of a fresh data root, as the
 * program finds it at start. Resolves once this very server answers /__kest (or after about a
 * minute of trying: the page's wait then tells the failure); rejects when it ends before that, for
 * instance because the port is still taken. stop() ends the server and resolves once it has ended
 * and the root is removed: the next run may take the same port only then (a server still writing
 * its state.json on SIGTERM answered the next run's probe, then went away under its page).
 */
export async function startHost(doc, port) {
  const root = mkdtempSync(join(tmpdir(), "kest-bench-"));
  mkdirSync(join(root, "data"), { recursive: true });
  writeFileSync(join(root, "data", "state.json"), JSON.stringify(doc));
  const server = spawn(
    join(repo, "build/varnokest-serve"),
    ["--port", String(port), "--root", root, "--app", appDist],
    { stdio: "ignore" },
  );
  const ended = new Promise((done) =>
    server.once("exit", (code, signal) => {
      // The root goes once the server has ended: on SIGTERM it still writes the acknowledged
      // changes into state.json, and a removal meanwhile fails on a folder that is not empty.
      rmSync(root, { recursive: true, force: true });
      done(signal ?? code);
    }),
  );
  let gone = null;
  void ended.then((how) => (gone = how));
  const stop = () => {
    if (gone === null) server.kill();
    return ended;
  };
  for (let i = 0; i < 600 && gone === null; i++) {
    try {
      if ((await fetch(`http://127.0.0.1:${port}/__kest`)).ok) break;
    } catch {
      await new Promise((r) => setTimeout(r, 100));
    }
  }
  // An answer from another server on the port does not count: one that finds the port taken ends
  // at once.
  await Promise.race([ended, new Promise((r) => setTimeout(r, 150))]);
  if (gone !== null)
    throw new Error(`the test server on port ${port} ended before serving (${gone})`);
  return { url: `http://127.0.0.1:${port}/`, stop };
}

/** Headless Chromium of the system, as the tests drive it. */
export function launch() {
  return chromium.launch({
    executablePath: "/usr/bin/chromium",
    args: [
      "--no-sandbox",
      "--disable-gpu",
      "--no-first-run",
      "--disable-background-networking",
    ],
  });
}

/** A fresh 1440×940 page of `browser`. */
export const newPage = (browser) =>
  browser.newPage({ viewport: { width: 1440, height: 940 } });

/**
 * Serves `doc` on `port`, opens the app in Chromium and waits for the working screen (".fa-topbar"),
 * then 3 s more for the page's idle work after the first screen. Runs `body(page)` and, however it
 * ends, closes the browser and the server and removes the data root. The overdue customers window,
 * which would lie over the screen being measured, stays shut unless `overdue` is true; `init`, when
 * given, runs in the page before its scripts.
 */
export async function withApp(
  doc,
  port,
  body,
  { overdue = false, init = null } = {},
) {
  const host = await startHost(doc, port);
  let browser;
  try {
    browser = await launch();
    const page = await newPage(browser);
    if (!overdue)
      await page.addInitScript(() => (window.__faOverdueOff = true));
    if (init) await page.addInitScript(init);
    await page.goto(host.url, { waitUntil: "commit", timeout: 60_000 });
    await page.waitForSelector(".fa-topbar", { timeout: 600_000 });
    await page.waitForTimeout(3000);
    return await body(page);
  } finally {
    await browser?.close();
    await host.stop();
  }
}

/** "median X ms, max Y ms (N)" of a list of ms; without the count with { count: false }. */
export function medianMax(list, { count = true } = {}) {
  const s = [...list].sort((a, b) => a - b);
  const text = `median ${s[s.length >> 1].toFixed(1)} ms, max ${s[s.length - 1].toFixed(1)} ms`;
  return count ? `${text} (${s.length})` : text;
}

/**
 * Types each text into the box `sel` as one input event, as a keystroke that leaves the box with that
 * text; ms from the event to the next painted frame, as medianMax() says them.
 */
export async function typing(page, sel, texts) {
  const out = await page.evaluate(
    async ({ sel, texts }) => {
      const el = document.querySelector(sel);
      const out = [];
      for (const t of texts) {
        el.focus();
        const t0 = performance.now();
        el.value = t;
        el.dispatchEvent(new Event("input", { bubbles: true }));
        await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
        out.push(performance.now() - t0);
      }
      return out;
    },
    { sel, texts },
  );
  return medianMax(out);
}
