#!/usr/bin/env bash
# Host figures: asset lookup + decompression, and start-up to first frame.
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR="${TUVO_BUILD_DIR:-$PWD/build}"

echo "-- asset table: lookup and decompression (Google Benchmark)"
"$BUILD_DIR/bin/tuvo_host_bench" --benchmark_min_time=0.2 --benchmark_counters_tabular=true

echo
echo "-- start-up to first frame"
if [ ! -x "$BUILD_DIR/bin/tuvo-automation" ]; then
  echo "no $BUILD_DIR/bin/tuvo-automation (build with TUVO_BUILD_GUI=ON)"
  exit 0
fi
if [ -n "${DISPLAY:-}" ]; then
  TUVO_BUILD_DIR="$BUILD_DIR" node bench/host/first-paint.mjs
else
  TUVO_BUILD_DIR="$BUILD_DIR" xvfb-run -a -s "-screen 0 1920x1200x24" node bench/host/first-paint.mjs
fi
