#!/usr/bin/env bash
# Data layer figures against the local reference service with the built interface: how fast
# 1,000 queued changes drain (changes/s) and how long restoring a 5 MB offline snapshot takes, in
# Chromium; then the drain again in the real desktop host, through its bridge and transport,
# with the host and the service pinned to two cores (TUVO_BENCH_CPUS, default 0,1), as users'
# laptops and CI have few.
set -euo pipefail
cd "$(dirname "$0")/../.."
export TUVO_BUILD_DIR="${TUVO_BUILD_DIR:-$PWD/build}"
if [ ! -x "$TUVO_BUILD_DIR/bin/tuvo-server" ] || [ ! -f "${TUVO_CLIENT_DIST:-client/dist}/index.html" ]; then
  echo "client-data: build the service and the interface first (make build)" >&2
  exit 1
fi
xvfb-run -a node bench/client-data/data-bench.mjs "$@"
if [ -x "$TUVO_BUILD_DIR/bin/tuvo-automation" ] && [ -x /usr/bin/WebKitWebDriver ]; then
  taskset -c "${TUVO_BENCH_CPUS:-0,1}" xvfb-run -a -s "-screen 0 1920x1200x24" \
    node bench/client-data/host-drain.mjs
else
  echo "client-data: no desktop host build; the drain in the host is not measured"
fi
