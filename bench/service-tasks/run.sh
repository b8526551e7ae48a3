#!/usr/bin/env bash
# The task area under load: seeds 10,000 tasks in 50 lists (some nested three deep, with
# subtasks) into a fresh tuvo-server, then measures with wrk over keep-alive connections
#   GET /api/tasks/tree of the 1,000-task list,
#   GET /api/tasks?filter=today,
#   GET /api/board of that list,
# and compares each with the bare SQLite queries that produce the same rows (as a ratio of p50).
# Latency (p50, p99) comes from one keep-alive connection, so it is the time of one request rather
# than of a queue; requests/s from BENCH_CONNECTIONS connections.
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
  [ -x "$tool" ] || { echo "bench/service-tasks: $tool not built" >&2; exit 1; }
done
command -v wrk >/dev/null || { echo "bench/service-tasks: wrk is not installed" >&2; exit 1; }

work="$(mktemp -d)"
server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then kill -TERM "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# Every answer is built: the cache of validated answers is off, except for the last table.
start_server() {
  if [ -n "$server_pid" ]; then kill -TERM "$server_pid"; wait "$server_pid" 2>/dev/null || true; fi
  rm -f "$work/stdout"
  "$SERVER" --listen "${listen:-127.0.0.1:0}" --data "$work/data" --password-hash-cost min "$@" \
    >"$work/stdout" 2>>"$work/server.log" &
  server_pid=$!
  for _ in $(seq 100); do grep -q "listening on" "$work/stdout" 2>/dev/null && break; sleep 0.1; done
  origin="$(sed -n 's/^tuvo-server listening on //p' "$work/stdout")"
  [ -n "$origin" ] || { echo "bench/service-tasks: the server did not start" >&2; cat "$work/server.log" >&2; exit 1; }
}
start_server --answer-cache-bytes 0
listen="${origin#http://}"

cookie="$(curl -s -o /dev/null -D - -H 'content-type: application/json' -H 'x-client-id: bench' \
  -d '{"email":"bench@example.com","password":"bench password"}' "$origin/api/auth/register" |
  sed -n 's/^[Ss]et-[Cc]ookie: \(tuvo_session=[^;]*\).*/\1/p')"
[ -n "$cookie" ] || { echo "bench/service-tasks: could not sign in" >&2; exit 1; }
user="$(curl -s -H "Cookie: $cookie" "$origin/api/auth/me" | sed -n 's/.*"id":"\([^"]*\)".*/\1/p')"
curl -s -o /dev/null -H "Cookie: $cookie" "$origin/api/statuses"  # creates the default statuses
list="$("$HELPER" seed "$work/data/tuvo.db" "$user")"

tree_path="/api/tasks/tree?listId=$list&scope=list&includeCompleted=false&includeHidden=false"
today_path="/api/tasks?tzOffset=0&filter=today&includeCompleted=false"
board_path="/api/board?scope=list&listId=$list&groupBy=status"
for path in "$tree_path" "$today_path" "$board_path"; do
  status="$(curl -s -o /dev/null -w '%{http_code}' -H "Cookie: $cookie" "$origin$path")"
  [ "$status" = 200 ] || { echo "bench/service-tasks: $path answered $status" >&2; exit 1; }
done
tree_count="$(curl -s -H "Cookie: $cookie" "$origin$tree_path" | grep -o '"subtaskCount"' | wc -l)"

bare="$("$HELPER" measure "$work/data/tuvo.db" "$user" "$list" 500)"

# wrk's latency figures come with units; convert them to milliseconds.
to_ms() {
  awk -v v="$1" 'BEGIN {
    if (v ~ /us$/) { sub(/us$/, "", v); printf "%.3f", v / 1000 }
    else if (v ~ /ms$/) { sub(/ms$/, "", v); printf "%.3f", v }
    else if (v ~ /s$/) { sub(/s$/, "", v); printf "%.3f", v * 1000 }
    else printf "%s", v }'
}

wire_table() {
printf '%-8s %10s %10s %10s %12s %12s %16s\n' endpoint "plain B" "br B" "gzip B" "p50 plain" "p50 br" "refetch"
for name in tree today board; do
  case $name in
    tree) path="$tree_path" ;;
    today) path="$today_path" ;;
    board) path="$board_path" ;;
  esac
  size() { curl -s -o /dev/null -w '%{size_download}' -H "Cookie: $cookie" "$@" "$origin$path"; }
  plain="$(size)"
  br="$(size -H 'Accept-Encoding: br')"
  gz="$(size -H 'Accept-Encoding: gzip')"
  one="$(wrk -t1 -c1 -d"${SECONDS_TO_RUN}s" --latency -H "Cookie: $cookie" "$origin$path")"
  coded="$(wrk -t1 -c1 -d"${SECONDS_TO_RUN}s" --latency -H "Cookie: $cookie" -H 'Accept-Encoding: br' "$origin$path")"
  p50="$(to_ms "$(awk '$1 == "50%" {print $2}' <<<"$one")")"
  p50br="$(to_ms "$(awk '$1 == "50%" {print $2}' <<<"$coded")")"
  etag="$(curl -s -o /dev/null -D - -H "Cookie: $cookie" "$origin$path" | sed -n 's/^[Ee][Tt][Aa][Gg]: *//p' | tr -d '\r')"
  refetch="$(curl -s -o /dev/null -w '%{http_code} %{size_header}+%{size_download} B' -H "Cookie: $cookie" -H "If-None-Match: $etag" "$origin$path")"
  printf '%-8s %10s %10s %10s %12s %12s %16s\n' "$name" "$plain" "$br" "$gz" "$p50" "$p50br" "$refetch"
