#!/usr/bin/env bash
# Transport figures: the api_request client against plain libcurl on loopback
# (on the caller's event loop, as the desktop host runs it, and on a thread of
# its own), and 1,000 requests in flight at once.
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR="${TUVO_BUILD_DIR:-$PWD/build}"
BIN="$BUILD_DIR/bin/tuvo_transport_bench"
if [ ! -x "$BIN" ]; then
  echo "no $BIN (build with TUVO_BUILD_BENCH=ON)"
  exit 0
fi
# 1,000 connections on each side of the loopback need file descriptors.
ulimit -n "$(ulimit -Hn)" 2>/dev/null || true
# Pinned to two cores (TUVO_BENCH_CPUS, default 0,1), as CI and users' laptops have few.
taskset -c "${TUVO_BENCH_CPUS:-0,1}" "$BIN" "${TRANSPORT_BENCH_REQUESTS:-4500}" \
  "${TRANSPORT_BENCH_IN_FLIGHT:-1000}"
