#!/usr/bin/env bash
# A throwaway factory server for tests and trials: a fresh PostgreSQL in a temporary folder, the
# tables, factory 1 (and factory 2 with --two), an owner, and the server in the background on
# 127.0.0.1:PORT. Prints, one per line:
#   URL=http://127.0.0.1:PORT  OWNER=owner  PASSWORD=...  DIR=...  STOP=tools/hub-test-start.sh --stop DIR
#   tools/hub-test-start.sh [--two] [PORT]     (PORT: default 8787)
#   tools/hub-test-start.sh --stop DIR         stops the server and the database, removes DIR
# HUB_BIN names the server (default build/varnokest-hub, built here when missing).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--stop" ]; then
  dir=${2:?usage: $0 --stop DIR}
  if [ -f "$dir/hub.pid" ]; then kill "$(cat "$dir/hub.pid")" 2>/dev/null || true; fi
  bash scripts/hub-db.sh stop "$dir"
  rm -rf "$dir"
  exit 0
fi
two=0
if [ "${1:-}" = "--two" ]; then two=1; shift; fi
port=${1:-8787}
hub=${HUB_BIN:-build/varnokest-hub}
if [ ! -x "$hub" ]; then
  cmake -S host -B build -DCMAKE_BUILD_TYPE=Release -DAPP_DIST="$PWD/app/dist" >/dev/null
  cmake --build build --target varnokest-hub >/dev/null
fi
dir=$(mktemp -d /tmp/varnokest-hub-XXXXXX)
conninfo=$(bash scripts/hub-db.sh start "$dir")
export VARNOKEST_HUB_DB=$conninfo
password=${HUB_PASSWORD:-owner-pass-1}
VARNOKEST_OWNER_PASSWORD=$password "$hub" init --secret "$dir/hub-secret" --owner owner \
  --factory-name "مصنع التجربة" >/dev/null
if [ $two -eq 1 ]; then "$hub" factory --id 2 --name "المصنع التاني" >/dev/null; fi
"$hub" serve --secret "$dir/hub-secret" --listen "127.0.0.1:$port" 2>"$dir/hub.log" &
echo $! >"$dir/hub.pid"
for _ in $(seq 1 100); do
  grep -q LISTEN "$dir/hub.log" 2>/dev/null && break
  if ! kill -0 "$(cat "$dir/hub.pid")" 2>/dev/null; then cat "$dir/hub.log" >&2; exit 1; fi
  sleep 0.1
done
echo "URL=http://127.0.0.1:$port"
echo "OWNER=owner"
echo "PASSWORD=$password"
echo "DIR=$dir"
echo "STOP=tools/hub-test-start.sh --stop $dir"
