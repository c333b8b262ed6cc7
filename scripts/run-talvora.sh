#!/usr/bin/env bash
# Installs what is needed, builds and starts Talvora on the desktop.
set -euo pipefail
. "$(dirname "$0")/build-path.sh"
. "$(dirname "$0")/temp-folder.sh"
use_private_tmpdir run-talvora.sh
cd "$(dirname "$0")/.."
check_build_paths run-talvora.sh
./scripts/setup.sh
cmake_configure -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
# Only the program (with the airbase data it needs), not the tests.
cmake --build build -j "$(nproc)" --target talvora
exec ./build/bin/talvora
