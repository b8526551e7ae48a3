#!/usr/bin/env bash
# Host figures: asset lookup + decompression; start-up of the real host launched on its own (to a
# drawn window, and to the rows of a 10,000-task list restored from the offline snapshot); its
# memory with a 1,000-task list open and over a journey through every screen. The host figures
# are measured with the programs pinned to two cores (TUVO_BENCH_CPUS, default 0,1), as CI and
# users' laptops have few.
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR="${TUVO_BUILD_DIR:-$PWD/build}"
CPUS="${TUVO_BENCH_CPUS:-0,1}"

echo "-- asset table: lookup and decompression (Google Benchmark)"
"$BUILD_DIR/bin/tuvo_host_bench" --benchmark_min_time=0.2 --benchmark_counters_tabular=true

if [ ! -x "$BUILD_DIR/bin/tuvo-automation" ] || [ ! -x /usr/bin/WebKitWebDriver ]; then
  echo "no $BUILD_DIR/bin/tuvo-automation (build with TUVO_BUILD_GUI=ON)"
  exit 0
fi
run() {
  if [ -n "${DISPLAY:-}" ]; then
    TUVO_BUILD_DIR="$BUILD_DIR" taskset -c "$CPUS" node "$@"
  else
    TUVO_BUILD_DIR="$BUILD_DIR" taskset -c "$CPUS" xvfb-run -a -s "-screen 0 1920x1200x24" node "$@"
  fi
}
echo
echo "-- start-up, launched on its own (cores $CPUS)"
run bench/host/startup.mjs
echo
echo "-- start-up through WebDriver (the journeys' way; includes the driver's session set-up)"
run bench/host/first-paint.mjs
echo
echo "-- memory (cores $CPUS)"
run bench/host/memory.mjs
