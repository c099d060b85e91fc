// Benchmark of the language switch on a generated document, in Chromium: with the customers' invoice
// list on screen, the press of the language button to the next painted frame, to English and back;
// then keystrokes in the list's filter box in English and in Arabic (input event to the next painted
// frame). Prints the figures; with --shot FILE it also saves a screenshot of the English list.
//
//   node tools/bench-lang.mjs [--size large] [--seed 1] [--shot lang.png]
//
// Needs build/varnokest-serve (make build) and app/dist (or APP_DIST).
import { options, benchDocument, benchPort, withApp, typing, medianMax } from "./bench-page.mjs";

const opt = options();
const doc = benchDocument(opt);

await withApp(doc, benchPort(47916), async (page) => {
  console.log(`${opt.size} document: ${doc.invoices.length} invoices, ${doc.customers.length} customers`);
  await page.locator('.fa-subnav button[data-tab="list"]').click();
  await page.waitForSelector(".fa-q");
  await page.waitForTimeout(1500);
  // one press of the button: to the next painted frame with the page root in the new language
  const press = () =>
    page.evaluate(async () => {
      const want = document.documentElement.lang === "en" ? "ar" : "en";
      const t0 = performance.now();
      document.querySelector("#fa-langbtn").click();
      while (document.documentElement.lang !== want) await new Promise((r) => setTimeout(r, 0));
      await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
      return performance.now() - t0;
    });
  const toEn = [];
  const toAr = [];
  for (let k = 0; k < 5; k++) {
    toEn.push(await press());
    await page.waitForTimeout(300);
    toAr.push(await press());
    await page.waitForTimeout(300);
  }
  console.log(`switch to English with the invoice list shown: ${medianMax(toEn)} (budget 1000 ms)`);
  console.log(`switch back to Arabic: ${medianMax(toAr)} (budget 1000 ms)`);
  // the same keystrokes in each language: a name typed letter by letter, then a number
  const keys = ["م", "مع", "معر", "معرض", "معر", "1", "12", "120", "1200", ""];
  for (const [name, want] of [
    ["English", "en"],
    ["Arabic", "ar"],
  ]) {
    if ((await page.evaluate(() => document.documentElement.lang)) !== want) await press();
    // the filter box at the top of the window and the list's rows below it, as a clerk sees them
    await page.evaluate(() => document.querySelector(".fa-filters").scrollIntoView({ block: "start" }));
    await page.waitForTimeout(1000);
    console.log(
      `invoice list filter in ${name}, one keystroke: ${await typing(page, ".fa-q", keys)} (budget 100 ms)`,
    );
  }
  if ((await page.evaluate(() => document.documentElement.lang)) !== "en") await press();
  if (opt.shot) {
    await page.screenshot({ path: opt.shot });
    console.log(`screenshot: ${opt.shot}`);
  }
});
