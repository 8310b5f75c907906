#!/usr/bin/env bash
# Starts or stops a throwaway PostgreSQL cluster for the service's tests.
#   pg-cluster.sh start DIR [durable]
#                             initialises a cluster in a new folder under /tmp (the postgres user may not reach
#                             DIR), starts it on a free loopback port and writes DIR/port and DIR/cluster;
#                             fsync is off unless "durable" is given (benchmarks want real commits)
#   pg-cluster.sh stop DIR    stops it and removes both folders
# Without PostgreSQL's binaries, start writes nothing and succeeds, except under CI=true, where it fails.
set -euo pipefail
cmd="${1:?start or stop}"
dir="${2:?folder}"
fsync="-c fsync=off"
[ "${3:-}" = "durable" ] && fsync=""

pgbin=""
for candidate in /usr/lib/postgresql/*/bin; do
  [ -x "$candidate/initdb" ] && pgbin="$candidate"
done

as_pg() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

case "$cmd" in
  start)
    if [ -z "$pgbin" ]; then
      if [ "${CI:-}" = "true" ]; then
        echo "pg-cluster: PostgreSQL binaries not found (install postgresql)" >&2
        exit 1
      fi
      echo "pg-cluster: PostgreSQL not installed; its test cases will be skipped" >&2
      exit 0
    fi
    if [ -f "$dir/port" ]; then
      "$0" stop "$dir" || true
    fi
    mkdir -p "$dir"
    cluster=$(mktemp -d /tmp/brakkor-pg.XXXXXX)
    chmod 755 "$cluster"
    [ "$(id -u)" -eq 0 ] && chown postgres:postgres "$cluster"
    echo "$cluster" >"$dir/cluster"
    as_pg "$pgbin/initdb" -D "$cluster/data" -U postgres -A trust -E UTF8 --locale=C.UTF-8 --no-sync \
      >"$cluster/initdb.log" 2>&1
    # A random port, tried again when another program holds it.
    started=""
    for _ in 1 2 3 4 5 6 7 8; do
      port=$((20000 + RANDOM % 40000))
      if as_pg "$pgbin/pg_ctl" -D "$cluster/data" -l "$cluster/server.log" -w -t 30 \
        -o "-p $port -k $cluster -c listen_addresses=127.0.0.1 $fsync -c max_connections=300" start >/dev/null; then
        started=1
        break
      fi
    done
    if [ -z "$started" ]; then
      echo "pg-cluster: PostgreSQL did not start; see $cluster/server.log" >&2
      exit 1
    fi
    echo "$port" >"$dir/port.tmp"
    mv "$dir/port.tmp" "$dir/port"
    echo "pg-cluster: PostgreSQL on 127.0.0.1:$port"
    ;;
  stop)
    cluster=$(cat "$dir/cluster" 2>/dev/null || true)
    if [ -n "$pgbin" ] && [ -n "$cluster" ] && [ -d "$cluster/data" ]; then
      as_pg "$pgbin/pg_ctl" -D "$cluster/data" -m immediate -w stop >/dev/null 2>&1 || true
    fi
    case "$cluster" in /tmp/brakkor-pg.*) rm -rf "$cluster" ;; esac
    rm -rf "$dir"
    ;;
  *)
    echo "usage: pg-cluster.sh start|stop DIR" >&2
    exit 2
    ;;
esac
