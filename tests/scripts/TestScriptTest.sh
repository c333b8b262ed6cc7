#!/usr/bin/env bash
# The test command fails when a build folder it runs the tests of holds no test: a build that
# made none must not pass as a suite that passed. It says in one line each stage it leaves
# out, and takes a TMPDIR only where no other user can change what the build writes there, as
# the fuzz and run scripts do.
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

# A checkout of the scripts whose set-up, cmake, seed maker and fuzz targets only say that they
# ran; ctest is the real one.
checkout=$tmp/checkout
mkdir -p "$checkout/scripts" "$checkout/build-fuzz/bin" "$tmp/bin"
cp "$src"/scripts/*.sh "$checkout/scripts/"
printf '#!/bin/sh\necho "setup ran"\n' >"$checkout/scripts/setup.sh"
printf '#!/bin/sh\necho "cmake sees TMPDIR=${TMPDIR-(unset)}"\n' >"$tmp/bin/cmake"
printf '#!/bin/sh\necho "seeds made"\n' >"$tmp/bin/python3"
chmod +x "$tmp/bin/cmake" "$tmp/bin/python3"
for t in scan airbase lines nvg verinfo ini; do
  printf '#!/bin/sh\necho "stat::number_of_executed_units: 1"\n' >"$checkout/build-fuzz/bin/fuzz_$t"
  chmod +x "$checkout/build-fuzz/bin/fuzz_$t"
done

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
# folder when relative, each missing folder 0700, and the build gets it. One that another user
# could change under the build stops the command, with one line naming it and why: no folder, a
# folder on the way or a link through which it is reached that is neither the user's nor
# root's, a folder on the way that others may write into without the sticky bit, or a link that
# leads each program elsewhere; the folders made before are removed, or named. The fuzz and
# run scripts do the same before set-up and any build; test.sh, which runs fuzz.sh, says once
# what it made.
rm -rf "$checkout/build" "$checkout/build-asan" && mkdir -p "$checkout/build/bin"
echo 'add_test(one /bin/true)' >"$checkout/build/CTestTestfile.cmake"
for program in talvora quenwick; do
  printf '#!/bin/sh\necho "%s ran"\n' "$program" >"$checkout/build/bin/$program"
  chmod +x "$checkout/build/bin/$program"
done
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
# A folder whose name ends in a line break, with a folder in it that others may write into,
# beside the same name without the line break, and a link to a name that ends in one.
lf=$'\n'
mkdir -m 0700 "$tmp/x$lf" "$tmp/x" && mkdir -m 0777 "$tmp/x$lf/c"
ln -s "made$lf" "$tmp/link to a line break"
# An rmdir that removes nothing.
mkdir "$tmp/no rmdir"
printf '#!/bin/sh\nexit 1\n' >"$tmp/no rmdir/rmdir"
chmod +x "$tmp/no rmdir/rmdir"
# Another user's: her folder with one of the user's in it, her link to the user's folder, the
# user's link to her folder, and a mkdir through which she makes a folder named raced that the
# script is about to make, just before it.
if [ -n "$her" ]; then
  mkdir -m 0755 "$tmp/hers" && mkdir -m 0700 "$tmp/hers/mine" && chown "$her" "$tmp/hers"
  ln -s mine "$tmp/her link" && chown -h "$her" "$tmp/her link"
  ln -s hers "$tmp/my link to hers"
  mkdir "$tmp/first"
  printf '#!/bin/sh\nfor a; do last=$a; done\ncase $last in */raced) %s ;; esac\nexec /bin/mkdir "$@"\n' \
    "/bin/mkdir -m 0777 \"\$last\" && chown $her \"\$last\"" >"$tmp/first/mkdir"
  chmod +x "$tmp/first/mkdir"
