#!/usr/bin/env bash
# Sets up and runs every test: installs missing packages, builds the debug preset (AddressSanitizer and
# UBSan) and runs ctest.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps
cmake --preset debug >/dev/null
cmake --build --preset debug -j "$(nproc)"
ctest --preset debug -j "$(nproc)" "$@"
