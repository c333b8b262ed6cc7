#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test: the normal build, the
# same tests built with AddressSanitizer and UndefinedBehaviorSanitizer, and a short run of
# each fuzz target. Fails when any of them fails.
#   FUZZ_SECONDS=0 skips the fuzz runs; SANITIZE=0 skips the sanitizer build.
set -euo pipefail
. "$(dirname "$0")/build-path.sh"
. "$(dirname "$0")/temp-folder.sh"
use_private_tmpdir test.sh
cd "$(dirname "$0")/.."
root=$(pwd)
build_dirs=(BUILD_DIR)
[ "${SANITIZE:-1}" = 0 ] || build_dirs+=(ASAN_BUILD_DIR)
[ "${FUZZ_SECONDS:-20}" = 0 ] || build_dirs+=(FUZZ_BUILD_DIR)
check_build_paths test.sh "${build_dirs[@]}"
[ "${SANITIZE:-1}" != 0 ] || echo "== left out: the sanitizer build and its tests (SANITIZE=0)"
[ "${FUZZ_SECONDS:-20}" != 0 ] || echo "== left out: the fuzz runs (FUZZ_SECONDS=0)"
./scripts/setup.sh
build=${BUILD_DIR:-build}
cmake_configure -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "$(nproc)"

if [ "${SANITIZE:-1}" != 0 ]; then
  asan=${ASAN_BUILD_DIR:-build-asan}
  cmake_configure -S . -B "$asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOOLS_SANITIZE=ON >/dev/null
  cmake --build "$asan" -j "$(nproc)"
  (
    cd "$asan"
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    # A path in a sanitizer option goes in quotes; the checkout's path holds no " (see above).
    export LSAN_OPTIONS=suppressions=\"$root/scripts/lsan.supp\":print_suppressions=0
    echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
    ctest --no-tests=error --output-on-failure -j "$(nproc)" --timeout 900
  )
fi

if [ "${FUZZ_SECONDS:-20}" != 0 ]; then
  echo "== fuzz targets, ${FUZZ_SECONDS:-20} s each"
  ./scripts/fuzz.sh "${FUZZ_SECONDS:-20}"
fi

cd "$build"
echo "== tests"
# A build that made no test fails here, not passes as an empty suite.
ctest --no-tests=error --output-on-failure -j "$(nproc)" --timeout 900
