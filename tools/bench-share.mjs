// Benchmark of the pictures of a long account statement in Chromium: one customer with 200 invoices
// (201 statement rows on A4), "إرسال صورة" pressed and timed from the press to the message that the
// files were handed over, the pages counted; then "إرسال PDF" the same way. Each press is made
// `--runs` times (the first also loads the capture code and the fonts). Prints the figures.
//
//   node tools/bench-share.mjs [--rows 200] [--runs 2] [--paper A4]
//
// Needs build/varnokest-serve (make build) and app/dist (or APP_DIST).
import { benchPort, options, withApp } from "./bench-page.mjs";

const opt = options({ rows: 200, runs: 2, paper: "A4" });
const rows = Number(opt.rows);

function factory() {
  const line = { dens: "فوم 25", qty: 1, w: 90, l: 190, h: 15, price: 3200 };
  const invoices = [];
  for (let i = 0; i < rows; i++)
    invoices.push({
      id: 100 + i,
      no: 1000 + i,
      ser: "f",
      custId: 1,
      date: `2026-${String((Math.floor(i / 28) % 12) + 1).padStart(2, "0")}-${String((i % 28) + 1).padStart(2, "0")}`,
      cash: false,
      lines: [line],
      disc: 0,
      vat: false,
      transport: 0,
      prev: 0,
      down: 0,
      note: "",
    });
  return {
    next: 100 + rows,
    bk: { last: new Date().toISOString() },
    entry: { skip: true, mute: true },
    brand: { name: "مصنع الفارنو للإسفنج" },
    customers: [{ id: 1, name: "مؤسسة النور", code: 7, phone: "01001234567" }],
    invoices,
  };
}

await withApp(
  factory(),
  benchPort(47941),
  async (page) => {
    let files = 0;
    page.on("download", () => files++);
    await page
      .locator(".fa-ptabrow")
      .getByText("كشف حساب العميل", { exact: true })
      .click();
    await page.getByPlaceholder("كود العميل").fill("7");
    await page.waitForSelector(".fa-st-card .fa-sx-title");
    await page.waitForFunction(() => document.fonts.status === "loaded");
    for (const label of ["إرسال صورة", "إرسال PDF"]) {
      const times = [];
      let made = 0;
      for (let i = 0; i < Number(opt.runs); i++) {
        const before = files;
        const bar = page.locator(".fa-st-actions .fa-sharebar");
        const t0 = Date.now();
        await page
          .locator(".fa-st-actions")
          .getByRole("button", { name: label, exact: true })
          .click();
        await page.waitForFunction(
          () =>
            /تم تنزيل الملف|تعذر/.test(
              document.querySelector(".fa-st-actions .fa-sharebar")
                ?.textContent ?? "",
            ) &&
            ![...document.querySelectorAll(".fa-st-actions button")].some(
              (b) => b.disabled,
            ),
          null,
          { timeout: 600_000 },
        );
        times.push(Date.now() - t0);
        if (/تعذر/.test(await bar.textContent()))
          throw new Error(label + ": the capture failed");
        await page.waitForTimeout(1000);
        made = files - before;
      }
      console.log(
        `statement of ${rows} rows on ${opt.paper}, "${label}": runs ${times.join(", ")} ms, ${made} file(s)`,
      );
    }
  },
  {
    init: `localStorage.setItem("fa-print", '{"paper":"${opt.paper}","orient":"portrait"}')`,
  },
);
