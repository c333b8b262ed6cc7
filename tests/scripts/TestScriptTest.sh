#!/usr/bin/env bash
# The test command fails when a build folder it runs the tests of holds no test: a build that
# made none must not pass as a suite that passed.
#   TestScriptTest.sh SOURCE_DIR
set -euo pipefail
src=$1
. "$src/tests/scripts/TestFolder.sh"

# A checkout of the scripts whose set-up and cmake do nothing; ctest is the real one.
checkout=$tmp/checkout
mkdir -p "$checkout/scripts" "$tmp/bin"
cp "$src"/scripts/*.sh "$checkout/scripts/"
printf '#!/bin/sh\nexit 0\n' >"$checkout/scripts/setup.sh"
printf '#!/bin/sh\nexit 0\n' >"$tmp/bin/cmake"
chmod +x "$tmp/bin/cmake"

# SANITIZE, the build folders that hold a test, then whether test.sh passes and the last
# stage it reached ("== tests" is the normal build's).
cases=(
  0 'build' passes '== tests'
  0 '' fails '== tests'
  1 'build build-asan' passes '== tests'
  1 'build' fails '== tests under AddressSanitizer and UndefinedBehaviorSanitizer'
)
for ((i = 0; i < ${#cases[@]}; i += 4)); do
  sanitize=${cases[i]} with=${cases[i + 1]} want=${cases[i + 2]} stage=${cases[i + 3]}
  rm -rf "$checkout/build" "$checkout/build-asan"
  mkdir "$checkout/build" "$checkout/build-asan"
  for dir in $with; do
    echo 'add_test(one /bin/true)' >"$checkout/$dir/CTestTestfile.cmake"
  done
  rc=0
  env -u BUILD_DIR -u ASAN_BUILD_DIR -u FUZZ_BUILD_DIR PATH="$tmp/bin:$PATH" SANITIZE="$sanitize" \
    FUZZ_SECONDS=0 "$checkout/scripts/test.sh" >"$tmp/out" 2>&1 || rc=$?
  got=passes
  [ "$rc" -eq 0 ] || got=fails
  reached=$(grep '^== ' "$tmp/out" | tail -1)
  if [ "$got" != "$want" ] || [ "$reached" != "$stage" ]; then
    fail "SANITIZE=$sanitize, tests in '$with': test.sh $got (rc $rc) after '$reached'," \
      "expected it $want after '$stage': $(tr '\n' ' ' <"$tmp/out")"
  fi
done

[ "$failures" -eq 0 ] || exit 1
echo "all cases passed"
