#!/usr/bin/env bash
# Installs what is needed, builds and starts Quenwick on the desktop.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/build-path.sh
check_build_paths run-quenwick.sh
./scripts/setup.sh
cmake_configure -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
# Only the program, not the tests.
cmake --build build -j "$(nproc)" --target quenwick
exec ./build/bin/quenwick
