// Benchmark of the employees section on a generated document: in Chromium, opening the section
// (press to the next painted frame), one set-day in the attendance grid (press to the next painted
// frame, the grid and the payroll redrawn) and one salary payment (tick to the next painted frame);
// in Node, the salary accrual over a year of the same document. Prints the figures; with --shot FILE
// it also saves a screenshot of the section. Fails only when the page never shows the working screen.
//
//   node tools/bench-payroll.mjs [--size large] [--seed 1] [--shot employees.png]
//
// Needs build/varnokest-serve (make build) and app/dist (or APP_DIST).
import {
  options,
  benchDocument,
  benchPort,
  withApp,
  withAppModules,
  medianMax,
} from "./bench-page.mjs";

const opt = options();
const doc = benchDocument(opt);
const att = (doc.attendance || []).length;
console.log(
  `${opt.size} document: ${(doc.employees || []).length} employees, ${att} attendance records, ${doc.cashbook.length} cash-book rows`,
);

// ---- the accrual, in Node, through the app's own module ----
await withAppModules(async (load) => {
  const { salaryAccrual } = await load("/src/core/payroll.ts");
  const days = doc.attendance.map((a) => a.date).sort();
  const last = days[days.length - 1] || "2026-12-31";
  const from = String(Number(last.slice(0, 4)) - 1) + last.slice(4, 8) + "01";
  const runs = [];
  let res;
  for (let i = 0; i < 5; i++) {
    // a fresh copy each run: the attendance index is made once per list, as after a change
    const d = { ...doc, attendance: doc.attendance.slice() };
    const t0 = performance.now();
    res = salaryAccrual(d, from, last);
    runs.push(performance.now() - t0);
  }
  console.log(
    `salary accrual ${from} to ${last} (${res.count} employees, ${Math.round(res.total)} EGP): ${medianMax(runs, { count: false })} (budget 100 ms)`,
  );
});

// ---- the section, in Chromium ----
await withApp(doc, benchPort(47931), async (page) => {
  const frame =
    "await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));";
  // the section paints its top first (the register's first cards and the first slips) and draws the
  // other cards, slips and sheet rows in the tasks that follow: the figures are the first painted
  // frame with a slip, the moment the last of them was drawn, and the longest task in between
  const openSection = () =>
    page.evaluate(`(async () => {
      const press = (label) =>
        [...document.querySelectorAll(".fa-tabrow .fa-tabs button")].find((b) => b.textContent === label).click();
      press("العملاء");
      ${frame}
      let longest = 0;
      const watch = new PerformanceObserver((l) => l.getEntries().forEach((e) => (longest = Math.max(longest, e.duration))));
      watch.observe({ type: "longtask" });
      const t0 = performance.now();
      press("العاملين");
      while (!document.querySelector(".fa-hr-slip")) await new Promise((r) => setTimeout(r, 0));
      ${frame}
      const shown = performance.now() - t0;
      const count = () => document.querySelectorAll(".fa-hr-card, .fa-hr-slip, .fa-hr-table tbody tr").length;
      let n = count(), all = shown, still = 0;
      while (still < 5) {
        ${frame}
        const m = count();
        if (m !== n) (n = m), (all = performance.now() - t0), (still = 0);
        else still++;
      }
      watch.disconnect();
      return { shown, all, longest };
    })()`);
  const line = (o) =>
    `${o.shown.toFixed(1)} ms (all drawn ${o.all.toFixed(1)} ms, longest task ${o.longest ? o.longest.toFixed(0) + " ms" : "under 50 ms"})`;
  const first = await openSection();
  const again = await openSection();
  console.log(
    `open the employees section: first ${line(first)}, again ${line(again)} (budget 100 ms)`,
  );
  await page.locator(".fa-hr-attbtn").click();
  await page.waitForSelector(".fa-hr-grid", { state: "attached" });
  // set-day: mark a day absent and press reset, in turns, each to the next painted frame
  const setDay = await page.evaluate(`(async () => {
    const out = [];
    for (let i = 0; i < 10; i++) {
      const row = document.querySelectorAll(".fa-hr-grow")[i % 5];
      const btn = row.querySelector(".fa-hr-abs") || row.querySelector(".fa-hr-reset");
      const t0 = performance.now();
      btn.click();
      ${frame}
      out.push(performance.now() - t0);
    }
    return out;
  })()`);
  console.log(
    `one set-day in the grid, to the next frame: ${medianMax(setDay)} (budget 100 ms)`,
  );
  const pay = await page.evaluate(`(async () => {
    const out = [];
    for (let i = 0; i < 6; i++) {
      const box = [...document.querySelectorAll(".fa-hr-recvbox")].find((b) => !b.disabled);
      if (!box) break;
      const t0 = performance.now();
      box.click();
      ${frame}
      out.push(performance.now() - t0);
    }
    return out;
  })()`);
  console.log(
    `a salary paid or taken back, to the next frame: ${pay.length ? medianMax(pay) : "no slip to pay"} (budget 100 ms)`,
  );
  if (opt.shot) {
    await page.screenshot({ path: opt.shot, fullPage: false });
    console.log(`screenshot: ${opt.shot}`);
  }
});
