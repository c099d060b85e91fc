#!/usr/bin/env bash
# make hub: the factory server on a PostgreSQL of its own in DIR (scripts/hub-db.sh), listening on
# the addresses given. The first run creates the tables, the secret file DIR/hub-secret and the
# owner's account (HUB_OWNER, default "owner"; the password is asked for, or taken from
# VARNOKEST_OWNER_PASSWORD). Ctrl-C stops the server, then the database.
#   scripts/hub-run.sh DIR HOST:PORT [HOST:PORT ...]
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -ge 2 ] || { echo "usage: $0 DIR HOST:PORT [HOST:PORT ...]" >&2; exit 2; }
dir=$(realpath -m "$1")
shift
hub=${HUB_BIN:-build/varnokest-hub}
conninfo=$(bash scripts/hub-db.sh start "$dir")
export VARNOKEST_HUB_DB=$conninfo
trap 'bash scripts/hub-db.sh stop "$dir"' EXIT
secret=$dir/hub-secret
if [ ! -f "$secret" ]; then
  "$hub" init --secret "$secret" --owner "${HUB_OWNER:-owner}" --factory-name "${HUB_FACTORY_NAME:-المصنع}"
fi
listen=()
for a in "$@"; do listen+=(--listen "$a"); done
echo "factory server: http://$1 (database in $dir; Ctrl-C stops it)"
"$hub" serve --secret "$secret" "${listen[@]}" || true
