#!/usr/bin/env bash
# tuvo-server on PostgreSQL beside SQLite, and two instances against one.
#
# Seeds the service-tasks data set (10,000 tasks in 50 lists, one list of 1,000) into a SQLite
# file, copies it into a throwaway PostgreSQL cluster with `tuvo-server migrate-to`, then measures
# with wrk over keep-alive connections, on SQLite and on PostgreSQL:
#   GET /api/tasks/tree of the 1,000-task list: p50 and p99 on one connection, req/s on
#     BENCH_CONNECTIONS (default 4);
#   GET /api/auth/me: req/s, p50 and p99 on 64 connections;
# and on PostgreSQL both again with two instances on the one database, each given half the
# connections by its own wrk (as a load balancer would spread them), their req/s added up.
#
# The cluster is scripts/test-postgres's: Unix socket, fsync off. The reads measured here never
# wait for a disk flush, so that changes none of the figures.
# Environment: TUVO_BUILD_DIR (default <repo>/build), BENCH_SECONDS (default 10),
# BENCH_CONNECTIONS (default 4), BENCH_THREADS (wrk threads, default 2).
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR="${TUVO_BUILD_DIR:-$PWD/build}"
SERVER="$BUILD_DIR/bin/tuvo-server"
HELPER="$BUILD_DIR/bin/tuvo_tasks_sqlite_bench"
SECONDS_TO_RUN="${BENCH_SECONDS:-10}"
CONNECTIONS="${BENCH_CONNECTIONS:-4}"
THREADS="${BENCH_THREADS:-2}"
for tool in "$SERVER" "$HELPER"; do
  [ -x "$tool" ] || { echo "bench/service-postgres: $tool not built" >&2; exit 1; }
done
command -v wrk >/dev/null || { echo "bench/service-postgres: wrk is not installed" >&2; exit 1; }

work="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
  scripts/test-postgres stop "$work/pg" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

# Starts tuvo-server with extra flags; sets `origin` and appends the process to `pids`.
start_server() {
  local name="$1"
  shift
  "$SERVER" --listen 127.0.0.1:0 --data "$work/$name" --password-hash-cost min "$@" \
    >"$work/$name.stdout" 2>"$work/$name.log" &
  pids+=($!)
  for _ in $(seq 100); do grep -q "listening on" "$work/$name.stdout" 2>/dev/null && break; sleep 0.1; done
  origin="$(sed -n 's/^tuvo-server listening on //p' "$work/$name.stdout")"
  [ -n "$origin" ] || { echo "bench/service-postgres: $name did not start" >&2; cat "$work/$name.log" >&2; exit 1; }
}

stop_servers() {
  for pid in "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
  pids=()
}

to_ms() {
  awk -v v="$1" 'BEGIN {
    if (v ~ /us$/) { sub(/us$/, "", v); printf "%.3f", v / 1000 }
    else if (v ~ /ms$/) { sub(/ms$/, "", v); printf "%.3f", v }
    else if (v ~ /s$/) { sub(/s$/, "", v); printf "%.3f", v * 1000 }
    else printf "%s", v }'
}
field() { awk -v k="$1" '$1 == k {print $2}' <<<"$2"; }
rps_of() { awk '/^Requests\/sec:/ {print $2}' <<<"$1"; }
errors_of() { awk '/Non-2xx or 3xx responses:/ {n += $5} END {print n + 0}' <<<"$1"; }

# --- The data set, on SQLite, then copied into PostgreSQL -------------------------------------
start_server sqlite-seed --database "$work/tuvo.db"
cookie="$(curl -s -o /dev/null -D - -H 'content-type: application/json' -H 'x-client-id: bench' \
  -d '{"email":"bench@example.com","password":"bench password"}' "$origin/api/auth/register" |
  sed -n 's/^[Ss]et-[Cc]ookie: \(tuvo_session=[^;]*\).*/\1/p')"
