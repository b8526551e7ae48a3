#!/usr/bin/env bash
# List view figures in Chromium against the local reference service with the built interface, on
# a list of 10,000 tasks: time from navigation to the first rows drawn (targets: 200 ms), the
# cost of completing one task with the list open (one row redrawn, within one frame), and the
# JavaScript heap. TUVO_BENCH_WEB may name another interface build (default client/dist).
set -euo pipefail
cd "$(dirname "$0")/../.."
export TUVO_BUILD_DIR="${TUVO_BUILD_DIR:-$PWD/build}"
web="${TUVO_BENCH_WEB:-$PWD/client/dist}"
if [ ! -x "$TUVO_BUILD_DIR/bin/tuvo-server" ] || [ ! -f "$web/index.html" ]; then
  echo "client-list: build the service and the interface first (make build)" >&2
  exit 1
fi
mkdir -p bench/results
exec xvfb-run -a node bench/client-list/list-bench.mjs --web "$web" "$@"
