// Benchmark of the purchases list and the return screens on a generated document, in Chromium:
// opening "الفواتير السابقة" of the suppliers (press to the next painted frame), a keystroke in its
// filter, opening a purchase, opening "مرتجع عميل" and choosing a customer and an item there (the
// customer's sold lines of the item are looked up). Prints the figures; fails only when the page
// never shows the working screen.
//
//   node tools/bench-purch.mjs [--size large] [--seed 1]
//
// Needs build/varnokest-serve (make build) and app/dist (or APP_DIST).
import { options, benchDocument, benchPort, withApp, medianMax } from "./bench-page.mjs";

const opt = options();
const doc = benchDocument(opt);

/**
 * ms from one user action in the page to the next painted frame after `ready` (a selector) shows:
 * press a button by its text, choose a select's value, type a box's whole text, or click an element.
 */
function timed(page, act, ready = null) {
  return page.evaluate(
    async ({ act, ready }) => {
      const t0 = performance.now();
      if (act.kind === "press")
        [...document.querySelectorAll(act.sel)]
          .find((b) => b.textContent === act.label)
          .click();
      else if (act.kind === "click") document.querySelector(act.sel).click();
      else {
        const el = document.querySelector(act.sel);
        el.value = act.value;
        el.dispatchEvent(
          new Event(act.kind === "pick" ? "change" : "input", {
            bubbles: true,
          }),
        );
      }
      while (ready && !document.querySelector(ready))
        await new Promise((r) => setTimeout(r, 0));
      await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
      return performance.now() - t0;
    },
    { act, ready },
  );
}

const press = (sel, label) => ({ kind: "press", sel, label });
const pick = (sel, value) => ({ kind: "pick", sel, value });
const type = (sel, value) => ({ kind: "type", sel, value });

await withApp(doc, benchPort(47916), async (page) => {
  console.log(
    `${opt.size} document: ${doc.purchases.length} purchases, ${(doc.rets || []).length} returns, ${doc.invoices.length} invoices`,
  );
  const openList = async () => {
    await timed(page, press(".fa-tabrow .fa-tabs button", "العملاء"));
    await timed(page, press(".fa-tabrow .fa-tabs button", "الموردين"));
    await page.waitForSelector(".fa-subnav");
    return timed(
      page,
      press(".fa-subnav button", "الفواتير السابقة"),
      ".fa-purlist tbody tr",
    );
  };
  const first = await openList();
  const again = await openList();
  console.log(
    `open "الفواتير السابقة": first ${first.toFixed(1)} ms, again ${again.toFixed(1)} ms (budget 100 ms)`,
  );
  console.log(
    `rows in the page: ${await page.locator(".fa-purlist tbody tr").count()}`,
  );
  const keys = [];
  for (const t of ["1", "12", "123", "", "ا", "ال", ""])
    keys.push(await timed(page, type(".fa-purlist .fa-q", t)));
  console.log(
    `filter box, one keystroke: ${medianMax(keys, { count: false })} (budget 100 ms)`,
  );
  const view = await timed(
    page,
    { kind: "click", sel: ".fa-purlist tbody tr" },
    ".fa-purchase .fa-ib-sheet",
  );
  console.log(`open a purchase: ${view.toFixed(1)} ms (budget 100 ms)`);

  // the customers' return screen: a customer with many lines, one of his items
  const counts = new Map();
  const items = new Map();
  for (const inv of doc.invoices) {
    counts.set(inv.custId, (counts.get(inv.custId) || 0) + 1);
    for (const l of inv.lines || [])
      if (!l.u && !l.m) items.set(inv.custId, l.dens);
  }
  await timed(page, press(".fa-tabrow .fa-tabs button", "العملاء"));
  await page.waitForSelector(".fa-subnav");
  // PROFILE=1: the page's functions by own time while the tab opens
  const cdp = process.env.PROFILE
    ? await page.context().newCDPSession(page)
    : null;
  if (cdp) {
    await cdp.send("Profiler.enable");
    await cdp.send("Profiler.start");
  }
  const rets = await timed(
    page,
    press(".fa-subnav button", "مرتجع عميل"),
    ".fa-ret-list h3",
  );
  if (cdp) {
    const { profile } = await cdp.send("Profiler.stop");
    const self = new Map();
    const byId = new Map(profile.nodes.map((n) => [n.id, n.callFrame]));
    profile.samples.forEach((id, i) => {
      const f = byId.get(id);
      const k = `${f.functionName} ${f.url.split("/").pop()}:${f.lineNumber}:${f.columnNumber}`;
      self.set(k, (self.get(k) || 0) + (profile.timeDeltas[i] || 0) / 1000);
    });
    for (const [k, v] of [...self].sort((a, b) => b[1] - a[1]).slice(0, 12))
      console.log(`  ${v.toFixed(1)} ms ${k}`);
  }
  console.log(`open "مرتجع عميل": ${rets.toFixed(1)} ms (budget 100 ms)`);
  const cust = [...counts]
    .sort((a, b) => b[1] - a[1])
    .find(([id]) => items.has(id))[0];
  const name = doc.customers.find((c) => c.id === cust).name;
  const typed = await timed(page, type(".fa-ret-party", name), ".fa-sugi");
  const party = typed + (await timed(page, press(".fa-sugi", name)));
  const item = await timed(
    page,
    pick(".fa-ret-item", items.get(cust)),
    ".fa-ret-line",
  );
  const lines = await page.locator(".fa-ret-line option").count();
  console.log(
    `type a customer's name and choose him (${counts.get(cust)} invoices): ${party.toFixed(1)} ms; choose an item and list his ${lines - 1} lines of it: ${item.toFixed(1)} ms (budget 100 ms)`,
  );
});
