// Benchmark of the cash tab on a generated document, in Chromium: opening the tab (press to the next
// painted frame) and keystrokes in its search box (input event to the next painted frame). Prints the
// figures; with --shot FILE it also saves a screenshot of the tab. Fails only when the page never
// shows the working screen.
//
//   node tools/bench-cash.mjs [--size large] [--seed 1] [--shot cash.png]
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
const port = Number(process.env.BENCH_PORT || 47914);
const app = resolve(process.env.APP_DIST || join(repo, "app/dist"));

const root = mkdtempSync(join(tmpdir(), "kest-bench-"));
mkdirSync(join(root, "data"), { recursive: true });
writeFileSync(join(root, "data", "state.json"), JSON.stringify(doc));
const server = spawn(
  join(repo, "build/varnokest-serve"),
  ["--port", String(port), "--root", root, "--app", app],
  { stdio: "ignore" },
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
  const page = await browser.newPage({ viewport: { width: 1440, height: 940 } });
  await page.goto(`http://127.0.0.1:${port}/`, { waitUntil: "commit", timeout: 60_000 });
  await page.waitForSelector(".fa-topbar", { timeout: 600_000 });
  await page.waitForTimeout(3000);
  console.log(
    `${opt.size} document: ${doc.invoices.length} invoices, ${doc.receipts.length} receipts, ${doc.cashbook.length} cash-book rows`,
  );
  // open the tab: from the press to the next painted frame with the box and the list drawn
  const openTab = () =>
    page.evaluate(async () => {
      const press = (label) =>
        [...document.querySelectorAll(".fa-tabrow .fa-tabs button")]
          .find((b) => b.textContent === label)
          .click();
      press("العملاء");
      await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
      const t0 = performance.now();
      press("الخزنة");
      while (!document.querySelector(".fa-cmove"))
        await new Promise((r) => setTimeout(r, 0));
      await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
      return performance.now() - t0;
    });
  const first = await openTab();
  const again = await openTab();
  console.log(
    `open the cash tab: first ${first.toFixed(1)} ms (the list built), again ${again.toFixed(1)} ms (budget 100 ms)`,
  );
  const rows = await page.locator(".fa-cmove").count();
  console.log(`rows in the page: ${rows}`);
  // a user's first keystroke comes a moment after the tab shows; meanwhile the page makes the search
  // texts in idle slices
  await page.waitForTimeout(1500);
  console.log(
    `search box, one keystroke: ${await typing(page, ".fa-c-q", ["ف", "فا", "فات", "فاتو", "فاتور", "فاتوره", "فاتور", "1", "12", "120", "1200", ""])} (budget 100 ms)`,
  );
  if (opt.shot) {
    await typing(page, ".fa-c-q", [""]);
    await page.screenshot({ path: opt.shot });
    console.log(`screenshot: ${opt.shot}`);
  }
} finally {
  await browser.close();
  server.kill();
  rmSync(root, { recursive: true, force: true });
}
