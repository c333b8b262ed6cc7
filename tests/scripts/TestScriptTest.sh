#!/usr/bin/env bash
# The test command fails when a build folder it runs the tests of holds no test: a build that
# made none must not pass as a suite that passed. It says in one line each stage it leaves
# out, and takes a TMPDIR only where no other user can change what the build writes there.
#   TestScriptTest.sh SOURCE_DIR [another-user]
# With another-user, only the TMPDIR cases that need a folder or link of another user
# (nobody): only root can give her one, so for anyone else they are skipped (77).
set -euo pipefail
src=$1
only=${2:-}
. "$src/tests/scripts/TestFolder.sh"
skip_unless_private_tmp
her=
if [ "$only" = another-user ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "the cases of another user's folders and links need root, who can give them to her"
    exit 77
  fi
  her=$(id -u nobody 2>/dev/null) || {
    echo "no user nobody to own the other user's folders and links"
    exit 77
  }
fi

# A checkout of the scripts whose set-up, fuzz runs and cmake only say that they ran; ctest is
# the real one.
checkout=$tmp/checkout
mkdir -p "$checkout/scripts" "$tmp/bin"
cp "$src"/scripts/*.sh "$checkout/scripts/"
printf '#!/bin/sh\necho "setup ran"\n' >"$checkout/scripts/setup.sh"
printf '#!/bin/sh\necho "fuzz ran"\n' >"$checkout/scripts/fuzz.sh"
printf '#!/bin/sh\necho "cmake sees TMPDIR=$TMPDIR"\n' >"$tmp/bin/cmake"
chmod +x "$tmp/bin/cmake"

# The line test.sh gives for a stage it leaves out, by the setting that leaves it out.
left_out() {
  case $1 in
    SANITIZE) echo "== left out: the sanitizer build and its tests (SANITIZE=0)" ;;
    FUZZ_SECONDS) echo "== left out: the fuzz runs (FUZZ_SECONDS=0)" ;;
  esac
}

# SANITIZE, FUZZ_SECONDS, the build folders that hold a test, then whether test.sh passes, the
# last stage it reached ("== tests" is the normal build's) and the stages it says it leaves out.
cases=(
  0 0 'build' passes '== tests' 'SANITIZE FUZZ_SECONDS'
  0 0 '' fails '== tests' 'SANITIZE FUZZ_SECONDS'
  1 0 'build build-asan' passes '== tests' 'FUZZ_SECONDS'
  1 0 'build' fails '== tests under AddressSanitizer and UndefinedBehaviorSanitizer' 'FUZZ_SECONDS'
  0 5 'build' passes '== tests' 'SANITIZE'
  1 5 'build build-asan' passes '== tests' ''
)
[ -z "$her" ] || cases=()
for ((i = 0; i < ${#cases[@]}; i += 6)); do
  sanitize=${cases[i]} fuzz=${cases[i + 1]} with=${cases[i + 2]} want=${cases[i + 3]}
  stage=${cases[i + 4]} out=${cases[i + 5]}
  rm -rf "$checkout/build" "$checkout/build-asan"
  mkdir "$checkout/build" "$checkout/build-asan"
  for dir in $with; do
    echo 'add_test(one /bin/true)' >"$checkout/$dir/CTestTestfile.cmake"
  done
  rc=0
  env -u BUILD_DIR -u ASAN_BUILD_DIR -u FUZZ_BUILD_DIR PATH="$tmp/bin:$PATH" SANITIZE="$sanitize" \
    FUZZ_SECONDS="$fuzz" "$checkout/scripts/test.sh" >"$tmp/out" 2>&1 || rc=$?
  got=passes
  [ "$rc" -eq 0 ] || got=fails
  reached=$(grep '^== ' "$tmp/out" | grep -v '^== left out: ' | tail -1 || true)
  said=$(grep '^== left out: ' "$tmp/out" || true)
  expected=$(for setting in $out; do left_out "$setting"; done)
  if [ "$got" != "$want" ] || [ "$reached" != "$stage" ]; then
    fail "SANITIZE=$sanitize FUZZ_SECONDS=$fuzz, tests in '$with': test.sh $got (rc $rc) after" \
      "'$reached', expected it $want after '$stage': $(tr '\n' ' ' <"$tmp/out")"
  elif [ "$said" != "$expected" ]; then
    fail "SANITIZE=$sanitize FUZZ_SECONDS=$fuzz: test.sh said '$said', expected '$expected'"
  fi
done

# The README's example names a TMPDIR that need not exist: it is made, relative to the caller's
# folder when relative, each missing folder 0700, and the tests get it. One that another user
# could change under the build stops the command, with one line naming it and why: no folder,
# a folder on the way or a link through which it is reached that is neither the user's nor
# root's, or a folder on the way that others may write into without the sticky bit.
rm -rf "$checkout/build" "$checkout/build-asan" && mkdir "$checkout/build"
echo 'add_test(one /bin/true)' >"$checkout/build/CTestTestfile.cmake"
: >"$tmp/a file"
mkdir -m 0700 "$tmp/mine"
mkdir -m 0777 "$tmp/open"
mkdir -m 0700 "$tmp/open/mine"
mkdir -m 0770 "$tmp/shared"
mkdir -m 1777 "$tmp/sticky"
ln -s mine "$tmp/my link"
ln -s "$tmp/open" "$tmp/link to open"
ln -s "made through a link" "$tmp/to be made"
ln -s loop "$tmp/loop"
# Another user's: her folder with one of the user's in it, her link to the user's folder, the
# user's link to her folder, and a mkdir through which she makes the folder test.sh is about
# to make, just before it.
if [ -n "$her" ]; then
  mkdir -m 0755 "$tmp/hers" && mkdir -m 0700 "$tmp/hers/mine" && chown "$her" "$tmp/hers"
  ln -s mine "$tmp/her link" && chown -h "$her" "$tmp/her link"
  ln -s hers "$tmp/my link to hers"
  mkdir "$tmp/first"
  printf '#!/bin/sh\nfor a; do last=$a; done\n%s\nexec /bin/mkdir "$@"\n' \
    "/bin/mkdir -m 0777 \"\$last\" && chown $her \"\$last\"" >"$tmp/first/mkdir"
  chmod +x "$tmp/first/mkdir"
fi
# The refusal names the folders as they are, past the links that lead to $tmp.
real=$(cd "$tmp" && pwd -P)
refusal() {
  echo "test.sh: refusing TMPDIR $1: $2; name a folder of your own, or leave TMPDIR unset"
}
# TMPDIR as given, the folder test.sh runs from, a folder of commands put first in PATH ('' for
# none), then whether it passes and, when it passes, the TMPDIR the build gets and the folders it
# made (each must be the user's, 0700), when it fails, why it says and the folders that must not
# be there. Another user's cases are run on their own.
open="others may write into $real/open (mode 0777) and it has no sticky bit"
dave="$tmp/Dave's Pläne"
mine=(
  "$dave/new" "$tmp" '' passes "$dave/new" "$dave|$dave/new"
  "relative folder" "$tmp" '' passes "$tmp/relative folder" "$tmp/relative folder"
  /tmp / '' passes /tmp ''
  "$tmp/mine" "$tmp" '' passes "$tmp/mine" ''
  "$tmp/sticky/new" "$tmp" '' passes "$tmp/sticky/new" "$tmp/sticky/new"
  "$tmp/my link" "$tmp" '' passes "$tmp/my link" ''
  "$tmp/to be made" "$tmp" '' passes "$tmp/to be made" "$tmp/made through a link"
  "$tmp/a file" "$tmp" '' fails "$real/a file is no folder" ''
  "$tmp/a file/new" "$tmp" '' fails "$real/a file is no folder" ''
  "$tmp/open" "$tmp" '' fails "$open" ''
  "$tmp/open/mine" "$tmp" '' fails "$open" ''
  "$tmp/open/new" "$tmp" '' fails "$open" "$tmp/open/new"
  "$tmp/shared" "$tmp" '' fails "${open//open (mode 0777)/shared (mode 0770)}" ''
  "$tmp/link to open" "$tmp" '' fails "$open" ''
  "$tmp/loop" "$tmp" '' fails "too many links on the way to $real/loop" ''
)
theirs="belongs to nobody (uid $her), neither to you nor to root"
hers=(
  "$tmp/hers" "$tmp" '' fails "$real/hers $theirs" ''
  "$tmp/hers/mine" "$tmp" '' fails "$real/hers $theirs" ''
  "$tmp/her link" "$tmp" '' fails \
  "it is reached through the link $real/her link, which belongs to nobody (uid $her)" ''
  "$tmp/my link to hers" "$tmp" '' fails "$real/hers $theirs" ''
  "$tmp/sticky/raced" "$tmp" "$tmp/first" fails "$real/sticky/raced $theirs" ''
)
if [ -n "$her" ]; then cases=("${hers[@]}"); else cases=("${mine[@]}"); fi
for ((i = 0; i < ${#cases[@]}; i += 6)); do
  given=${cases[i]} from=${cases[i + 1]} first=${cases[i + 2]} want=${cases[i + 3]}
  what=${cases[i + 4]} folders=${cases[i + 5]}
  rc=0
  (cd "$from" && env -u BUILD_DIR -u ASAN_BUILD_DIR -u FUZZ_BUILD_DIR \
    PATH="${first:+$first:}$tmp/bin:$PATH" SANITIZE=0 FUZZ_SECONDS=0 TMPDIR="$given" \
    "$checkout/scripts/test.sh") >"$tmp/out" 2>&1 || rc=$?
  got=passes
  [ "$rc" -eq 0 ] || got=fails
  IFS='|' read -r -a made <<<"$folders"
  if [ "$got" != "$want" ]; then
    fail "TMPDIR='$given': test.sh $got (rc $rc), expected it $want: $(tr '\n' ' ' <"$tmp/out")"
  elif [ "$want" = passes ] && ! grep -qxF "cmake sees TMPDIR=$what" "$tmp/out"; then
    fail "TMPDIR='$given': the build did not get $what: $(tr '\n' ' ' <"$tmp/out")"
  elif [ "$want" = fails ] && [ "$(cat "$tmp/out")" != "$(refusal "$given" "$what")" ]; then
    fail "TMPDIR='$given': test.sh said $(tr '\n' ' ' <"$tmp/out")," \
      "expected one line: $(refusal "$given" "$what")"
  fi
  for dir in "${made[@]}"; do
    if [ "$want" = fails ] && { [ -e "$dir" ] || [ -L "$dir" ]; }; then
      fail "TMPDIR='$given': test.sh made $dir before it refused"
    elif [ "$want" = passes ] && { [ -L "$dir" ] || [ ! -d "$dir" ] ||
      [ "$(stat -c '%u %a' -- "$dir")" != "$(id -u) 700" ]; }; then
      fail "TMPDIR='$given': $dir is not the user's own folder with mode 0700:" \
        "$(ls -ld -- "$dir" 2>&1)"
    fi
  done
done

[ "$failures" -eq 0 ] || exit 1
echo "all cases passed"
