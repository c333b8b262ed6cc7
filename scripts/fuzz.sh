#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (in build-fuzz) and runs each for a bounded time,
# all at once, from the seed corpora. Fails when any target finds a crash, a leak, a
# sanitizer report or a slow input; the input is kept as build-fuzz/artifacts/<target>-*.
#   scripts/fuzz.sh [seconds per target] [largest seed in bytes]
# FUZZ_FLAGS adds libFuzzer options to every run (e.g. -use_value_profile=1).
set -euo pipefail
. "$(dirname "$0")/build-path.sh"
. "$(dirname "$0")/temp-folder.sh"
use_private_tmpdir fuzz.sh
cd "$(dirname "$0")/.."
check_build_paths fuzz.sh FUZZ_BUILD_DIR
seconds=${1:-20}
max_seed=${2:-700000}
build=${FUZZ_BUILD_DIR:-build-fuzz}
targets=(scan airbase lines nvg verinfo ini)

CC=clang CXX=clang++ cmake_configure -S . -B "$build" -DTOOLS_FUZZ=ON -DTOOLS_BUILD_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target fuzz_all -j "$(nproc)"
python3 fuzz/make_seeds.py "$build/seeds" --max-seed "$max_seed"
mkdir -p "$build/artifacts" "$build/logs"

pids=()
for t in "${targets[@]}"; do
  mkdir -p "$build/corpus/$t"
  # A scan of a large mission under the sanitizers takes a few seconds; anything past the
  # timeout is a hang. New inputs go to corpus/<t>, kept between runs.
  "$build/bin/fuzz_$t" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 \
    -malloc_limit_mb=2048 -print_final_stats=1 -dict="fuzz/dicts/$t.dict" ${FUZZ_FLAGS:-} \
    -artifact_prefix="$build/artifacts/$t-" "$build/corpus/$t" "$build/seeds/$t" \
    >"$build/logs/$t.log" 2>&1 &
  pids+=($!)
done
passed=0 failed=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then
    passed=$((passed + 1))
    echo "fuzz_$t: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$build/logs/$t.log" | grep -o '[0-9]*$') runs, no finding"
  else
    failed=$((failed + 1))
    echo "fuzz_$t: FAILED (log below)"
    grep -v -e '^#[0-9]' -e '^INFO' "$build/logs/$t.log" | tail -60
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
