// A contact sheet of every built-in theme: the working screen (customers list) under each theme,
// photographed in Chromium and tiled into one PNG, to look at the contrast of every background at once.
//
//   node tools/theme-sheet.mjs [out.png] [--width 1100] [--cols 5] [--only key,key]
//
// Needs build/varnokest-serve (make build) and app/dist (or APP_DIST).
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { benchDocument, benchPort, launch, startHost } from "./bench-page.mjs";

const args = process.argv.slice(2);
const opt = (name, def) => {
  const i = args.indexOf("--" + name);
  return i >= 0 ? args[i + 1] : def;
};
const out = args[0] && !args[0].startsWith("--") ? args[0] : "theme-sheet.png";
const width = Number(opt("width", 1100));
const cols = Number(opt("cols", 5));
const only = opt("only", "");

const doc = benchDocument({ seed: 1, size: "tiny" });
const host = await startHost(doc, benchPort(47931));
let browser;
try {
  browser = await launch();
  const page = await browser.newPage({ viewport: { width, height: Math.round(width * 0.62) } });
  await page.addInitScript(() => (window.__faOverdueOff = true));
  await page.goto(host.url);
  await page.waitForSelector(".fa-topbar", { timeout: 120_000 });
  const tab = (label) => page.locator(".fa-tabrow .fa-tabs button", { hasText: label }).first().click();
  await tab("الثيمات");
  await page.waitForSelector(".thm-tile");
  let keys = await page.$$eval(".thm-tile", (els) => els.map((e) => e.getAttribute("data-k")));
  if (only) keys = keys.filter((k) => only.split(",").includes(k));
  const shots = [];
  const dir = mkdtempSync(join(tmpdir(), "theme-sheet-"));
  for (const k of keys) {
    await page.locator(`.thm-tile[data-k="${k}"] .thm-pick`).click();
    await page.waitForFunction((k) => document.documentElement.getAttribute("data-fath") === k, k);
    await tab("العملاء");
    await page.evaluate(() => window.scrollTo(0, 0));
    await page.waitForTimeout(150);
    writeFileSync(join(dir, k + ".png"), await page.screenshot());
    shots.push(k);
    await tab("الثيمات");
    await page.waitForSelector(".thm-tile");
  }
  // the tiles laid out by the browser itself, photographed as one picture
  const sheet = await browser.newPage({ viewport: { width: cols * 440, height: 400 } });
  writeFileSync(
    join(dir, "sheet.html"),
    `<body style="margin:0;background:#222;font:14px sans-serif;color:#fff">
     <div style="display:grid;grid-template-columns:repeat(${cols},440px)">
     ${shots.map((k) => `<figure style="margin:0;padding:4px"><img style="width:432px;display:block" src="${k}.png"><figcaption>${k}</figcaption></figure>`).join("")}
     </div></body>`,
  );
  await sheet.goto("file://" + join(dir, "sheet.html"), { timeout: 120_000 });
  writeFileSync(out, await sheet.screenshot({ fullPage: true, timeout: 120_000 }));
  rmSync(dir, { recursive: true, force: true });
  console.log(`${out}: ${shots.length} themes`);
} finally {
  await browser?.close();
  await host.stop();
}
