// Benchmark of the discount job and the overdue customers window on a generated document, in
// Chromium. The page notes its own cost of each as user-timing entries ("fa-corrections" for the job,
// which runs on every change of the shown document; "fa-overdue" for the overdue list): the job at
// start, the job after one edit of an invoice and after one new customer (each edit handed to FA_SET),
// and the overdue list as the working screen first shows. Prints the figures; fails only when the
// page never shows the working screen.
//
//   node tools/bench-disc.mjs [--size large] [--seed 1] [--edits 8]
//
// Needs build/varnokest-serve (make build) and app/dist (or APP_DIST).
import {
  options,
  benchDocument,
  benchPort,
  withApp,
  medianMax,
} from "./bench-page.mjs";

const opt = options({ edits: 8 });
const doc = benchDocument(opt);
const monthly = doc.customers.filter(
  (c) => c.dtype === "month" && c.disc > 0 && !c.arch,
).length;
const cashDisc = doc.invoices.filter((i) => i.cash && i.disc > 0).length;

await withApp(
  doc,
  benchPort(47917),
  async (page) => {
    console.log(
      `${opt.size} document: ${doc.customers.length} customers (${monthly} with a monthly discount), ${doc.invoices.length} invoices (${cashDisc} cash with a discount)`,
    );
    const seen = await page.evaluate(() => window.__benchMeasures);
    const job = seen
      .filter((m) => m.name === "fa-corrections")
      .map((m) => m.ms);
    const overdue = seen
      .filter((m) => m.name === "fa-overdue")
      .map((m) => m.ms);
    const made = await page.locator(".fa-ok .fa-okl").count();
    const rows = await page.locator(".fa-ovd-tb tbody tr").count();
    const title = await page
      .locator(".fa-ovd-box h3")
      .textContent()
      .catch(() => "");
    console.log(
      `discount job at start: first run ${job[0].toFixed(1)} ms (${made} notice lines), every run ${medianMax(job)}`,
    );
    console.log(
      `overdue list at start: ${overdue.length} idle slices, ${overdue.reduce((a, b) => a + b, 0).toFixed(1)} ms in all, longest ${Math.max(...overdue).toFixed(1)} ms; ${title} (${rows} rows drawn)`,
    );

    // one edit, then the job's cost on the document it made
    const edit = (kind) =>
      page.evaluate(async (kind) => {
        const before = window.__benchMeasures.length;
        window.FA_SET((d) => {
          if (kind === "customer")
            return {
              ...d,
              customers: [
                ...d.customers,
                {
                  id: d.next,
                  name: "عميل القياس " + d.next,
                  code: d.customers.length + 1,
                },
              ],
              next: d.next + 1,
            };
          const invoices = d.invoices.slice();
          const i = invoices.length - 1;
          invoices[i] = { ...invoices[i], note: "قياس " + Math.random() };
          return { ...d, invoices };
        });
        // the hook runs in an effect after the edit is drawn: wait for its measure (at most 5 s)
        const mine = () =>
          window.__benchMeasures
            .slice(before)
            .filter((m) => m.name === "fa-corrections");
        for (let t = 0; t < 500 && !mine().length; t++)
          await new Promise((r) => setTimeout(r, 10));
        return mine().map((m) => m.ms);
      }, kind);
    for (const kind of ["invoice", "customer"]) {
      const runs = [];
      for (let i = 0; i < Number(opt.edits); i++)
        runs.push(...(await edit(kind)));
      const what = kind === "invoice" ? "an invoice" : "the customers";
      console.log(
        `discount job after one edit of ${what}: ${runs.length ? medianMax(runs) : "no run seen"}`,
      );
    }
  },
  {
    overdue: true,
    // every user-timing measure of the page, kept here (the page keeps only the last of a name)
    init: () => {
      window.__benchMeasures = [];
      new PerformanceObserver((list) => {
        for (const e of list.getEntries())
          window.__benchMeasures.push({ name: e.name, ms: e.duration });
      }).observe({ type: "measure" });
    },
  },
);
