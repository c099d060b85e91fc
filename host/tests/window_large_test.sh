#!/usr/bin/env bash
# The real window on the generated large document (40,000 invoices, about 25 MB): it opens, one
# customer is renamed, the window is closed 200 ms after the edit (before the save queue's own
# 1.5 s wait), and the program is started again: the rename is in state.json, and state.json equals
# the document the page then holds. Checks content, not time (the benchmark times the opening).
# Usage: window_large_test.sh <repository root> <build folder>
set -euo pipefail
repo=$(realpath "$1")
build=$(realpath "$2")
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1600x1000x24" "$0" "$@"
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
root="$tmp/root"
mkdir -p "$root/data"
node "$repo/tools/gen.mjs" --seed 1 --size large >"$root/data/state.json"

fail() { echo "FAIL: $*" >&2; [ -f "$root/logs/app.log" ] && cat "$root/logs/app.log" >&2; exit 1; }
cd "$repo"
export BUILD="$build" APP_DIST="$repo/app/dist"

tools/window-run.sh "$root" edit "$tmp/edit.report" >/dev/null
tag=$(awk '$2 == "edited" { print $3 }' "$tmp/edit.report")
[ -n "$tag" ] || fail "the page never reached the working screen: $(cat "$tmp/edit.report")"
grep -q ' closed$' "$tmp/edit.report" || fail "the program did not close: $(cat "$tmp/edit.report")"
grep -q " #$tag\"" "$root/data/state.json" || fail "the edit made 200 ms before closing is not in state.json"
grep -q 'WINDOW-CLOSED' "$root/logs/app.log" || fail "no WINDOW-CLOSED"

tools/window-run.sh "$root" report "$tmp/report.report" >/dev/null
[ -s "$tmp/report.report.doc" ] || fail "the page did not report its document: $(cat "$tmp/report.report")"
node -e '
const fs = require("fs");
const state = JSON.parse(fs.readFileSync(process.argv[1], "utf8"));
const page = JSON.parse(fs.readFileSync(process.argv[2], "utf8"));
const { isDeepStrictEqual } = require("util");
if (!isDeepStrictEqual(state, page)) {
  for (const k of new Set([...Object.keys(state), ...Object.keys(page)]))
    if (!isDeepStrictEqual(state[k], page[k])) console.error("differs: " + k);
  process.exit(1);
}
if (!JSON.stringify(page.customers[0].name).includes("#" + process.argv[3])) process.exit(1);
' "$root/data/state.json" "$tmp/report.report.doc" "$tag" || fail "state.json differs from the document the page holds"
echo "real window, large document: ok"