[ -n "$cookie" ] || { echo "bench/service-postgres: could not sign in" >&2; exit 1; }
user="$(curl -s -H "Cookie: $cookie" "$origin/api/auth/me" | sed -n 's/.*"id":"\([^"]*\)".*/\1/p')"
curl -s -o /dev/null -H "Cookie: $cookie" "$origin/api/statuses"  # creates the default statuses
list="$("$HELPER" seed "$work/tuvo.db" "$user")"
stop_servers

scripts/test-postgres start "$work/pg" >/dev/null
pg_url="$(cat "$work/pg/url")"
"$SERVER" migrate-to "$pg_url" --database "$work/tuvo.db" >"$work/migrate.log"

tree_path="/api/tasks/tree?listId=$list&scope=list&includeCompleted=false&includeHidden=false"
me_path="/api/auth/me"

# One database's figures: "tree_p50 tree_p99 tree_rps me_rps me_p50 me_p99 errors".
measure_one() {
  local o="$1"
  wrk -t1 -c1 -d2s -H "Cookie: $cookie" "$o$tree_path" >/dev/null  # warm-up
  local one many me
  one="$(wrk -t1 -c1 -d"${SECONDS_TO_RUN}s" --latency -H "Cookie: $cookie" "$o$tree_path")"
  many="$(wrk -t"$THREADS" -c"$CONNECTIONS" -d"${SECONDS_TO_RUN}s" -H "Cookie: $cookie" "$o$tree_path")"
  wrk -t"$THREADS" -c64 -d2s -H "Cookie: $cookie" "$o$me_path" >/dev/null
  me="$(wrk -t"$THREADS" -c64 -d"${SECONDS_TO_RUN}s" --latency -H "Cookie: $cookie" "$o$me_path")"
  echo "$(to_ms "$(field 50% "$one")") $(to_ms "$(field 99% "$one")") $(rps_of "$many")" \
    "$(rps_of "$me") $(to_ms "$(field 50% "$me")") $(to_ms "$(field 99% "$me")")" \
    "$(($(errors_of "$one") + $(errors_of "$many") + $(errors_of "$me")))"
}

# Two instances at once, each with half the connections: "tree_rps me_rps errors".
measure_two() {
  local o1="$1" o2="$2" half=$((CONNECTIONS / 2)) t=$((THREADS > 1 ? THREADS / 2 : 1))
  ((half > 0)) || half=1
  wrk -t"$t" -c"$half" -d2s -H "Cookie: $cookie" "$o1$tree_path" >/dev/null
  wrk -t"$t" -c"$half" -d2s -H "Cookie: $cookie" "$o2$tree_path" >/dev/null
  wrk -t"$t" -c"$half" -d"${SECONDS_TO_RUN}s" -H "Cookie: $cookie" "$o1$tree_path" >"$work/t1" &
  local w1=$!
  wrk -t"$t" -c"$half" -d"${SECONDS_TO_RUN}s" -H "Cookie: $cookie" "$o2$tree_path" >"$work/t2"
  wait "$w1"
  wrk -t"$t" -c32 -d"${SECONDS_TO_RUN}s" -H "Cookie: $cookie" "$o1$me_path" >"$work/m1" &
  w1=$!
  wrk -t"$t" -c32 -d"${SECONDS_TO_RUN}s" -H "Cookie: $cookie" "$o2$me_path" >"$work/m2"
  wait "$w1"
  local tree me errors
  tree="$(awk -v a="$(rps_of "$(cat "$work/t1")")" -v b="$(rps_of "$(cat "$work/t2")")" 'BEGIN {printf "%.2f", a + b}')"
  me="$(awk -v a="$(rps_of "$(cat "$work/m1")")" -v b="$(rps_of "$(cat "$work/m2")")" 'BEGIN {printf "%.2f", a + b}')"
  errors=0
  for f in t1 t2 m1 m2; do errors=$((errors + $(errors_of "$(cat "$work/$f")"))); done
  echo "$tree $me $errors"
}

start_server sqlite --database "$work/tuvo.db"
read -r s_p50 s_p99 s_rps s_me s_me50 s_me99 s_err <<<"$(measure_one "$origin")"
stop_servers

start_server pg-a --database "$pg_url"
a="$origin"
read -r p_p50 p_p99 p_rps p_me p_me50 p_me99 p_err <<<"$(measure_one "$a")"
start_server pg-b --database "$pg_url"
b="$origin"
read -r two_tree two_me two_err <<<"$(measure_two "$a" "$b")"
stop_servers

mkdir -p bench/results
{
  echo "tuvo-server on SQLite and PostgreSQL: the service-tasks data set (10,000 tasks), keep-alive, ${SECONDS_TO_RUN}s per run, $(nproc) cores, load $(cut -d' ' -f1 /proc/loadavg)"
  echo "tree: GET $tree_path (latency wrk -t1 -c1, req/s wrk -t$THREADS -c$CONNECTIONS); me: GET /api/auth/me, 64 connections"
  printf '%-22s %10s %10s %12s %12s %10s %10s\n' "" "tree p50" "tree p99" "tree req/s" "me req/s" "me p50" "me p99"
  printf '%-22s %10s %10s %12s %12s %10s %10s\n' "SQLite, 1 instance" "$s_p50" "$s_p99" "$s_rps" "$s_me" "$s_me50" "$s_me99"
  printf '%-22s %10s %10s %12s %12s %10s %10s\n' "PostgreSQL, 1 instance" "$p_p50" "$p_p99" "$p_rps" "$p_me" "$p_me50" "$p_me99"
  printf '%-22s %10s %10s %12s %12s %10s %10s\n' "PostgreSQL, 2 instances" "" "" "$two_tree" "$two_me" "" ""
  errors=$((s_err + p_err + two_err))
  [ "$errors" -eq 0 ] || echo "errors: $errors non-2xx answers"
} | tee bench/results/service-postgres.txt
