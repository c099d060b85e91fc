// Benchmark of the stock screens on a generated document, in Chromium: opening the stock section
// (press to the next painted frame), one typed count to the next frame, opening an item's movement
// panel, and one item report over a year (the period typed to the next frame). Prints the figures;
// with --shot PREFIX it also saves screenshots (PREFIX-stock.png, PREFIX-panel.png, PREFIX-report.png).
// Fails only when the page never shows the working screen.
//
//   node tools/bench-stock.mjs [--size large] [--seed 1] [--shot /tmp/stock]
//
// Needs build/varnokest-serve (make build) and app/dist (or APP_DIST).
import { options, benchDocument, benchPort, withApp, medianMax } from "./bench-page.mjs";

const opt = options();
const doc = benchDocument(opt);
const last = doc.invoices.reduce((m, x) => (x.date > m ? x.date : m), "");
const yearFrom = String(Number(last.slice(0, 4)) - 1) + last.slice(4);

await withApp(doc, benchPort(47918), async (page) => {
  const lines = doc.invoices.reduce((s, x) => s + x.lines.length, 0);
  console.log(
    `${opt.size} document: ${doc.types.length} item types, ${doc.invoices.length} invoices (${lines} lines), ${doc.purchases.length} purchases, ${doc.rets.length} returns`,
  );
  // the section opened from another one: press to the next painted frame with its rows drawn
  const openStock = () =>
    page.evaluate(async () => {
      const frame = () => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
      const press = (label) =>
        [...document.querySelectorAll(".fa-tabrow .fa-tabs button")].find((b) => b.textContent === label).click();
      press("العملاء");
      await frame();
      const t0 = performance.now();
      press("المخزن");
      while (!document.querySelector(".sk-row")) await new Promise((r) => setTimeout(r, 0));
      await frame();
      return performance.now() - t0;
    });
  const first = await openStock();
  const again = [];
  for (let i = 0; i < 5; i++) again.push(await openStock());
  console.log(`open the stock section: first ${first.toFixed(1)} ms, again ${medianMax(again)} (budget 100 ms)`);
  console.log(`rows in the page: ${await page.locator(".sk-row").count()}`);
  const typed = await page.evaluate(async () => {
    const frame = () => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
    const boxes = [...document.querySelectorAll(".sk-count")];
    const out = [];
    for (let i = 0; i < 12; i++) {
      const el = boxes[(i * 7) % boxes.length];
      el.focus();
      const t0 = performance.now();
      el.value = String(10 + i);
      el.dispatchEvent(new Event("input", { bubbles: true }));
      await frame();
      out.push(performance.now() - t0);
    }
    return out;
  });
  console.log(`one typed count: ${medianMax(typed)} (budget 100 ms)`);
  if (opt.shot) await page.screenshot({ path: opt.shot + "-stock.png" });
  const panel = await page.evaluate(async () => {
    const frame = () => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
    const out = [];
    for (let i = 0; i < 6; i++) {
      const name = document.querySelectorAll(".sk-name")[i * 3];
      const t0 = performance.now();
      name.click();
      while (!document.querySelector(".inv-mv")) await new Promise((r) => setTimeout(r, 0));
      await frame();
      out.push(performance.now() - t0);
      if (i < 5) {
        name.click();
        await frame();
      }
    }
    return out;
  });
  console.log(`open an item's movements: ${medianMax(panel)}`);
  if (opt.shot) {
    await page.locator(".inv-mv").scrollIntoViewIfNeeded();
    await page.screenshot({ path: opt.shot + "-panel.png" });
  }
  await page.locator(".fa-tabrow .fa-tabs").getByText("العملاء", { exact: true }).click();
  await page.locator('.fa-subnav button[data-tab="items"]').click();
  await page.waitForSelector(".fa-ir .ir-row");
  const report = await page.evaluate(
    async ({ from, to }) => {
      const frame = () => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
      const [a, b] = document.querySelectorAll(".fa-ir input[type=date]");
      const out = [];
      for (let i = 0; i < 6; i++) {
        for (const [el, v] of [
          [a, i % 2 ? from : ""],
          [b, to],
        ]) {
          const t0 = performance.now();
          el.value = v;
          el.dispatchEvent(new Event("input", { bubbles: true }));
          await frame();
          out.push(performance.now() - t0);
        }
      }
      return out;
    },
    { from: yearFrom, to: last },
  );
  console.log(`item report, a period typed (one year of sales): ${medianMax(report)} (budget 100 ms)`);
  if (opt.shot) {
    await page.locator(".fa-ir .ir-row").first().click();
    await page.screenshot({ path: opt.shot + "-report.png" });
    console.log(`screenshots: ${opt.shot}-stock.png, -panel.png, -report.png`);
  }
});
