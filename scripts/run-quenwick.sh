#!/usr/bin/env bash
# Installs what is needed, builds and starts Quenwick on the desktop.
set -euo pipefail
. "$(dirname "$0")/build-path.sh"
. "$(dirname "$0")/temp-folder.sh"
use_private_tmpdir run-quenwick.sh
cd "$(dirname "$0")/.."
check_build_paths run-quenwick.sh
./scripts/setup.sh
cmake_configure -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
# Only the program, not the tests.
cmake --build build -j "$(nproc)" --target quenwick
exec ./build/bin/quenwick
