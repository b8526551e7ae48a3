#!/usr/bin/env bash
# Import figures: 10,000 tasks from a Todoist backup, a TickTick backup, Microsoft To Do lists
# and a workspace export (replace), each into the local reference service; target under 5 s.
set -euo pipefail
cd "$(dirname "$0")/../.."
export TUVO_BUILD_DIR="${TUVO_BUILD_DIR:-$PWD/build}"
if [ ! -x "$TUVO_BUILD_DIR/bin/tuvo-server" ]; then
  echo "import: build the service first (make build)" >&2
  exit 1
fi
exec node bench/import/import-bench.mjs "$@"
