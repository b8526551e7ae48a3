#!/usr/bin/env bash
# Search under load: an account with 10,000 tasks and 2,000 notes (and a second account with the
# same load and the same words beside it), on SQLite and on PostgreSQL.
#
# Seeds both accounts into a SQLite file (seed.sql; the database's triggers index every row as it
# is written), copies the file into a throwaway PostgreSQL cluster with `tuvo-server migrate-to`
# (whose triggers index the copy), then types a series of queries letter by letter against each
# database (search-bench.mjs): every prefix as GET /api/search/suggest and GET /api/search/results
# over one keep-alive connection, each request a new address so that no answer comes from the
# service's cache of recent answers. Prints p50, p95 and p99 per endpoint and per prefix length.
#
# Then, in Chromium signed in to the seeded account (palette-bench.mjs): the command palette's
# time from a typed prefix's answer arriving to its rows drawn, in frames.
#
# Environment: TUVO_BUILD_DIR (default <repo>/build), BENCH_REPEATS (each prefix, default 5).
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR="${TUVO_BUILD_DIR:-$PWD/build}"
SERVER="$BUILD_DIR/bin/tuvo-server"
[ -x "$SERVER" ] || { echo "bench/search: $SERVER not built" >&2; exit 1; }
WEB="${TUVO_BENCH_WEB:-$PWD/client/dist}"
[ -f "$WEB/index.html" ] || { echo "bench/search: build the interface first (make build)" >&2; exit 1; }
command -v sqlite3 >/dev/null || { echo "bench/search: sqlite3 is not installed" >&2; exit 1; }

work="$(mktemp -d)"
pids=()
stop_servers() {
  for pid in "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
  pids=()
}
cleanup() {
  stop_servers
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
  [ -n "$origin" ] || { echo "bench/search: $name did not start" >&2; cat "$work/$name.log" >&2; exit 1; }
}

# Registers an account; prints "cookie user-id inbox-id".
register() {
  local email="$1" cookie user inbox
  cookie="$(curl -s -o /dev/null -D - -H 'content-type: application/json' -H 'x-client-id: bench' \
    -d "{\"email\":\"$email\",\"password\":\"bench password\"}" "$origin/api/auth/register" |
    sed -n 's/^[Ss]et-[Cc]ookie: \(tuvo_session=[^;]*\).*/\1/p')"
  [ -n "$cookie" ] || { echo "bench/search: could not sign up $email" >&2; exit 1; }
  user="$(curl -s -H "Cookie: $cookie" "$origin/api/auth/me" | sed -n 's/.*"id":"\([^"]*\)".*/\1/p')"
  inbox="$(curl -s -H "Cookie: $cookie" "$origin/api/lists/tree" |
    node -e 'let t = ""; process.stdin.on("data", (d) => (t += d)).on("end", () => console.log(JSON.parse(t)[0].id))')"
  echo "$cookie $user $inbox"
}

seed() {
  local user="$1" inbox="$2" tag="$3"
  { echo "CREATE TEMP TABLE params AS SELECT '$user' AS owner, '$inbox' AS inbox, '$tag' AS tag;"
    cat bench/search/seed.sql; } | sqlite3 -bail "$work/tuvo.db"
}

# --- The data set, on SQLite, then copied into PostgreSQL -------------------------------------
start_server sqlite --database "$work/tuvo.db" --web "$WEB"
read -r cookie user inbox <<<"$(register bench@example.com)"
read -r _ other other_inbox <<<"$(register other@example.com)"
started=$(date +%s%N)
seed "$user" "$inbox" bench
seed "$other" "$other_inbox" other
seeded_ms=$((($(date +%s%N) - started) / 1000000))
echo "seeded 2 × (10,000 tasks, 2,000 notes, 20 lists) into SQLite in $seeded_ms ms, indexed by its triggers"
sqlite3 "$work/tuvo.db" "SELECT 'search documents: ' || COUNT(*) FROM search_documents"

node bench/search/search-bench.mjs "$origin" "$cookie" SQLite
node bench/search/palette-bench.mjs "$origin" "$cookie" SQLite
stop_servers

scripts/test-postgres start "$work/pg" >/dev/null
pg_url="$(cat "$work/pg/url")"
started=$(date +%s%N)
"$SERVER" migrate-to "$pg_url" --database "$work/tuvo.db" >"$work/migrate.log"
echo "copied into PostgreSQL in $((($(date +%s%N) - started) / 1000000)) ms (the index made by its triggers)"
start_server postgres --database "$pg_url" --web "$WEB"
node bench/search/search-bench.mjs "$origin" "$cookie" PostgreSQL
node bench/search/palette-bench.mjs "$origin" "$cookie" PostgreSQL
stop_servers
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
