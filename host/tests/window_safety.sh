#!/usr/bin/env bash
# The real program in a real window on a virtual display, when the factory's data is in danger:
#  1. state.json is cut short (3 MB of a 5 MB document): the program moves it aside, asks, and after
#     the user agrees (Enter on the offered choice) opens the newest day copy;
#  2. the data folder is read-only when that choice is handed over: the status bar says the save
#     failed, and once the folder is writable again the document reaches state.json without a
#     restart.
# The data folder is a small file system of its own (root is not stopped by permission bits);
# without root, permission bits serve. SHOTS=<dir> keeps the screenshots.
# Usage: window_safety.sh <path to varnokest> <path to tools/gen.mjs>
set -euo pipefail
exe=$(realpath "$1")
gen=$(realpath "$2")
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1600x1000x24" "$0" "$@"
fi
for tool in xdotool import node; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing (make deps installs it)"; exit 0; }
done

tmp=$(mktemp -d)
root="$tmp/VarnoKest"
mkdir -p "$root/data" "$root/backups"
mounted=""
cleanup() {
  [ -n "${pid:-}" ] && kill -KILL "$pid" 2>/dev/null || true
  [ -n "$mounted" ] && umount -l "$root/data" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
if [ "$(id -u)" = 0 ]; then
  mount -t tmpfs -o size=64m tmpfs "$root/data"
  mounted=1
  readonly_data() { mount -o remount,ro "$root/data"; }
  writable_data() { mount -o remount,rw "$root/data"; }
else
  readonly_data() { chmod 555 "$root/data"; }
  writable_data() { chmod 755 "$root/data"; }
fi

shot() { [ -n "${SHOTS:-}" ] && mkdir -p "$SHOTS" && import -window root "$SHOTS/$1.png" 2>/dev/null || true; }
fail() {
  echo "FAIL: $*" >&2
  shot failure
  [ -f "$root/logs/app.log" ] && cat "$root/logs/app.log" >&2
  exit 1
}
log() { cat "$root/logs/app.log" 2>/dev/null || true; }

node "$gen" --seed 3 --size medium >"$tmp/doc.json"
copy="$root/backups/state-$(date -d yesterday +%F).json"
cp "$tmp/doc.json" "$copy"
head -c 3000000 "$tmp/doc.json" >"$root/data/state.json"
cp "$root/data/state.json" "$tmp/cut.json"

HOME="$tmp" XDG_CONFIG_HOME="$tmp" WEBKIT_DISABLE_COMPOSITING_MODE=1 "$exe" >"$tmp/out.txt" 2>&1 &
pid=$!
alive() { kill -0 "$pid" 2>/dev/null || fail "the program ended early: $(cat "$tmp/out.txt")"; }

# Moved aside at once, byte for byte.
for _ in $(seq 1 100); do log | grep -q ' STATE-DAMAGED ' && break; sleep 0.1; done
log | grep -q ' STATE-DAMAGED state.json not JSON (.*); moved to state.json.damaged-' || fail "no STATE-DAMAGED line"
damaged=$(ls "$root/data" | grep '^state.json.damaged-' || true)
[ -n "$damaged" ] || fail "no damaged file beside state.json"
cmp -s "$root/data/$damaged" "$tmp/cut.json" || fail "the damaged file changed"
[ ! -e "$root/data/state.json" ] || fail "state.json is still there"

win=""
for _ in $(seq 1 100); do
  win=$(xdotool search --name 'الفارنو - نظام المصنع' 2>/dev/null | head -n 1 || true)
  [ -n "$win" ] && break
  alive
  sleep 0.2
done
[ -n "$win" ] || fail "no window"
sleep 6 # the page loads and asks; nothing is handed over while it asks
shot 1-damaged-choice
[ ! -e "$root/data/state.json" ] || fail "something was saved before the user chose"

# The user agrees to the offered day copy while the folder is read-only.
readonly_data
for _ in $(seq 1 60); do
  log | grep -q ' FS-ERR ' && break
  alive
  xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus "$win" 2>/dev/null || true
  xdotool key --window "$win" Return
  sleep 1
done
log | grep -q ' FS-ERR open .*state.json.tmp: \(Read-only file system\|Permission denied\)' ||
  fail "the failed write was not logged"
sleep 4 # the status bar is painted at once; give the screen time to draw the application too
shot 2-save-failed
[ ! -e "$root/data/state.json" ] || fail "state.json appeared in a read-only folder"

# Writable again: the retry writes the chosen copy, no restart.
writable_data
for _ in $(seq 1 60); do
  [ -f "$root/data/state.json" ] && break
  alive
  sleep 1
done
[ -f "$root/data/state.json" ] || fail "the document did not reach state.json after the folder became writable"
sleep 1
cmp -s "$root/data/state.json" "$copy" || fail "state.json is not the chosen day copy"
cmp -s "$root/data/$damaged" "$tmp/cut.json" || fail "the damaged file changed"
sleep 3
shot 3-saved

kill -TERM "$pid"
rc=0
wait "$pid" || rc=$?
pid=""
[ "$rc" = 0 ] || fail "exit code $rc after SIGTERM"
[ "$(tail -n 1 "$root/logs/app.log" | cut -d' ' -f2-)" = "WINDOW-CLOSED" ] || fail "last log line is not WINDOW-CLOSED"
[ "$(grep -c ' FS-ERR ' "$root/logs/app.log")" = 1 ] || fail "the repeated failure was logged more than once"
echo "real window, damaged state file and read-only folder: ok"
