#!/usr/bin/env bash
# One run of the real window (build/window_probe) on a data root, with the probe page in a mode
# (bench, edit, report, hold). Prints the probe report; with MEASURE=1 also samples, while the window
# is open, the web process's CPU time and the PSS of the program and its WebKit processes (their sum
# at its peak, and that moment per process).
#
#   tools/window-run.sh <data root> <mode> <report file>
# Needs a display (run under xvfb-run) and app/dist.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
root=$1 mode=$2 report=$3
app="$root.app"
rm -rf "$app" && cp -r "${APP_DIST:-app/dist}" "$app"
cp tools/probe-page.js "$app/probe-page.js"
# The probe script right after the start-up script's place: the head's first own element.
sed -i "0,/<head>/s||<head><script>window.__probeMode='$mode'</script><script src=\"./probe-page.js\"></script>|" "$app/index.html"
: >"$report"
WEBKIT_DISABLE_COMPOSITING_MODE=1 "$BUILD/window_probe" "$root" "$app" "$report" &
pid=$!

# PSS in kB of each process of the tree under $1, as "<name> <pss> <anon>" lines (anon: the
# process's own pages, Pss_Anon + Pss_Shmem; the rest is the libraries' code and data files, whose
# PSS shrinks when other programs map the same libraries).
pss_parts() {
  local p
  for p in $1 $(pgrep -P "$1" 2>/dev/null) $(for c in $(pgrep -P "$1" 2>/dev/null); do pgrep -P "$c"; done); do
    awk -v n="$(cat "/proc/$p/comm" 2>/dev/null)" '/^Pss:/ { t = $2 } /^Pss_(Anon|Shmem):/ { a += $2 }
      END { if (t) print n, t, a + 0 }' "/proc/$p/smaps_rollup" 2>/dev/null || true
  done
}
webproc() { pgrep -f WebKitWebProcess | while read -r p; do
  # the web process whose parent chain leads to $pid
  q=$p; while [ "$q" -gt 1 ]; do [ "$q" = "$pid" ] && { echo "$p"; break; }; q=$(awk '{print $4}' "/proc/$q/stat" 2>/dev/null || echo 1); done
done | head -1; }

peak=0 cpu=0 faults=0 parts=""
while kill -0 "$pid" 2>/dev/null; do
  if [ "${MEASURE:-0}" = 1 ]; then
    now=$(pss_parts "$pid")
    p=$(awk '{ t += $2 } END { print t + 0 }' <<<"$now")
    if [ "$p" -gt "$peak" ]; then peak=$p parts=$now; fi
    wp=$(webproc || true)
    if [ -n "$wp" ]; then
      read -r t f < <(awk '{ print $14 + $15, $10 }' "/proc/$wp/stat" 2>/dev/null || echo "")
      [ -n "$t" ] && cpu=$t faults=$f
    fi
  fi
  sleep 0.2
done
wait "$pid" || true
if [ "${MEASURE:-0}" = 1 ]; then
  echo "0 pss_peak_kb $peak" >>"$report"
  # The same moment per process: the program, WebKit's web and network processes.
  awk '{ k = $1 ~ /WebProc/ ? "web" : $1 ~ /Network/ ? "net" : $1 == "window_probe" || $1 == "varnokest" ? "host" : "other"
         pss[k] += $2; own[k] += $3; anon += $3 }
       END { printf "0 pss_peak_parts_kb host %d web %d net %d other %d anon %d\n", pss["host"], pss["web"], pss["net"], pss["other"], anon
             printf "0 pss_peak_own_kb host %d web %d net %d\n", own["host"], own["web"], own["net"] }' \
    <<<"$parts" >>"$report"
  echo "0 webcpu_s $(awk -v t="$cpu" -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%.1f", t / hz }')" >>"$report"
  # Page faults of the web process: on a virtual machine each costs tens of microseconds.
  echo "0 webfaults $faults" >>"$report"
fi
rm -rf "$app"
cat "$report"
