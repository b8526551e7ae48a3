#!/usr/bin/env bash
# Calendar figures: expanding a year of a daily recurring feed event with exceptions in the
# service (Google Benchmark; goal under 10 ms), and drawing the week grid with 500 feed events
# and 200 scheduled tasks in Chromium against the local service (goal under 100 ms).
# Environment: TUVO_BUILD_DIR (default <repo>/build); TUVO_BENCH_WEB another interface build.
set -euo pipefail
cd "$(dirname "$0")/../.."
export TUVO_BUILD_DIR="${TUVO_BUILD_DIR:-$PWD/build}"
web="${TUVO_BENCH_WEB:-$PWD/client/dist}"
mkdir -p bench/results
bench="$TUVO_BUILD_DIR/bin/tuvo_calendar_bench"
[ -x "$bench" ] || bench="$TUVO_BUILD_DIR/bench/calendar/tuvo_calendar_bench"
if [ -x "$bench" ]; then
  echo "feed expansion ($(nproc) cores, load $(cut -d' ' -f1 /proc/loadavg)):"
  "$bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true | tee bench/results/calendar-expand.txt
else
  echo "calendar: $bench not built (make bench builds it)" >&2
fi
if [ ! -x "$TUVO_BUILD_DIR/bin/tuvo-server" ] || [ ! -f "$web/index.html" ]; then
  echo "calendar: build the service and the interface first (make build)" >&2
  exit 1
fi
xvfb-run -a node bench/calendar/week-bench.mjs --web "$web"
