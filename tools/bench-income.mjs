// Benchmark of the income statement and the owner's dashboard on a generated document, in Chromium:
// opening each (press to the next painted frame, the first time with its chunk loaded), the income
// statement for the whole year, and each one after an edit of one invoice (the edit handed to
// FA_SET, to the next painted frame; five edits, median and max), beside the same edits on the
// customers' tab, which is what an edit costs whatever screen is shown. Prints the figures; with
// --shot FILE it saves a screenshot of the dashboard. Fails only when the page never shows the
// working screen.
//
//   node tools/bench-income.mjs [--size large] [--seed 1] [--shot dash.png]
//
// Needs build/varnokest-serve (make build) and app/dist (or APP_DIST).
import {
  options,
  benchDocument,
  benchPort,
  medianMax,
  withApp,
} from "./bench-page.mjs";

const opt = options();
const doc = benchDocument(opt);

await withApp(doc, benchPort(47916), async (page) => {
  console.log(
    `${opt.size} document: ${doc.invoices.length} invoices, ${doc.receipts.length} receipts, ${doc.cashbook.length} cash-book rows`,
  );
  // press a tab (by label, or the dashboard's #fd-tab) and wait until `sel` is drawn, then one frame
  const open = (label, sel) =>
    page.evaluate(
      async ({ label, sel }) => {
        const frame = () =>
          new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
        const press = (l) =>
          (l === "#fd-tab"
            ? document.querySelector("#fd-tab")
            : [...document.querySelectorAll(".fa-tabrow .fa-tabs button")].find(
                (b) => b.textContent === l,
              )
          ).click();
        press("العملاء");
        await frame();
        const t0 = performance.now();
        press(label);
        while (!document.querySelector(sel))
          await new Promise((r) => setTimeout(r, 0));
        await frame();
        return performance.now() - t0;
      },
      { label, sel },
    );
  // one invoice's discount changes: the edit to the next painted frame, five times in a row
  const edits = () =>
    page.evaluate(async () => {
      const out = [];
      for (let k = 0; k < 5; k++) {
        const t0 = performance.now();
        window.FA_SET((d) => {
          const invoices = d.invoices.slice();
          const i = invoices.length - 1;
          invoices[i] = {
            ...invoices[i],
            disc: (Number(invoices[i].disc) || 0) === 5 ? 0 : 5,
          };
          return { ...d, invoices };
        });
        await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
        out.push(performance.now() - t0);
      }
      return out;
    });
  const ms = (x) => x.toFixed(1) + " ms";

  // the same edits on the customers' tab: what every edit costs whatever screen is shown
  await open("العملاء", ".fa-tabrow");
  const base = await edits();
  console.log(
    `an edit on the customers' tab (the edit's own cost): ${medianMax(base, { count: false })}`,
  );

  const isFirst = await open("قائمة الدخل", ".fa-is-sheet");
  const isAgain = await open("قائمة الدخل", ".fa-is-sheet");
  const year = await page.evaluate(async () => {
    const t0 = performance.now();
    document.querySelector('.fa-is-ctl [data-preset="year"]').click();
    await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
    return performance.now() - t0;
  });
  const isEdit = medianMax(await edits(), { count: false });
  console.log(
    `income statement: open first ${ms(isFirst)} (chunk loaded), again ${ms(isAgain)}; the year ${ms(year)}; after an edit ${isEdit} (budget 1000 ms to open, 100 ms after an edit)`,
  );
  const dFirst = await open("#fd-tab", "#fa-dash-panel .fa-dsh-fig");
  const dAgain = await open("#fd-tab", "#fa-dash-panel .fa-dsh-fig");
  const dEdit = medianMax(await edits(), { count: false });
  console.log(
    `dashboard: open first ${ms(dFirst)} (chunk loaded), again ${ms(dAgain)}; after an edit ${dEdit} (budget 1000 ms to open, 100 ms after an edit)`,
  );
  if (opt.shot) {
    await page.screenshot({ path: opt.shot, fullPage: true });
    console.log(`screenshot: ${opt.shot}`);
  }
});
