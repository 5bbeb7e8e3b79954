#!/usr/bin/env bash
# Builds every fuzz target (the targets named *_fuzz of fuzz/<area>.cmake) with clang
# and libFuzzer in build-fuzz, then runs each for the given number of seconds.
# Usage: scripts/run-fuzz.sh SECONDS
# A target's seed corpus is made by fuzz/<area>_seeds.sh FOLDER when that exists
# (<area> is the target's name without "_fuzz"). Exits non-zero when any target finds
# a crash, a leak, a sanitizer report or an input that runs longer than 10 seconds;
# the input that did it is left in build-fuzz/artifacts.
set -euo pipefail
seconds=${1:?usage: run-fuzz.sh SECONDS}
top=$(cd "$(dirname "$0")/.." && pwd)
build=$top/build-fuzz

mkdir -p "$build"
CC=clang CXX=clang++ cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZELBAR_FUZZ=ON -DZELBAR_BENCH=OFF >"$build/configure.log" 2>&1 || {
  cat "$build/configure.log"
  exit 1
}
mapfile -t targets < <(cmake --build "$build" --target help | grep -o '[A-Za-z0-9_]*_fuzz$' | sort -u)
if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz targets"
  exit 0
fi
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
mkdir -p "$build/artifacts"
status=0
for target in "${targets[@]}"; do
  area=${target%_fuzz}
  corpus=$build/corpus/$target
  mkdir -p "$corpus"
  if [ -x "$top/fuzz/${area}_seeds.sh" ]; then
    "$top/fuzz/${area}_seeds.sh" "$corpus"
  fi
  echo "== $target for $seconds s"
  if ! "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$build/artifacts/$target-" -print_final_stats=1 "$corpus" \
      >"$build/$target.log" 2>&1; then
    tail -n 60 "$build/$target.log"
    echo "== $target FAILED (log: $build/$target.log)"
    status=1
  else
    grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$build/$target.log" || true
    echo "== $target passed"
  fi
done
exit $status
