#!/usr/bin/env bash
# Task logic benchmarks: sortTaskTree over 10,000 tasks in every sort mode (target < 30 ms each)
# and parseQuickAdd per keystroke on a 200-character line (target < 1 ms). Prints the figures.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
out="$root/bench/results"
mkdir -p "$out"
cd "$root/client"
npx vitest bench --run --config "$here/vitest.config.mjs" \
  --outputJson "$out/client-tasks.json" >"$out/client-tasks.log" 2>&1 || {
  cat "$out/client-tasks.log"
  exit 1
}
node "$here/report.mjs" "$out/client-tasks.json"
