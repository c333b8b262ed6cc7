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

# The README's example names a TMPDIR that need not exist: it is made, relative to the caller's
# folder when relative, and the tests get it; a TMPDIR that is no folder stops the command.
rm -rf "$checkout/build" "$checkout/build-asan" && mkdir "$checkout/build"
echo 'add_test(one /bin/true)' >"$checkout/build/CTestTestfile.cmake"
printf '#!/bin/sh\necho "cmake sees TMPDIR=$TMPDIR"\n' >"$tmp/bin/cmake"
: >"$tmp/a file"
# TMPDIR as given, the folder test.sh runs from, then whether it passes and the TMPDIR it uses.
cases=(
  "$tmp/Dave's Pläne/new" "$tmp" passes "$tmp/Dave's Pläne/new"
  "relative folder" "$tmp" passes "$tmp/relative folder"
  "$tmp/a file" "$tmp" fails ''
)
for ((i = 0; i < ${#cases[@]}; i += 4)); do
  given=${cases[i]} from=${cases[i + 1]} want=${cases[i + 2]} made=${cases[i + 3]}
  rc=0
  (cd "$from" && env -u BUILD_DIR -u ASAN_BUILD_DIR -u FUZZ_BUILD_DIR PATH="$tmp/bin:$PATH" \
    SANITIZE=0 FUZZ_SECONDS=0 TMPDIR="$given" "$checkout/scripts/test.sh") >"$tmp/out" 2>&1 || rc=$?
  got=passes
  [ "$rc" -eq 0 ] || got=fails
  if [ "$got" != "$want" ]; then
    fail "TMPDIR='$given': test.sh $got (rc $rc), expected it $want: $(tr '\n' ' ' <"$tmp/out")"
  elif [ -n "$made" ] && { [ ! -d "$made" ] || ! grep -qxF "cmake sees TMPDIR=$made" "$tmp/out"; }; then
    fail "TMPDIR='$given': $made not made or not given to the build: $(tr '\n' ' ' <"$tmp/out")"
  elif [ "$want" = fails ] && ! grep -qF "which is no folder" "$tmp/out"; then
    fail "TMPDIR='$given': no line saying why: $(tr '\n' ' ' <"$tmp/out")"
  fi
done

[ "$failures" -eq 0 ] || exit 1
echo "all cases passed"
