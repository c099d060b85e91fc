// Benchmark of the cash tab on a generated document, in Chromium: opening the tab (press to the next
// painted frame) and keystrokes in its search box (input event to the next painted frame). Prints the
// figures; with --shot FILE it also saves a screenshot of the tab. Fails only when the page never
// shows the working screen.
//
//   node tools/bench-cash.mjs [--size large] [--seed 1] [--shot cash.png]
//
// Needs build/varnokest-serve (make build) and app/dist (or APP_DIST).
import { options, benchDocument, benchPort, withApp, typing, medianMax } from "./bench-page.mjs";

const opt = options();
const doc = benchDocument(opt);

await withApp(doc, benchPort(47914), async (page) => {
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
  // after a change made elsewhere (a cash-book row added while another tab shows), with the second or
  // so the user takes to reach the tab: the page brings the list up to date meanwhile
  const changed = [];
  for (let k = 0; k < 5; k++) {
    await page.evaluate(() => {
      [...document.querySelectorAll(".fa-tabrow .fa-tabs button")].find((b) => b.textContent === "العملاء").click();
      window.FA_SET((d) => ({
        ...d,
        cashbook: [...d.cashbook, { id: d.next, date: "2026-12-01", kind: "in", amount: 50, from: "bench", who: "" }],
        next: d.next + 1,
      }));
    });
    await page.waitForTimeout(1000);
    changed.push(await openTab());
  }
  console.log(
    `open the cash tab: first ${first.toFixed(1)} ms (the page's first drawing of it), again ${again.toFixed(1)} ms, after a change elsewhere ${medianMax(changed)} (budget 100 ms)`,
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
});
