#!/usr/bin/env bash
# Data layer figures, measured in Chromium against the local reference service with the built
# interface: how fast 1,000 queued changes drain (changes/s), and how long restoring a 5 MB
# offline snapshot takes.
set -euo pipefail
cd "$(dirname "$0")/../.."
export TUVO_BUILD_DIR="${TUVO_BUILD_DIR:-$PWD/build}"
if [ ! -x "$TUVO_BUILD_DIR/bin/tuvo-server" ] || [ ! -f "${TUVO_CLIENT_DIST:-client/dist}/index.html" ]; then
  echo "client-data: build the service and the interface first (make build)" >&2
  exit 1
fi
exec xvfb-run -a node bench/client-data/data-bench.mjs "$@"
