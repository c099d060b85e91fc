#!/usr/bin/env bash
# Two real windows, two machines of one factory, against one factory server (a throwaway one with its
# own PostgreSQL). Each window is the program with its own data folder and web profile:
#  1. the owner sets the server's address in the settings of each (the page starts again on it) and
#     logs in with the real account;
#  2. A adds a customer and an invoice; B sees both after one of its periodic loads;
#  3. B loses the server (its way there, a relay on its own port, is stopped), renames that customer
#     and adds one: the status bar says the edit is kept on the device;
#  4. meanwhile A renames the same customer;
#  5. B's way back opens: its next load merges record by record, B's name wins, the review list names
#     the customer edited on both; A's next load brings B's work. Both end with the same records.
# Skipped, with the reason, without PostgreSQL 15, the factory server's build, node or xdotool.
# Usage: window_hub_test.sh <repository root> <build folder>   (SHOTS=<dir> keeps the screenshots)
set -euo pipefail
repo=$(realpath "$1")
build=$(realpath "$2")
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1600x1000x24" "$0" "$@"
fi
[ -x /usr/lib/postgresql/15/bin/initdb ] || { echo "SKIP: PostgreSQL 15 is not installed (make deps installs it)"; exit 0; }
[ -x "$build/varnokest-hub" ] || { echo "SKIP: no $build/varnokest-hub (libpq or libsodium missing)"; exit 0; }
for tool in node xdotool import; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing (make deps installs it)"; exit 0; }
done

tmp=$(mktemp -d)
hubdir="" relay="" wins=()
cleanup() {
  for p in "${wins[@]}"; do kill -TERM "$p" 2>/dev/null || true; done
  [ -n "$relay" ] && kill "$relay" 2>/dev/null || true
  [ -n "$hubdir" ] && bash "$repo/tools/hub-test-start.sh" --stop "$hubdir" >/dev/null 2>&1 || true
  rm -rf "$tmp"
}
trap cleanup EXIT
shot() { [ -n "${SHOTS:-}" ] && mkdir -p "$SHOTS" && import -window root "$SHOTS/hub-$1.png" 2>/dev/null || true; }
fail() {
  echo "FAIL: $*" >&2
  shot failure
  for m in a b; do
    echo "--- window $m" >&2
    cat "$tmp/$m.report" >&2 2>/dev/null || true
    grep -v ' probe' "$tmp/$m/logs/app.log" >&2 2>/dev/null || true
  done
  [ -n "$hubdir" ] && { echo "--- server" >&2; tail -n 40 "$hubdir/hub.log" >&2; }
  exit 1
}
free_port() { node -e 'const s = require("net").createServer().listen(0, "127.0.0.1", () => { console.log(s.address().port); s.close(); });'; }

# The server, and B's way to it: a relay that can be stopped without stopping the server.
hub_port=$(free_port)
HUB_BIN="$build/varnokest-hub" HUB_DB_NO_FSYNC=1 bash "$repo/tools/hub-test-start.sh" "$hub_port" >"$tmp/hub.txt" ||
  fail "the factory server did not start"
hubdir=$(sed -n 's/^DIR=//p' "$tmp/hub.txt")
password=$(sed -n 's/^PASSWORD=//p' "$tmp/hub.txt")
relay_port=$(free_port)
start_relay() {
  node -e '
    const net = require("net");
    const [port, to] = process.argv.slice(1).map(Number);
    net.createServer((c) => {
      const u = net.connect(to, "127.0.0.1");
      c.pipe(u).on("error", () => u.destroy());
      u.pipe(c).on("error", () => c.destroy());
      c.on("error", () => u.destroy());
      u.on("error", () => c.destroy());
    }).listen(port, "127.0.0.1", () => console.log("ready"));' "$relay_port" "$hub_port" >"$tmp/relay.out" 2>&1 &
  relay=$!
  for _ in $(seq 50); do grep -q ready "$tmp/relay.out" && return; sleep 0.1; done
  fail "the relay did not start"
}
start_relay

# report <machine> <step>: the step's line, waited for (the windows work at their own pace).
report() {
  local line=""
  for _ in $(seq 1 "${3:-1200}"); do
    line=$(grep -m1 " hub $2\( \|$\)" "$tmp/$1.report" 2>/dev/null || true)
    [ -n "$line" ] && break
    grep -q ' hub fail ' "$tmp/$1.report" 2>/dev/null && fail "window $1: $(grep ' hub fail ' "$tmp/$1.report")"
    sleep 0.1
  done
  [ -n "$line" ] || fail "window $1 did not report \"$2\""
  echo "${line#* hub $2}" | sed 's/^ //'
}
go() { echo go >"$tmp/$1.app/go-$2"; }
window() { # <machine> <server address>
  mkdir -p "$tmp/$1/data" "$tmp/$1-home"
  : >"$tmp/$1.report"
  (cd "$repo" && HOME="$tmp/$1-home" XDG_CONFIG_HOME="$tmp/$1-home" BUILD="$build" APP_DIST="$repo/app/dist" \
    exec tools/window-run.sh "$tmp/$1" "hub $2 owner $password $1" "$tmp/$1.report" >/dev/null 2>&1) &
  wins+=($!)
  for _ in $(seq 300); do grep -q ' serving ' "$tmp/$1.report" && return; sleep 0.1; done
  fail "window $1 did not start"
}
# A first: each window keeps its port (its page's storage) for the whole run.
window a "http://127.0.0.1:$hub_port"
window b "http://127.0.0.1:$relay_port"

report a in >/dev/null
report b in >/dev/null
# Side by side, for whoever looks at the screenshots.
i=0
for id in $(xdotool search --name 'الفارنو - نظام المصنع' 2>/dev/null); do
  xdotool windowsize "$id" 800 1000 windowmove "$id" $((i * 800)) 0 2>/dev/null || true
  i=$((i + 1))
done
added=$(report a added)
echo "A added: $added"
case $added in *'"2001>محل النور"'*) ;; *) fail "A's invoice is not in A's document: $added" ;; esac
seen=$(report b seen)
echo "B sees: $seen"
case $seen in *'"2001>محل النور"'*) ;; *) fail "B does not see A's invoice: $seen" ;; esac
shot 1-both-in

kill "$relay"
wait "$relay" 2>/dev/null || true
relay=""
go b offline
offline=$(report b offline)
echo "B offline: $offline"
go a rename
report a renamed >/dev/null
shot 2-b-offline

start_relay
go b online
review=$(report b review)
echo "B's review list: $review"
case $review in *'عميل — محل النور - ب'*) ;; *) fail "the review list does not name the customer edited on both: $review" ;; esac
shot 3-b-review
go a end
go b end
want='"customers":["عميل ب","محل النور - ب"],"invoices":["2001>محل النور - ب"]'
for m in a b; do
  final=$(report $m final)
  echo "$m ends with: $final"
  case $final in *"$want"*) ;; *) fail "window $m ends with $final" ;; esac
done
shot 4-both-final
go a close
go b close
report a done >/dev/null
report b done >/dev/null
for p in "${wins[@]}"; do wait "$p" || true; done
wins=()
# The server took the saves of both machines, under their account.
grep -q 'PATCH /rest/v1/app_state 200 .* owner saved v' "$hubdir/hub.log" || fail "no save in the server's log"
echo "two real windows, one factory server: ok"
