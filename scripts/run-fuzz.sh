#!/usr/bin/env bash
# Builds every fuzz target (the targets named *_fuzz of fuzz/<area>.cmake) with clang
# and libFuzzer in build-fuzz, then runs each for the given number of seconds, as
# many at a time as there are processors.
# Usage: scripts/run-fuzz.sh SECONDS
# A target's seed corpus is made by fuzz/<area>_seeds.sh FOLDER when that exists
# (<area> is the target's name without "_fuzz"). Exits non-zero when any target finds
# a crash, a leak, a sanitizer report or an input that runs longer than 10 seconds;
# the input that did it is left in build-fuzz/artifacts.
set -euo pipefail
seconds=${1:?usage: run-fuzz.sh SECONDS}
top=$(cd "$(dirname "$0")/.." && pwd)
build=$top/build-fuzz

generator=()
if [ ! -f "$build/CMakeCache.txt" ] && [ -z "${CMAKE_GENERATOR:-}" ] && command -v ninja >/dev/null; then
  generator=(-G Ninja) # builds the targets side by side, not one after another
fi
mkdir -p "$build"
CC=clang CXX=clang++ cmake -S "$top" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZELBAR_FUZZ=ON -DZELBAR_BENCH=OFF >"$build/configure.log" 2>&1 || {
  cat "$build/configure.log"
  exit 1
}
# The build's list of targets: "... NAME" from make, "NAME: phony" from Ninja.
mapfile -t targets < <(cmake --build "$build" --target help | sed -E 's/^\.\.\. //; s/:.*$//' |
  grep -E '^[A-Za-z0-9_]+_fuzz$' | sort -u)
if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz targets"
  exit 0
fi
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
mkdir -p "$build/artifacts"

# One target: its seeds, then its run. Prints its report in one piece when it is done
# and leaves its result in $build/<target>.result ("passed" or "FAILED").
fuzz_one() {
  local target=$1 area=${1%_fuzz} corpus=$build/corpus/$1 report
  mkdir -p "$corpus"
  if [ -x "$top/fuzz/${area}_seeds.sh" ] && ! "$top/fuzz/${area}_seeds.sh" "$corpus" >"$build/$target.log" 2>&1; then
    printf '== %s: its seeds could not be made\n%s\n== %s FAILED\n' "$target" "$(tail -n 20 "$build/$target.log")" "$target"
    echo FAILED >"$build/$target.result"
    return
  fi
  if "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$build/artifacts/$target-" -print_final_stats=1 "$corpus" \
      >"$build/$target.log" 2>&1; then
    report=$(grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$build/$target.log" || true)
    printf '== %s for %s s\n%s\n== %s passed\n' "$target" "$seconds" "$report" "$target"
    echo passed >"$build/$target.result"
  else
    report=$(tail -n 60 "$build/$target.log")
    printf '== %s for %s s\n%s\n== %s FAILED (log: %s)\n' "$target" "$seconds" "$report" "$target" \
      "$build/$target.log"
    echo FAILED >"$build/$target.result"
  fi
}

# Each target runs on a processor of its own, as many at a time as there are
# processors (ZELBAR_FUZZ_JOBS to choose), each for the whole time given.
jobs=${ZELBAR_FUZZ_JOBS:-$(nproc)}
running=0
for target in "${targets[@]}"; do
  rm -f "$build/$target.result"
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  fuzz_one "$target" &
  running=$((running + 1))
done
wait

status=0
for target in "${targets[@]}"; do
  if [ "$(cat "$build/$target.result" 2>/dev/null)" != passed ]; then
    echo "== $target did not pass"
    status=1
  fi
done
exit $status
