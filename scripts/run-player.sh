#!/usr/bin/env bash
# Sets up and builds Zelbar when needed, then starts the player with any arguments.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh" "$top/build"
exec "$top/build/bin/Zelbar" "$@"
