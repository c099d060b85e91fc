// Benchmark of the income statement and the owner's dashboard on a generated document, in Chromium:
// opening each (press to the next painted frame, the first time with its chunk loaded), the income
// statement for the whole year, and each one again after an edit of one invoice (the edit handed to
// FA_SET, to the next painted frame). Prints the figures; with --shot FILE it saves a screenshot of
// the dashboard. Fails only when the page never shows the working screen.
//
//   node tools/bench-income.mjs [--size large] [--seed 1] [--shot dash.png]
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
const port = Number(process.env.BENCH_PORT || 47916);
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
  // press a tab (by label, or the dashboard's #fd-tab) and wait until `sel` is drawn, then one frame
  const open = (label, sel) =>
    page.evaluate(
      async ({ label, sel }) => {
        const frame = () => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
        const press = (l) =>
          (l === "#fd-tab"
            ? document.querySelector("#fd-tab")
            : [...document.querySelectorAll(".fa-tabrow .fa-tabs button")].find((b) => b.textContent === l)
          ).click();
        press("العملاء");
        await frame();
        const t0 = performance.now();
        press(label);
        while (!document.querySelector(sel)) await new Promise((r) => setTimeout(r, 0));
        await frame();
        return performance.now() - t0;
      },
      { label, sel },
    );
  // one invoice's discount changes: the edit to the next painted frame
  const edit = () =>
    page.evaluate(async () => {
      const t0 = performance.now();
      window.FA_SET((d) => {
        const invoices = d.invoices.slice();
        const i = invoices.length - 1;
        invoices[i] = { ...invoices[i], disc: (Number(invoices[i].disc) || 0) === 5 ? 0 : 5 };
        return { ...d, invoices };
      });
      await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
      return performance.now() - t0;
    });
  const ms = (x) => x.toFixed(1) + " ms";

  const isFirst = await open("قائمة الدخل", ".fa-is-sheet");
  const isAgain = await open("قائمة الدخل", ".fa-is-sheet");
  const year = await page.evaluate(async () => {
    const t0 = performance.now();
    document.querySelector('.fa-is-ctl [data-preset="year"]').click();
    await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
    return performance.now() - t0;
  });
  const isEdit = await edit();
  console.log(
    `income statement: open first ${ms(isFirst)} (chunk loaded), again ${ms(isAgain)}; the year ${ms(year)}; after an edit ${ms(isEdit)} (budget 1000 ms to open, 100 ms after an edit)`,
  );
  const dFirst = await open("#fd-tab", "#fa-dash-panel .fa-dsh-fig");
  const dAgain = await open("#fd-tab", "#fa-dash-panel .fa-dsh-fig");
  const dEdit = await edit();
  console.log(
    `dashboard: open first ${ms(dFirst)} (chunk loaded), again ${ms(dAgain)}; after an edit ${ms(dEdit)} (budget 1000 ms to open, 100 ms after an edit)`,
  );
  if (opt.shot) {
    await page.screenshot({ path: opt.shot, fullPage: true });
    console.log(`screenshot: ${opt.shot}`);
  }
} finally {
  await browser.close();
  server.kill();
  rmSync(root, { recursive: true, force: true });
}
