#!/usr/bin/env bash
# GET /api/auth/me with a session over 64 concurrent keep-alive connections (wrk), against the
# release build of tuvo-server. Prints requests per second and the 50th and 99th percentile
# latency. Environment: TUVO_BUILD_DIR (default <repo>/build), BENCH_SECONDS (default 10),
# BENCH_CONNECTIONS (default 64), BENCH_THREADS (wrk threads, default 2).
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR="${TUVO_BUILD_DIR:-$PWD/build}"
SERVER="$BUILD_DIR/bin/tuvo-server"
SECONDS_TO_RUN="${BENCH_SECONDS:-10}"
CONNECTIONS="${BENCH_CONNECTIONS:-64}"
THREADS="${BENCH_THREADS:-2}"
[ -x "$SERVER" ] || { echo "bench/service: $SERVER not built" >&2; exit 1; }
command -v wrk >/dev/null || { echo "bench/service: wrk is not installed" >&2; exit 1; }

work="$(mktemp -d)"
server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then kill -TERM "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# The access log stays on (as in production), written to a file.
"$SERVER" --listen 127.0.0.1:0 --data "$work/data" --password-hash-cost min \
  >"$work/stdout" 2>"$work/server.log" &
server_pid=$!
for _ in $(seq 100); do grep -q "listening on" "$work/stdout" 2>/dev/null && break; sleep 0.1; done
origin="$(sed -n 's/^tuvo-server listening on //p' "$work/stdout")"
[ -n "$origin" ] || { echo "bench/service: the server did not start" >&2; cat "$work/server.log" >&2; exit 1; }

cookie="$(curl -s -o /dev/null -D - -H 'content-type: application/json' -H 'x-client-id: bench' \
  -d '{"email":"bench@example.com","password":"bench password"}' "$origin/api/auth/register" |
  sed -n 's/^[Ss]et-[Cc]ookie: \(tuvo_session=[^;]*\).*/\1/p')"
[ -n "$cookie" ] || { echo "bench/service: could not sign in" >&2; exit 1; }
status="$(curl -s -o /dev/null -w '%{http_code}' -H "Cookie: $cookie" "$origin/api/auth/me")"
[ "$status" = 200 ] || { echo "bench/service: /api/auth/me answered $status" >&2; exit 1; }

wrk -t"$THREADS" -c"$CONNECTIONS" -d2s -H "Cookie: $cookie" "$origin/api/auth/me" >/dev/null  # warm-up
out="$(wrk -t"$THREADS" -c"$CONNECTIONS" -d"${SECONDS_TO_RUN}s" --latency -H "Cookie: $cookie" "$origin/api/auth/me")"

rps="$(awk '/^Requests\/sec:/ {print $2}' <<<"$out")"
p50="$(awk '$1 == "50%" {print $2}' <<<"$out")"
p99="$(awk '$1 == "99%" {print $2}' <<<"$out")"
errors="$(awk '/Non-2xx or 3xx responses:/ {print $5} /Socket errors:/ {print $0}' <<<"$out")"
mkdir -p bench/results
{
  echo "GET /api/auth/me with a session, $CONNECTIONS keep-alive connections, wrk -t$THREADS, ${SECONDS_TO_RUN}s, $(nproc) cores"
  echo "requests/s: $rps"
  echo "latency p50: $p50"
  echo "latency p99: $p99"
  [ -z "$errors" ] || echo "errors: $errors"
} | tee bench/results/service-auth-me.txt
