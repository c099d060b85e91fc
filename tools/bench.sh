#!/usr/bin/env bash
# make bench: prints the performance figures (CI does not fail on them). Budgets: docs and the design guide.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
work="$BUILD/bench-work"   # on the build's disk: the save figures include real flushes to disk
mkdir -p "$work"
doc="$work/large.json"
[ -s "$doc" ] || node tools/gen.mjs --seed 1 --size large >"$doc"

echo "host"
"$BUILD/varnokest-bench" save "$doc" "$work/save"
"$BUILD/varnokest-bench" init "$doc"
echo "  process start to serving (first answer of /__kest):"
"$BUILD/varnokest-bench" start "$BUILD/varnokest-serve" "$work/start" --serve
"$BUILD/varnokest-bench" start "$BUILD/varnokest-serve" "$work/start" "$doc" --serve
# The large start is mostly first-touch page faults of fresh memory (hundreds of MB for the JSON
# validation's buffers): the same with malloc using transparent huge pages, for comparison.
echo "  (with GLIBC_TUNABLES=glibc.malloc.hugetlb=1:)"
GLIBC_TUNABLES=glibc.malloc.hugetlb=1 "$BUILD/varnokest-bench" start "$BUILD/varnokest-serve" "$work/start" "$doc" --serve
# The program itself, with its window libraries loaded; the window opens on a virtual display.
if command -v xvfb-run >/dev/null; then
  xvfb-run -a "$BUILD/varnokest-bench" start "$BUILD/varnokest" "$work/start" || true
  xvfb-run -a "$BUILD/varnokest-bench" start "$BUILD/varnokest" "$work/start" "$doc" || true
fi
size=$(stat -c %s "$BUILD/varnokest")
awk -v s="$size" 'BEGIN { printf "  executable size (web tree inside):      %7.1f MB   budget 10 MB\n", s / 1e6 }'

echo "page: data path (generated large document)"
node tools/bench-app.mjs --runs 3

echo "page: navigation to the working screen (generated large document)"
node tools/bench-shell-open.mjs "$doc" 2
echo "page: invoice editor on the generated large document"
node tools/bench-editor.mjs --seed 1 --size large
