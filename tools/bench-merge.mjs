// Benchmark of merging backup copies on generated documents, in Node (the merge is a pure rule):
// the large document merged with itself (everything found, nothing added), the same document with
// its invoices deleted merged with its backup (40,000 invoices and their receipts come back), and
// two different large documents merged (everything added). Prints the figures.
//
//   node tools/bench-merge.mjs [--size large] [--runs 3]
import { performance } from "node:perf_hooks";
import { generate } from "./gen.mjs";
import { options, withAppModules } from "./bench-page.mjs";

const opt = options({ runs: 3 });
const size = opt.size;
const runs = Number(opt.runs);
await withAppModules(async (load) => {
  const { mergeCopy, reportText } = await load("/src/core/backup.ts");
  const { clearSection } = await load("/src/core/sectionDelete.ts");
  const a = generate(1, size);
  const b = generate(2, size);
  console.log(
    `${size} documents: ${a.invoices.length} and ${b.invoices.length} invoices`,
  );
  const time = (label, x, y) => {
    const ms = [];
    const cpu = [];
    let out;
    for (let i = 0; i < runs; i++) {
      const t0 = performance.now();
      const c0 = process.cpuUsage();
      out = mergeCopy(x, y);
      const c = process.cpuUsage(c0);
      ms.push(performance.now() - t0);
      cpu.push((c.user + c.system) / 1000);
    }
    const med = (v) => v.sort((p, q) => p - q)[v.length >> 1].toFixed(0);
    // the CPU time hardly depends on the machine's load; the wall time does
    console.log(
      `${label}: wall median ${med(ms)} ms (max ${Math.max(...ms).toFixed(0)}), CPU median ${med(cpu)} ms`,
    );
    console.log("  " + reportText(out.report).slice(0, 220));
  };
  time("the document merged with itself", a, a);
  time(
    "invoices deleted, merged back from the backup",
    clearSection("invoices")(a),
    a,
  );
  time("two different documents", a, b);
});
