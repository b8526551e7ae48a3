#!/usr/bin/env bash
# Live updates: the time from a write in one browser to the other browser's refetch start, over
# 200 writes, against the local reference service with the built interface, the service and the
# browsers pinned to two cores (TUVO_BENCH_CPUS, default 0,1).
set -euo pipefail
cd "$(dirname "$0")/../.."
export TUVO_BUILD_DIR="${TUVO_BUILD_DIR:-$PWD/build}"
if [ ! -x "$TUVO_BUILD_DIR/bin/tuvo-server" ] || [ ! -f client/dist/index.html ]; then
  echo "live: build the service and the interface first (make build)" >&2
  exit 1
fi
taskset -c "${TUVO_BENCH_CPUS:-0,1}" xvfb-run -a node bench/live/live-bench.mjs "$@"
