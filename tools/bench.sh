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

# The real window (WebKitGTK under Xvfb) at its first start (no state file) and on generated
# documents of 10,000, 40,000 and 80,000 invoices: process start to the working screen, the web
# process's CPU time and the peak PSS of the program with its WebKit processes over the run (and at
# that moment per process, and the part that is the processes' own memory), when the page's work after the first screen is done
# (quiet: its last stretch over 30 ms between timer ticks), the longest stretch without a tick during
# one edit and its save, and edit to the host's acknowledgement (the change durable in the journal;
# state.json is rewritten whole from memory ~3 s later, off the page's and the window's threads).
if command -v xvfb-run >/dev/null && [ -x "$BUILD/window_probe" ]; then
  echo "real window (process start, ms)      serving   cover   store   asked  answer   drawn  working    quiet  longest  edit>saved  web CPU   PSS peak  host/web/net   own (host/web/net)"
  for n in 0 ${BENCH_SIZES:-10000 40000 80000}; do
    r="$work/window-$n"
    rm -rf "$r" && mkdir -p "$r/data"
    # 0: no state file at all, the first start (nothing to edit: the window rests, then closes).
    mode=hold mb=0
    if [ "$n" != 0 ]; then
      d="$work/inv$n.json"
      [ -s "$d" ] || node tools/gen.mjs --seed 1 --invoices "$n" >"$d"
      cp "$d" "$r/data/state.json"
      mode=bench mb=$(stat -c %s "$d")
    fi
    MEASURE=1 BUILD="$BUILD" timeout 900 xvfb-run -a -s "-screen 0 1600x1000x24" tools/window-run.sh "$r" $mode "$r.report" >/dev/null || true
    awk -v n="$n" -v mb="$mb" '
      $2 == "serving" { serving = $1 } $2 == "cover" { cover = $1 } $2 == "state-ready" { store = $1 } $2 == "page-asked" { asked = $1 } $2 == "committed" { answer = $1 } $2 == "first" { first = $1 } $2 == "work" { work = $1 } $2 == "quiet" { quiet = $1 }
      $2 == "edit" { edit = $1 } $2 == "longest" { longest = $3 } $2 == "handed" && edit && !saved { saved = $1 - edit }
      $2 == "pss_peak_kb" { pss = $3 / 1024 } $2 == "webcpu_s" { cpu = $3 }
      $2 == "pss_peak_parts_kb" { host = $4 / 1024; web = $6 / 1024; net = $8 / 1024; own = $12 / 1024 }
      $2 == "pss_peak_own_kb" { oh = $4 / 1024; ow = $6 / 1024; on = $8 / 1024 }
      END { printf "  %6d invoices (%4.1f MB)         %7.0f %7.0f %7.0f %7.0f %7.0f %7.0f  %7.0f  %7.0f  %7.0f  %10.0f  %6.1f s  %6.0f MB  %3.0f/%3.0f/%2.0f  %4.0f MB (%3.0f/%3.0f/%2.0f)\n", n, mb / 1e6, serving, cover, store, asked, answer, first, work, quiet - 1500, longest, saved, cpu, pss, host, web, net, own, oh, ow, on }' "$r.report"
    rm -rf "$r" "$r.report"
  done
  echo "  cover: the window's own start screen; store: the state file read and its journal folded in (the"
  echo "  start page and the document wait for it); asked: the start page's request reaching the host;"
  echo "  answer: the start page's answer arriving (WebKit's processes started); drawn: the page's. budgets: working screen < 2000 ms (cover < 500),"
  echo "  longest < 50 ms, PSS < 300 MB (empty < 150 MB)"
  echo "  own: the processes' own pages (PSS anonymous); the rest of the PSS is library code, shared with"
  echo "  every other program that maps the same libraries (WebKit, LLVM of the GL driver), so it is lower"
  echo "  on a machine where other WebKit programs run"
fi

echo "page: data path (generated large document)"
node tools/bench-app.mjs --runs 3

echo "page: navigation to the working screen in Chromium (budget 1500 ms)"
for n in ${BENCH_SIZES:-10000 40000 80000}; do
  d="$work/inv$n.json"
  [ -s "$d" ] || node tools/gen.mjs --seed 1 --invoices "$n" >"$d"
  node tools/bench-shell-open.mjs "$d" 2
done
echo "page: invoice editor on the generated large document"
node tools/bench-editor.mjs --seed 1 --size large

echo "page: cash tab on the generated large document (budget 100 ms each)"
node tools/bench-cash.mjs --seed 1 --size large

echo "page: the language switch with the invoice list shown (budget 1 s) and its filter in English (100 ms)"
node tools/bench-lang.mjs --seed 1 --size large

echo "page: employees section on the generated large document (budget 100 ms each)"
node tools/bench-payroll.mjs --seed 1 --size large

echo "page: stock section and item report on the generated large document (budget 100 ms each)"
node tools/bench-stock.mjs --seed 1 --size large

echo "page: purchases list and return screens on the generated large document (budget 100 ms each)"
node tools/bench-purch.mjs --seed 1 --size large

echo "page: income statement and owner's dashboard on the generated large document (open < 1000 ms, edit < 100 ms)"
node tools/bench-income.mjs --seed 1 --size large

echo "page: pictures and picture PDF of a 200-row account statement on A4 (press to files handed over)"
node tools/bench-share.mjs --rows 200 --runs 2

echo "merge from a backup copy on the generated large documents (in Node)"
node tools/bench-merge.mjs --size large --runs 3

echo "spreadsheet import: 15,000 rows of each kind read and planned against the large document (in Node; seconds, not minutes)"
node tools/bench-import.mjs --size large --rows 15000 --runs 3

echo "page: discount job and overdue customers on the generated large document (job per change: a few ms)"
node tools/bench-disc.mjs --seed 1 --size large

# The factory server (docs/hub.md) on a throwaway PostgreSQL: the large document's save and load.
if [ -x "$BUILD/varnokest-hub" ] && [ -x /usr/lib/postgresql/15/bin/initdb ]; then
  echo "factory server: the generated large document through the server (save = PATCH to its answer)"
  hubinfo=$(HUB_BIN="$BUILD/varnokest-hub" bash tools/hub-test-start.sh 8797)
  hubdir=$(sed -n 's/^DIR=//p' <<<"$hubinfo")
  node tools/bench-hub.mjs http://127.0.0.1:8797 "$(sed -n 's/^PASSWORD=//p' <<<"$hubinfo")" "$doc" 5 || true
  bash tools/hub-test-start.sh --stop "$hubdir"
fi
