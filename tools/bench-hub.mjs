// The factory server's round trips on a document: node tools/bench-hub.mjs URL PASSWORD DOC [ROUNDS]
// Signs in as "owner", then per round: a save (PATCH with the version check, to its answer) and a
// load (GET of data and version, to the whole text, then parsed). Prints the medians in ms.
import { readFileSync } from "node:fs";

const [url, password, docPath, roundsArg] = process.argv.slice(2);
const rounds = Number(roundsArg) || 5;
const text = readFileSync(docPath, "utf8");
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// The body is made once, before the clock starts (the server takes the version from the address
// and ignores the body's), so that the connection is not idle while a large text is built.
const body = Buffer.from('{"data":' + text + ',"version":0}');
const tok = await fetch(url + "/auth/v1/token?grant_type=password", {
  method: "POST",
  headers: { "Content-Type": "application/json" },
  body: JSON.stringify({ email: "owner@varno.local", password }),
}).then((r) => r.json());
const headers = {
  Authorization: "Bearer " + tok.access_token,
  "Content-Type": "application/json",
};
let version = (
  await fetch(url + "/rest/v1/app_state?id=eq.1&select=version", {
    headers,
  }).then((r) => r.json())
)[0].version;

const save = [];
const load = [];
const parse = [];
for (let i = 0; i < rounds; i++) {
  let t = performance.now();
  const res = await fetch(
    url + "/rest/v1/app_state?id=eq.1&version=eq." + version,
    {
      method: "PATCH",
      headers: { ...headers, Prefer: "return=representation" },
      body,
    },
  );
  const rows = await res.json();
  save.push(performance.now() - t);
  if (!rows.length) throw new Error("save refused: " + JSON.stringify(rows));
  version = rows[0].version;
  t = performance.now();
  const loaded = await fetch(
    url + "/rest/v1/app_state?id=eq.1&select=data,version",
    { headers },
  ).then((r) => r.text());
  load.push(performance.now() - t);
  const t2 = performance.now();
  JSON.parse(loaded);
  parse.push(performance.now() - t2);
}
const mb = (Buffer.byteLength(text) / 1e6).toFixed(1);
console.log(
  `  ${mb} MB document, ${rounds} rounds: save round trip ${median(save).toFixed(0)} ms (max ${Math.max(...save).toFixed(0)}), ` +
    `load ${median(load).toFixed(0)} ms + parse ${median(parse).toFixed(0)} ms`,
);
