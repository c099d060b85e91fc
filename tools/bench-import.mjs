// Benchmark of the spreadsheet import's plan on the generated large document, in Node (reading the
// cells and planning are pure rules): 15,000 rows of each kind (customers, suppliers, item types,
// cash movements, statement lines; a third of the names already in the document, so duplicates are
// found too) read into parts and planned in kind order, as the preview and the confirming edit do.
//
//   node tools/bench-import.mjs [--size large] [--rows 15000] [--runs 3]
import { performance } from "node:perf_hooks";
import { generate } from "./gen.mjs";
import { options, withAppModules } from "./bench-page.mjs";

const opt = options({ rows: 15000, runs: 3 });
const size = opt.size;
const runs = Number(opt.runs);
const rows = Number(opt.rows);
await withAppModules(async (load) => {
  const { fileParts, planAll, KIND_INFO, TEMPLATE_ROWS } = await load(
    "/src/core/import.ts",
  );
  const doc = generate(1, size);
  const old = (list, i) => list[i % list.length].name;
  const name = (kind, i) => (i % 3 === 0 ? null : `${kind} مستورد ${i}`);
  const day = (i) =>
    `2026-${String((i % 12) + 1).padStart(2, "0")}-${String((i % 28) + 1).padStart(2, "0")}`;
  const body = {
    customers: (i) => [
      name("عميل", i) ?? old(doc.customers, i),
      `010${String(i).padStart(8, "0")}`,
      String(i % 5000),
    ],
    suppliers: (i) => [
      name("مورد", i) ?? old(doc.suppliers, i),
      `011${String(i).padStart(8, "0")}`,
      String(i % 9000),
    ],
    types: (i) => [
      name("صنف", i) ?? old(doc.types, i),
      "",
      "متر مكعب",
      "2300",
      "2200",
      "10",
      "",
    ],
    cash: (i) => [
      day(i),
      i % 2 ? "قبض" : "صرف",
      String(100 + (i % 900)),
      i % 2 ? old(doc.customers, i) : "",
      "",
      "",
      `حركة ${i}`,
    ],
    stmt: (i) => [
      old(doc.customers, i),
      "عميل",
      day(i),
      `سطر ${i}`,
      String(i % 700),
      "0",
    ],
  };
  const sheets = Object.keys(body).map((kind) => ({
    name: KIND_INFO[kind].sheet,
    rows: [
      TEMPLATE_ROWS[kind][0],
      ...Array.from({ length: rows }, (_, i) => body[kind](i)),
    ],
  }));
  console.log(
    `${size} document (${doc.customers.length} customers, ${doc.invoices.length} invoices); ${rows} rows of each of ${sheets.length} kinds`,
  );
  const wall = [];
  const cpu = [];
  let out;
  for (let i = 0; i < runs; i++) {
    const t0 = performance.now();
    const c0 = process.cpuUsage();
    const { parts } = fileParts(sheets, null);
    out = planAll(doc, parts);
    const c = process.cpuUsage(c0);
    wall.push(performance.now() - t0);
    cpu.push((c.user + c.system) / 1000);
  }
  const med = (v) => [...v].sort((p, q) => p - q)[v.length >> 1].toFixed(0);
  console.log(
    `read into parts and planned: wall median ${med(wall)} ms (max ${Math.max(...wall).toFixed(0)}), CPU median ${med(cpu)} ms`,
  );
  for (const { part, plan } of out.plans)
    console.log(
      `  ${part.kind}: ${plan.add.length} to add, ${plan.skipped.length} skipped, ${plan.errors.length} errors`,
    );
});
