#!/usr/bin/env bash
# Sets up and builds Zelbar when needed, then runs the whole test suite.
# Usage: scripts/run-tests.sh [BUILD_DIR] [extra cmake arguments...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
shift || true
"$top/scripts/setup.sh" "$build" "$@"
# Window tests run offscreen; the few that need a real window system get the Xvfb
# display that this run provides. The display is not reset when its last client
# leaves (-noreset): a test program connecting during such a reset would be refused.
# The tests wait far more than they compute (one test a processor keeps the
# processors busy a third of the time), so twice as many run as there are
# processors; those that need a processor to themselves run alone (RUN_SERIAL).
cd "$build"
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ctest --output-on-failure -j "$(( 2 * $(nproc) ))"
