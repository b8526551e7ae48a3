#!/usr/bin/env bash
# Notes figures, measured in Chromium against the local reference service with the built
# interface: a vault of 2,000 notes opening to its first note (warm: from the offline snapshot,
# and inside the running interface), and the cost of each keystroke in a 50,000-character note.
set -euo pipefail
cd "$(dirname "$0")/../.."
export TUVO_BUILD_DIR="${TUVO_BUILD_DIR:-$PWD/build}"
if [ ! -x "$TUVO_BUILD_DIR/bin/tuvo-server" ] || [ ! -f "${TUVO_CLIENT_DIST:-client/dist}/index.html" ]; then
  echo "notes: build the service and the interface first (make build)" >&2
  exit 1
fi
exec node bench/notes/notes-bench.mjs "$@"
