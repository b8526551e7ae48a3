#!/usr/bin/env bash
# A signed-in user's reads (GET /api/auth/me, 4 keep-alive connections) while one client floods
# POST /api/auth/reset-password (made-up tokens), /api/auth/forgot-password (one address) and
# /api/auth/login (wrong passwords for one account), 16 connections each, with the production
# password hashing cost (Argon2id "interactive"). Two runs: the default limits, where the flood
# is mostly answered 429; and with the sign-in and account request limits lifted, where only the
# bounded hashing (--hash-slots) stands between the flood and the workers. Prints the reads' p50
# and p99 (also for 5 s before the flood) and what the flood got. Environment: TUVO_BUILD_DIR
# (default <repo>/build),
# BENCH_SECONDS (default 15).
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR="${TUVO_BUILD_DIR:-$PWD/build}"
SERVER="$BUILD_DIR/bin/tuvo-server"
SECONDS_TO_RUN="${BENCH_SECONDS:-15}"
[ -x "$SERVER" ] || { echo "bench/service-auth-flood: $SERVER not built" >&2; exit 1; }
command -v wrk >/dev/null || { echo "bench/service-auth-flood: wrk is not installed" >&2; exit 1; }

work="$(mktemp -d)"
server_pid=""
stop_server() {
  if [ -n "$server_pid" ]; then kill -TERM "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  server_pid=""
}
cleanup() { stop_server; rm -rf "$work"; }
trap cleanup EXIT

# One wrk script per flooded endpoint: a POST with a JSON body (a fresh token per request for
# the resets), and a count of the answers by status.
flood_script() {
  local path="$1" body="$2"
  cat >"$work/$(basename "$path").lua" <<LUA
wrk.method = "POST"
wrk.headers["Content-Type"] = "application/json"
wrk.headers["x-client-id"] = "bench-flood"
local counter = 0
request = function()
  counter = counter + 1
  local body = string.gsub('$body', "{n}", tostring(math.random(1, 2^30)) .. "-" .. counter)
  return wrk.format(nil, "$path", nil, body)
end
LUA
  echo "$work/$(basename "$path").lua"
}

start_server() {
  rm -rf "$work/data" "$work/stdout"
  "$SERVER" --listen 127.0.0.1:0 --data "$work/data" --password-hash-cost interactive "$@" \
    >"$work/stdout" 2>"$work/server.log" &
  server_pid=$!
  for _ in $(seq 100); do grep -q "listening on" "$work/stdout" 2>/dev/null && break; sleep 0.1; done
  origin="$(sed -n 's/^tuvo-server listening on //p' "$work/stdout")"
  [ -n "$origin" ] || { echo "bench/service-auth-flood: the server did not start" >&2; cat "$work/server.log" >&2; exit 1; }
}

register() {
  curl -s -o /dev/null -D - -H 'content-type: application/json' -H 'x-client-id: bench' \
    -d "{\"email\":\"$1\",\"password\":\"bench password\"}" "$origin/api/auth/register" |
    sed -n 's/^[Ss]et-[Cc]ookie: \(tuvo_session=[^;]*\).*/\1/p'
}

# wrk's summary line "Non-2xx or 3xx responses: N", or 0.
refused() { awk '/Non-2xx or 3xx responses:/ {n = $5} END {print n + 0}' "$1"; }
total() { awk '/requests in/ {print $1}' "$1"; }

run() {
  local label="$1"
  shift
  start_server "$@"
  local cookie
  cookie="$(register reader@example.com)"
  [ -n "$cookie" ] || { echo "bench/service-auth-flood: could not sign in" >&2; exit 1; }
  register owner@example.com >/dev/null
  wrk -t1 -c4 -d2s -H "Cookie: $cookie" "$origin/api/auth/me" >/dev/null  # warm-up
  wrk -t1 -c4 -d5s --latency -H "Cookie: $cookie" "$origin/api/auth/me" >"$work/quiet.out"

  local reset forgot login
  reset="$(flood_script /api/auth/reset-password '{"token":"made-up-{n}","newPassword":"bench password"}')"
  forgot="$(flood_script /api/auth/forgot-password '{"email":"owner@example.com"}')"
  login="$(flood_script /api/auth/login '{"email":"owner@example.com","password":"guess {n}"}')"
  local flood_seconds=$((SECONDS_TO_RUN + 2))
  wrk -t1 -c16 -d"${flood_seconds}s" -s "$reset" "$origin" >"$work/reset.out" &
  local f1=$!
  wrk -t1 -c16 -d"${flood_seconds}s" -s "$forgot" "$origin" >"$work/forgot.out" &
  local f2=$!
  wrk -t1 -c16 -d"${flood_seconds}s" -s "$login" "$origin" >"$work/login.out" &
  local f3=$!
  sleep 1
  wrk -t1 -c4 -d"${SECONDS_TO_RUN}s" --latency -H "Cookie: $cookie" "$origin/api/auth/me" >"$work/reads.out"
  wait "$f1" "$f2" "$f3"
  local mails
  mails="$(grep -l '/reset-password?token=' "$work/data/mail/"* 2>/dev/null | wc -l)"
  stop_server

  echo "$label"
  echo "  reads without the flood: p50 $(awk '$1 == "50%" {print $2}' "$work/quiet.out"), p99 $(awk '$1 == "99%" {print $2}' "$work/quiet.out")"
  echo "  reads (GET /api/auth/me, 4 connections): $(awk '/^Requests\/sec:/ {print $2}' "$work/reads.out") req/s," \
    "p50 $(awk '$1 == "50%" {print $2}' "$work/reads.out"), p99 $(awk '$1 == "99%" {print $2}' "$work/reads.out")," \
    "non-2xx $(refused "$work/reads.out")"
  for name in reset forgot login; do
    echo "  flood $name: $(total "$work/$name.out") requests, $(refused "$work/$name.out") refused (429/503/400/401)"
  done
  echo "  reset mails sent to the flooded address: $mails"
}

mkdir -p bench/results
{
  echo "Reads while one client floods reset, forgot-password and sign-in (48 connections), Argon2id interactive, ${SECONDS_TO_RUN}s, $(nproc) cores"
  run "default limits:"
  run "sign-in and account request limits lifted (only the hashing bound):" \
    --login-limit 1000000 --login-client-limit 1000000 --login-address-limit 1000000 \
    --account-request-limit 1000000 --account-address-limit 1000000
} | tee bench/results/service-auth-flood.txt
