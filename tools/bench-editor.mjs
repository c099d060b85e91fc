// Benchmark of the invoice editor on a generated document, in Chromium: opening the invoice tab and
// typing into its boxes (customer code, name with suggestions, line boxes, phone), each timed from
// the input event to the next painted frame. Prints the figures; fails only when the page never
// shows the working screen.
//
//   node tools/bench-editor.mjs [--size large] [--seed 1]
//
// Needs build/varnokest-serve (make build) and app/dist (or APP_DIST).
import { options, benchDocument, benchPort, withApp, typing } from "./bench-page.mjs";

const opt = options();
const doc = benchDocument(opt);

await withApp(doc, benchPort(47913), async (page) => {
  console.log(
    `${opt.size} document: ${doc.invoices.length} invoices, ${doc.customers.length} customers`,
  );
  await page
    .locator(".fa-tabrow")
    .getByText("العملاء", { exact: true })
    .click();
  let t = Date.now();
  await page.locator('.fa-subnav button[data-tab="new"]').click();
  await page.waitForSelector(".fa-ied");
  console.log(`open the invoice tab: ${Date.now() - t} ms`);
  console.log(
    `customer code box: ${await typing(page, ".fa-codein", ["1", "12", "123", "12", "1", "5", "57", "5"])}`,
  );
  console.log(
    `name box with suggestions: ${await typing(page, ".fa-fname input", ["م", "مح", "محم", "محمد", "محمد ع", "محمد", "مح"])}`,
  );
  await typing(page, ".fa-codein", ["5"]);
  await typing(page, '.fa-line[data-row="0"] input', ["1"]);
  const box = (label) => `.fa-line[data-row="0"] input[aria-label="${label}"]`;
  const counts = [
    "1",
    "12",
    "123",
    "1234",
    "123",
    "12",
    "1",
    "2",
    "20",
    "200",
    "2",
    "3",
    "30",
    "3",
    "4",
  ];
  console.log(`line count box: ${await typing(page, box("العدد"), counts)}`);
  console.log(
    `line width box: ${await typing(page, box("العرض"), ["1", "16", "160", "16", "1", "2", "20", "200", "2", "1", "12", "120"])}`,
  );
  await page.locator(box("الطول")).focus();
  t = Date.now();
  for (const k of "200100") await page.keyboard.type(k);
  await page.waitForFunction(
    (sel) => document.querySelector(sel).value === "200100",
    box("الطول"),
  );
  console.log(
    `6 real keystrokes in a line box (with the driver's round trips): ${Date.now() - t} ms`,
  );
  console.log(
    `phone box (one document edit per keystroke): ${await typing(page, "input[data-phone]", ["0", "01", "010", "0100", "01001"])}`,
  );
});