done
}

mkdir -p bench/results
report="bench/results/service-tasks.txt"
{
  echo "tuvo-server task reads: 10,000 tasks in 50 lists, keep-alive, ${SECONDS_TO_RUN}s per run, $(nproc) cores, load $(cut -d' ' -f1 /proc/loadavg)"
  echo "tree of the 1,000-task list: $tree_count tasks (open, not deferred)"
  echo "latency: wrk -t1 -c1; throughput: wrk -t$THREADS -c$CONNECTIONS"
  printf '%-8s %10s %10s %12s %12s %12s %12s %10s\n' endpoint "p50 ms" "p99 ms" "req/s (1)" "req/s ($CONNECTIONS)" "sqlite p50" "sqlite/s" "p50 ratio"
  for name in tree today board; do
    case $name in
      tree) path="$tree_path" ;;
      today) path="$today_path" ;;
      board) path="$board_path" ;;
    esac
    wrk -t1 -c1 -d2s -H "Cookie: $cookie" "$origin$path" >/dev/null  # warm-up
    one="$(wrk -t1 -c1 -d"${SECONDS_TO_RUN}s" --latency -H "Cookie: $cookie" "$origin$path")"
    many="$(wrk -t"$THREADS" -c"$CONNECTIONS" -d"${SECONDS_TO_RUN}s" -H "Cookie: $cookie" "$origin$path")"
    rps1="$(awk '/^Requests\/sec:/ {print $2}' <<<"$one")"
    rpsn="$(awk '/^Requests\/sec:/ {print $2}' <<<"$many")"
    p50="$(to_ms "$(awk '$1 == "50%" {print $2}' <<<"$one")")"
    p99="$(to_ms "$(awk '$1 == "99%" {print $2}' <<<"$one")")"
    errors="$(cat <(awk '/Non-2xx or 3xx responses:/ {print $5}' <<<"$one") <(awk '/Non-2xx or 3xx responses:/ {print $5}' <<<"$many"))"
    read -r _ sp50 _ sps _ <<<"$(grep "^$name " <<<"$bare")"
    ratio="$(awk -v a="$p50" -v b="$sp50" 'BEGIN { if (b > 0) printf "%.1fx", a / b; else print "-" }')"
    printf '%-8s %10s %10s %12s %12s %12s %12s %10s\n' "$name" "$p50" "$p99" "$rps1" "$rpsn" "$sp50" "$sps" "$ratio"
    [ -z "$errors" ] || echo "  errors: $errors non-2xx answers"
  done
  echo "sqlite: the same statements through the C API, one connection, every column read (500 runs)"
  # On the wire: the answer's bytes plain and coded, the time of a coded answer, and a refetch
  # with the answer's validator (headers and body bytes of the 304).
  echo "on the wire, one connection, every answer built:"
  wire_table
  # Durable commits (the service's synchronous FULL) against NORMAL, one-row write transactions.
  "$HELPER" writes "$work/data/tuvo.db" "$user" 2000
} | tee "$report"

start_server
{
  echo "the same with the cache of validated answers (another device reading unchanged data):"
  wire_table
} | tee -a "$report"
