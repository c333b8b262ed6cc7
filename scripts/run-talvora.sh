#!/usr/bin/env bash
# Installs what is needed, builds and starts Talvora on the desktop.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/build-path.sh
check_build_paths run-talvora.sh
./scripts/setup.sh
cmake_configure -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
# Only the program (with the airbase data it needs), not the tests.
cmake --build build -j "$(nproc)" --target talvora
exec ./build/bin/talvora
