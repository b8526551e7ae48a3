#!/usr/bin/env bash
# Load with faults: the release tuvo-server under `ulimit -n 256` with 300 event streams (from ten
# loopback addresses, reconnecting whenever closed or refused), 8 connections writing preferences
# without pause and a health probe on a fresh connection every 100 ms, for 60 seconds
# (BENCH_SECONDS). Prints health latency (goal: p99 under 50 ms, no failures), write throughput,
# what happened to the streams, the server's memory early and late, and the size of its log.
set -euo pipefail
cd "$(dirname "$0")/../.."
SERVER="${TUVO_BUILD_DIR:-build}/bin/tuvo-server"
SECONDS_TO_RUN="${BENCH_SECONDS:-60}"
[ -x "$SERVER" ] || { echo "bench/service-faults: build first ($SERVER missing)" >&2; exit 1; }

work="$(mktemp -d)"
server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then kill -TERM "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# Access log off: the log then holds only what the service reports about itself (limits reached,
# descriptors running out), which must stay a handful of lines however long the fault lasts.
(ulimit -n 256 && exec "$SERVER" --listen 127.0.0.1:0 --data "$work/data" --password-hash-cost min \
  --access-log off --account-request-limit 1000 >"$work/stdout" 2>"$work/server.log") &
server_pid=$!
for _ in $(seq 100); do grep -q "listening on" "$work/stdout" 2>/dev/null && break; sleep 0.1; done
origin="$(sed -n 's/^tuvo-server listening on //p' "$work/stdout")"
[ -n "$origin" ] || { echo "bench/service-faults: the server did not start" >&2; cat "$work/server.log" >&2; exit 1; }

result="$(node bench/service-faults/faults-bench.mjs "$origin" "$server_pid" "$SECONDS_TO_RUN")"
log_lines="$(wc -l <"$work/server.log")"
log_bytes="$(wc -c <"$work/server.log")"
echo "$result" | node -e '
  const r = JSON.parse(require("fs").readFileSync(0, "utf8"));
  const f = (x) => (x == null ? "-" : x.toFixed(1));
  console.log(`load with faults, ${r.seconds} s, ulimit -n 256: 300 event streams, 8 writers, health every 100 ms`);
  console.log(`  health: ${r.health.probes} probes, ${r.health.failed} failed, p50 ${f(r.health.p50)} ms, p99 ${f(r.health.p99)} ms, max ${f(r.health.max)} ms`);
  console.log(`  writes: ${r.writes.ok} acknowledged (${f(r.writes.perSecond)}/s, p99 ${f(r.writes.p99)} ms), ${r.writes.failed} failed`);
  console.log(`  streams: ${r.streams.streamOpens} opened, ${r.streams.peakOpen} open at most, ${r.streams.streamRefused} refused (503 or closed at accept), ${r.streams.streamClosed} closed by the server`);
  console.log(`  memory: ${f(r.memoryMb.firstSixth)} MB in the first sixth, ${f(r.memoryMb.lastSixth)} MB in the last, peak ${f(r.memoryMb.peak)} MB`);
'
echo "  log: $log_lines lines, $log_bytes bytes"
sed 's/^/    /' "$work/server.log" | head -10
