#!/usr/bin/env bash
# The request fuzzer (service/fuzz) for a longer budget than `make test` gives it: 120 seconds
# (BENCH_FUZZ_SECONDS). Prints the inputs tried and the crashes found (goal: 0).
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/fuzz "${BENCH_FUZZ_SECONDS:-120}"
