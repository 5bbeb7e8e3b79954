#!/usr/bin/env bash
# Installs what Zelbar needs on Debian 12 (only what is missing), then configures and
# builds it. Usage: scripts/setup.sh [BUILD_DIR] [extra cmake arguments...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
shift || true

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libfontconfig-dev libgl-dev libx11-dev libxext-dev libxcb1-dev libxcb-shape0-dev
  libmpg123-dev mpg123 libpulse-dev
  libcurl4-openssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  lame sox twolame xvfb xauth fonts-liberation fonts-dejavu-core dbus-daemon
  pulseaudio pulseaudio-utils
  openbox xdotool x11-utils
  xdg-utils shared-mime-info libglib2.0-bin
  mediainfo
  clang libclang-rt-14-dev lld
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" = 0 ] || sudo=sudo
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# A new build folder uses Ninja, which keeps every processor busy across the many
# small test programs; a folder set up before keeps the generator it has.
generator=()
if [ ! -f "$build/CMakeCache.txt" ] && [ -z "${CMAKE_GENERATOR:-}" ] && command -v ninja >/dev/null; then
  generator=(-G Ninja)
fi
jobs=$(nproc)
cmake -S "$top" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build" -j "$jobs"
