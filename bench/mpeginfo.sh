#!/usr/bin/env bash
# Builds and runs the MPEG file information benchmark.
# Usage: bench/mpeginfo.sh [BUILD_DIR] [benchmark arguments...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
shift || true
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELBAR_BENCH=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target mpeginfo_bench
exec "$build/bin/mpeginfo_bench" "$@"
