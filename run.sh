#!/usr/bin/env bash
# Sets up and runs the game: installs missing packages, builds the release preset and starts dorvane,
# in a window when a display exists and headless otherwise. Extra arguments go to dorvane.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps
cmake --preset release >/dev/null
# Quiet when everything is up to date: the build's lines show only when something is built (a failed
# build still stops here, through pipefail).
cmake --build --preset release -j "$(nproc)" 2>&1 |
  { grep -v -e "Re-checking globbed directories" -e "^ninja: no work to do" || true; }
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ "$#" -eq 0 ]; then
  exec build/release/app/dorvane
fi
if [ "$#" -eq 0 ]; then
  exec build/release/app/dorvane --headless --autoplay
fi
exec build/release/app/dorvane "$@"
