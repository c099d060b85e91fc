#!/usr/bin/env bash
# A PostgreSQL of the factory server's own, in a folder of the user's choosing: no system service and
# no TCP port; its socket is in that folder, which only its owner can enter (0700), so the socket's
# "trust" sign-in admits nobody else (root aside).
#
#   scripts/hub-db.sh start DIR   initialises DIR/pg on the first run, starts the server if it is not
#                                 running, makes the database "varnokest", prints the conninfo
#   scripts/hub-db.sh stop DIR    stops it (fast shutdown: sessions end, nothing committed is lost)
#
# PostgreSQL refuses to run as root: as root, DIR is given to the system user "postgres" (made by
# Debian's package) and the server runs as that user. PGBIN overrides where the binaries are.
# HUB_DB_NO_FSYNC=1 (tests only) starts it without flushes to disk: a crash may lose everything.
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 start|stop DIR" >&2; exit 2; }
cmd=$1
dir=$(realpath -m "$2")
PGBIN=${PGBIN:-/usr/lib/postgresql/15/bin}
if [ ! -x "$PGBIN/initdb" ] || [ ! -x "$PGBIN/pg_ctl" ]; then
  echo "PostgreSQL 15 is not installed ($PGBIN/initdb is missing; make deps installs it)" >&2
  exit 4
fi
pgdata=$dir/pg
as=()
if [ "$(id -u)" -eq 0 ]; then as=(runuser -u postgres --); fi

case $cmd in
  start)
    mkdir -p "$dir"
    chmod 700 "$dir"
    if [ ${#as[@]} -gt 0 ]; then
      chown postgres:postgres "$dir"
      if ! runuser -u postgres -- test -x "$dir"; then
        echo "the user postgres cannot reach $dir (a folder on its way is closed to others): choose another folder" >&2
        exit 5
      fi
    fi
    if [ ! -f "$pgdata/PG_VERSION" ]; then
      "${as[@]}" "$PGBIN/initdb" -D "$pgdata" -U varnokest -A trust -E UTF8 --locale=C >"$dir/initdb.log" 2>&1 ||
        { cat "$dir/initdb.log" >&2; exit 1; }
    fi
    if ! "${as[@]}" "$PGBIN/pg_ctl" -D "$pgdata" status >/dev/null 2>&1; then
      opts="-k $dir -c listen_addresses=''"
      if [ "${HUB_DB_NO_FSYNC:-0}" = 1 ]; then
        opts="$opts -c fsync=off -c synchronous_commit=off -c full_page_writes=off"
      fi
      "${as[@]}" "$PGBIN/pg_ctl" -D "$pgdata" -l "$dir/postgres.log" -w -t 120 -o "$opts" start >/dev/null ||
        { tail -n 20 "$dir/postgres.log" >&2; exit 1; }
    fi
    if ! "$PGBIN/psql" -h "$dir" -U varnokest -d postgres -tAc \
      "SELECT 1 FROM pg_database WHERE datname = 'varnokest'" | grep -q 1; then
      "$PGBIN/createdb" -h "$dir" -U varnokest varnokest
    fi
    echo "host=$dir user=varnokest dbname=varnokest"
    ;;
  stop)
    if [ -f "$pgdata/PG_VERSION" ]; then
      "${as[@]}" "$PGBIN/pg_ctl" -D "$pgdata" -m fast -w stop >/dev/null 2>&1 || true
    fi
    ;;
  *)
    echo "usage: $0 start|stop DIR" >&2
    exit 2
    ;;
esac
