// Benchmark of the invoice editor on a generated document, in Chromium: opening the invoice tab and
// typing into its boxes (customer code, name with suggestions, line boxes, phone), each timed from
// the input event to the next painted frame. Prints the figures; fails only when the page never
// shows the working screen.
//
//   node tools/bench-editor.mjs [--size large] [--seed 1]
//
// Needs build/varnokest-serve (make build) and app/dist (or APP_DIST).
import { spawn } from "node:child_process";
import { mkdtempSync, mkdirSync, writeFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve, dirname } from "node:path";
import { fileURLToPath } from "node:url";
import { generate } from "./gen.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const repo = resolve(here, "..");
const { chromium } = await import(
  join(repo, "app/node_modules/playwright-core/index.mjs")
);

const opt = { size: "large", seed: 1 };
for (let i = 2; i < process.argv.length; i += 2)
  opt[process.argv[i].replace(/^--/, "")] = process.argv[i + 1];
const doc = generate(Number(opt.seed), opt.size);
doc.entry = { ...(doc.entry || {}), skip: true, mute: true };
doc.bk = { ...(doc.bk || {}), last: new Date().toISOString() };
const port = Number(process.env.BENCH_PORT || 47913);
const app = resolve(process.env.APP_DIST || join(repo, "app/dist"));

const root = mkdtempSync(join(tmpdir(), "kest-bench-"));
mkdirSync(join(root, "data"), { recursive: true });
writeFileSync(join(root, "data", "state.json"), JSON.stringify(doc));
const server = spawn(
  join(repo, "build/varnokest-serve"),
  ["--port", String(port), "--root", root, "--app", app],
  {
    stdio: "ignore",
  },
);
const browser = await chromium.launch({
  executablePath: "/usr/bin/chromium",
  args: [
    "--no-sandbox",
    "--disable-gpu",
    "--no-first-run",
    "--disable-background-networking",
  ],
});

/** Types each text into the box as one input event; ms from the event to the next painted frame. */
function typing(page, sel, texts) {
  return page.evaluate(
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
      out.sort((a, b) => a - b);
      return `median ${out[out.length >> 1].toFixed(1)} ms, max ${out[out.length - 1].toFixed(1)} ms (${out.length})`;
    },
    { sel, texts },
  );
}

try {
  for (let i = 0; i < 600; i++) {
    try {
      if ((await fetch(`http://127.0.0.1:${port}/__kest`)).ok) break;
    } catch {
      await new Promise((r) => setTimeout(r, 100));
    }
  }
  const page = await browser.newPage({
    viewport: { width: 1440, height: 940 },
  });
  await page.goto(`http://127.0.0.1:${port}/`, {
    waitUntil: "commit",
    timeout: 60_000,
  });
  await page.waitForSelector(".fa-topbar", { timeout: 600_000 });
  await page.waitForTimeout(3000);
  console.log(
    `${opt.size} document: ${doc.invoices.length} invoices, ${doc.customers.length} customers`,
  );
  await page
    .locator(".fa-tabrow")
    .getByText("العملاء", { exact: true })
    .click();
  let t = Date.now();
  await page.locator('.fa-subnav button[data-tab="new"]').click();
  await page.waitForSelector(".fa-ied");
  console.log(`open the invoice tab: ${Date.now() - t} ms`);
  console.log(
    `customer code box: ${await typing(page, ".fa-codein", ["1", "12", "123", "12", "1", "5", "57", "5"])}`,
  );
  console.log(
    `name box with suggestions: ${await typing(page, ".fa-fname input", ["م", "مح", "محم", "محمد", "محمد ع", "محمد", "مح"])}`,
  );
  await typing(page, ".fa-codein", ["5"]);
  await typing(page, '.fa-line[data-row="0"] input', ["1"]);
  const box = (label) => `.fa-line[data-row="0"] input[aria-label="${label}"]`;
  const counts = [
    "1",
    "12",
    "123",
    "1234",
    "123",
    "12",
    "1",
    "2",
    "20",
    "200",
    "2",
    "3",
    "30",
    "3",
    "4",
  ];
  console.log(`line count box: ${await typing(page, box("العدد"), counts)}`);
  console.log(
    `line width box: ${await typing(page, box("العرض"), ["1", "16", "160", "16", "1", "2", "20", "200", "2", "1", "12", "120"])}`,
  );
  await page.locator(box("الطول")).focus();
  t = Date.now();
  for (const k of "200100") await page.keyboard.type(k);
  await page.waitForFunction(
    (sel) => document.querySelector(sel).value === "200100",
    box("الطول"),
  );
  console.log(
    `6 real keystrokes in a line box (with the driver's round trips): ${Date.now() - t} ms`,
  );
  console.log(
    `phone box (one document edit per keystroke): ${await typing(page, "input[data-phone]", ["0", "01", "010", "0100", "01001"])}`,
  );
} finally {
  await browser.close();
  server.kill();
  rmSync(root, { recursive: true, force: true });
}
