#!/usr/bin/env bash
# The real program in a real window on a virtual display: it creates its folders, logs one START
# line, restores state.json into the page's local storage, gets the document handed back (so
# today's copy appears with the same text), and on SIGTERM logs WINDOW-CLOSED and exits 0.
# Usage: window_test.sh <path to varnokest>
set -euo pipefail
exe=$(realpath "$1")
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1600x1000x24" "$0" "$@"
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
root="$tmp/VarnoKest"
mkdir -p "$root/data"
# A document that must survive the trip byte for byte: a closing script tag inside a string,
# Arabic text and a line separator (U+2028).
printf '{"customers":[{"id":1,"name":"\xd8\xa3\xd8\xad\xd9\x85\xd8\xaf </script> \xe2\x80\xa8x"}],"next":2}' >"$root/data/state.json"

fail() { echo "FAIL: $*" >&2; [ -f "$root/logs/app.log" ] && cat "$root/logs/app.log" >&2; exit 1; }

# No GPU on a virtual display: software rendering.
HOME="$tmp" XDG_CONFIG_HOME="$tmp" WEBKIT_DISABLE_COMPOSITING_MODE=1 "$exe" >"$tmp/out.txt" 2>&1 &
pid=$!

copy="$root/backups/state-$(date +%F).json"
for _ in $(seq 1 300); do
  [ -f "$copy" ] && break
  kill -0 "$pid" 2>/dev/null || fail "the program ended early: $(cat "$tmp/out.txt")"
  sleep 0.1
done
[ -f "$copy" ] || { kill -TERM "$pid"; fail "no copy of the day after 30 s"; }
cmp -s "$copy" "$root/data/state.json" || fail "the day's copy differs from state.json"
cmp -s "$copy" <(printf '{"customers":[{"id":1,"name":"\xd8\xa3\xd8\xad\xd9\x85\xd8\xaf </script> \xe2\x80\xa8x"}],"next":2}') ||
  fail "the document came back changed: $(cat "$copy")"
for d in data backups logs webview; do [ -d "$root/$d" ] || fail "no folder $d"; done

starts=$(grep -c ' START v98-web ' "$root/logs/app.log" || true)
[ "$starts" = 1 ] || fail "expected one START line, got $starts"
grep -Eq "^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}(Z|[+-][0-9]{2}:[0-9]{2}) START v98-web data=$root url=http://127\.0\.0\.1:4783[1-8]/$" \
  "$root/logs/app.log" || fail "START line has the wrong form"

kill -TERM "$pid"
rc=0
wait "$pid" || rc=$?
[ "$rc" = 0 ] || fail "exit code $rc after SIGTERM"
[ "$(tail -n 1 "$root/logs/app.log" | cut -d' ' -f2-)" = "WINDOW-CLOSED" ] || fail "last log line is not WINDOW-CLOSED"
echo "real window: ok"