fi
# The refusal names the folders as they are, past the links that lead to $tmp.
real=$(cd "$tmp" && pwd -P)
refusal() {
  echo "$1: refusing TMPDIR $(one_line_path "$2"): $3; name a folder of your own, or leave" \
    "TMPDIR unset"
}
# Whether the file $1 holds the line $2, which may hold line breaks itself.
has_line() {
  local all
  all=$(cat "$1")
  [[ $lf$all$lf == *"$lf$2$lf"* ]]
}
# TMPDIR as given, the folder the script runs from, a folder of commands put first in PATH (''
# for none), then whether it passes and, when it passes, the TMPDIR the build gets and the
# folders it made (each must be the user's, 0700), when it fails, why it says and the folders
# that must not be there. Every script runs the cases in every; test.sh, last, those in only
# too. Another user's cases are run on their own.
open="others may write into $real/open (mode 0777) and it has no sticky bit"
dave="$tmp/Dave's Pläne"
every=(
  "relative folder" "$tmp" '' passes "$tmp/relative folder" "$tmp/relative folder"
  '' "$tmp" '' passes '(unset)' ''
  "$tmp/open/new" "$tmp" '' fails "$open" "$tmp/open/new"
)
only=(
  "$dave/new" "$tmp" '' passes "$dave/new" "$dave|$dave/new"
  /tmp / '' passes /tmp ''
  "$tmp/mine" "$tmp" '' passes "$tmp/mine" ''
  "$tmp/sticky/new" "$tmp" '' passes "$tmp/sticky/new" "$tmp/sticky/new"
  "$tmp/my link" "$tmp" '' passes "$tmp/my link" ''
  "$tmp/to be made" "$tmp" '' passes "$tmp/to be made" "$tmp/made through a link"
  "$tmp/n2$lf/b/../c" "$tmp" '' passes "$tmp/n2$lf/b/../c" "$tmp/n2$lf|$tmp/n2$lf/b|$tmp/n2$lf/c"
  "$tmp/link to a line break" "$tmp" '' passes "$tmp/link to a line break" "$tmp/made$lf"
  "$tmp/a file" "$tmp" '' fails "$real/a file is no folder" ''
  "$tmp/a file/new" "$tmp" '' fails "$real/a file is no folder" ''
  "$tmp/open" "$tmp" '' fails "$open" ''
  "$tmp/open/mine" "$tmp" '' fails "$open" ''
  "$tmp/shared" "$tmp" '' fails "${open//open (mode 0777)/shared (mode 0770)}" ''
  "$tmp/link to open" "$tmp" '' fails "$open" ''
  "$tmp/loop" "$tmp" '' fails "too many links on the way to $real/loop" ''
  "$tmp/x$lf/b/../c" "$tmp" '' fails \
  "others may write into $(one_line_path "$real/x$lf/c") (mode 0777) and it has no sticky bit" \
  "$tmp/x$lf/b"
  "$tmp/new/deeper/../../open" "$tmp" '' fails "$open" "$tmp/new/deeper|$tmp/new"
  "$tmp/kept/../open" "$tmp" "$tmp/no rmdir" fails "$open; it made and could not remove $real/kept" ''
  /proc/self/new "$tmp" '' fails \
  "it is reached through the link /proc/self, which leads each program that follows it somewhere else" ''
)
theirs="belongs to nobody (uid $her), neither to you nor to root"
if [ -n "$her" ]; then
  every=("$tmp/hers/mine" "$tmp" '' fails "$real/hers $theirs" '')
  only=(
    "$tmp/hers" "$tmp" '' fails "$real/hers $theirs" ''
    "$tmp/her link" "$tmp" '' fails \
    "it is reached through the link $real/her link, which belongs to nobody (uid $her)" ''
    "$tmp/my link to hers" "$tmp" '' fails "$real/hers $theirs" ''
    "$tmp/sticky/raced" "$tmp" "$tmp/first" fails "$real/sticky/raced $theirs" ''
    "$tmp/sticky/mine/raced" "$tmp" "$tmp/first" fails \
    "$real/sticky/mine/raced $theirs; it made and could not remove $real/sticky/mine" ''
  )
fi
for script in fuzz.sh run-talvora.sh run-quenwick.sh test.sh; do
  cases=("${every[@]}")
  [ "$script" != test.sh ] || cases+=("${only[@]}")
  for ((i = 0; i < ${#cases[@]}; i += 6)); do
    given=${cases[i]} from=${cases[i + 1]} first=${cases[i + 2]} want=${cases[i + 3]}
    what=${cases[i + 4]} folders=${cases[i + 5]}
    rc=0
    (cd "$from" && env -u BUILD_DIR -u ASAN_BUILD_DIR -u FUZZ_BUILD_DIR -u FUZZ_FLAGS \
      PATH="${first:+$first:}$tmp/bin:$PATH" SANITIZE=0 FUZZ_SECONDS=1 TMPDIR="$given" \
      "$checkout/scripts/$script") >"$tmp/out" 2>&1 || rc=$?
    got=passes
    [ "$rc" -eq 0 ] || got=fails
    made=()
    [ -z "$folders" ] || readarray -d '|' -t made < <(printf %s "$folders")
    absolute=$given
    [[ $given == /* ]] || absolute=$from/$given
    said=$(grep ': made TMPDIR ' "$tmp/out" || true)
    row="$script with TMPDIR=$(one_line_path "$given")"
    if [ "$got" != "$want" ]; then
      fail "$row $got (rc $rc), expected it $want: $(tr '\n' ' ' <"$tmp/out")"
    elif [ "$want" = passes ] && ! has_line "$tmp/out" "cmake sees TMPDIR=$what"; then
      fail "$row: the build did not get $what: $(tr '\n' ' ' <"$tmp/out")"
    elif [ "$want" = passes ] &&
      [ "$said" != "${made[*]:+$script: made TMPDIR $(one_line_path "$absolute")}" ]; then
      fail "$row: said what it made as '$said'"
    elif [ "$want" = fails ] && [ "$(cat "$tmp/out")" != "$(refusal "$script" "$given" "$what")" ]; then
      fail "$row: said $(tr '\n' ' ' <"$tmp/out")," \
        "expected one line: $(refusal "$script" "$given" "$what")"
    fi
    for dir in "${made[@]}"; do
      if [ "$want" = fails ] && { [ -e "$dir" ] || [ -L "$dir" ]; }; then
        fail "$row: $(one_line_path "$dir") is left after the refusal"
      elif [ "$want" = passes ] && { [ -L "$dir" ] || [ ! -d "$dir" ] ||
        [ "$(stat -c '%u %a' -- "$dir")" != "$(id -u) 700" ]; }; then
        fail "$row: $(one_line_path "$dir") is not the user's own folder with mode 0700:" \
          "$(ls -ld -- "$dir" 2>&1)"
      fi
    done
    # The next script finds none of them.
    if [ "$want" = passes ]; then
      for ((j = ${#made[@]} - 1; j >= 0; j--)); do rm -rf -- "${made[j]}"; done
    fi
  done
done

[ "$failures" -eq 0 ] || exit 1
echo "all cases passed"
