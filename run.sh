#!/usr/bin/env bash
# Sets up and runs the game: installs missing packages, builds the release preset and starts dorvane,
# in a window when a display exists and headless otherwise. Extra arguments go to dorvane.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ "$#" -eq 0 ]; then
  exec build/release/app/dorvane
fi
if [ "$#" -eq 0 ]; then
  exec build/release/app/dorvane --headless --autoplay
fi
exec build/release/app/dorvane "$@"
