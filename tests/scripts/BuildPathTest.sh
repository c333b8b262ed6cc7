#!/usr/bin/env bash
# The scripts that run CMake stop, before set-up and before CMake, with one line naming what
# CMake cannot take in the checkout's or a build folder's path, readably, and leave nothing
# behind; every other path passes on to set-up. The scripts' own settings (SANITIZE, say) are
# the test's, whatever the caller's environment holds.
#   BuildPathTest.sh SOURCE_DIR
set -euo pipefail
src=$1
. "$src/tests/scripts/TestFolder.sh"
skip_unless_private_tmp

# Path, what the guard names ('' where CMake builds from it), and how the scripts' line names it.
cases=(
  '/home/maker/it"s' '"' "the character '\"' (double quote)"
  'C:\missions' '\' 'the character "\" (backslash)'
  '/m/a;b' ';' 'the character ";" (semicolon)'
  '/m/#1' '#' 'the character "#" (number sign)'
  '/m/a:b' ':' 'the character ":" (colon)'
  '/m/a|b' '|' 'the character "|" (vertical bar)'
  '/m/[draft' '[' 'the character "[" (left square bracket)'
  '/m/draft]' ']' 'the character "]" (right square bracket)'
  '/m/<x' '<' 'the character "<" (less-than sign)'
  '/m/x>' '>' 'the character ">" (greater-than sign)'
  $'/m/a\nb' 'a line break' 'a line break'
  $'/m/a\tb' 'a tab' 'a tab'
  $'/m/a\rb' 'a carriage return' 'a carriage return'
  '/m/$(x)' '$(' 'the characters "$(" (dollar sign, left parenthesis)'
  '/m/${y}' '${' 'the characters "${" (dollar sign, left brace)'
  "/home/u/Dave's missions/checkout" '' ''
  '/home/maker/Meine Pläne' '' ''
  '/m/$x and $ (x) and a$ and $}' '' ''
  '/m/(x) {y} & ! % = @ ~ ^ , + `z` * ?' '' ''
  $'/m/\x01\x7f\xff\v\f' '' ''
)
for ((i = 0; i < ${#cases[@]}; i += 3)); do
  path=${cases[i]} want=${cases[i + 1]}
  got=$(cmake_unusable_in "$path")
  [ "$got" = "$want" ] || fail "$(printf %q "$path"): named '$got', expected '$want'"
done

# A checkout of the scripts whose set-up and cmake only note that they ran (cmake also the
# TMPDIR it was given); set-up then ends with SETUP_RC, 1 unless set.
make_checkout() {
  mkdir -p "$1/scripts"
  cp "$src"/scripts/*.sh "$1/scripts/"
  printf '#!/bin/sh\necho setup >>"%s"\nexit "${SETUP_RC:-1}"\n' "$tmp/ran" >"$1/scripts/setup.sh"
}
mkdir "$tmp/bin"
printf '#!/bin/sh\necho cmake >>"%s"\nprintf %%s "${TMPDIR-unset}" >"%s"\nexit 1\n' "$tmp/ran" \
  "$tmp/ran.tmpdir" >"$tmp/bin/cmake"
chmod +x "$tmp/bin/cmake"
state() { (cd "$tmp" && find . -path './ran*' -prune -o -print | LC_ALL=C sort); }

# Runs SCRIPT in CHECKOUT with the environment given after it and none of the scripts'
# settings from the caller's; sets rc, out, err, ran.
run() {
  local checkout=$1 script=$2
  shift 2
  : >"$tmp/ran"
  rc=0
  env -u SANITIZE -u FUZZ_SECONDS -u BUILD_DIR -u ASAN_BUILD_DIR -u FUZZ_BUILD_DIR -u FUZZ_FLAGS \
    -u SETUP_RC PATH="$tmp/bin:$PATH" "$@" "$checkout/scripts/$script" >"$tmp/out" 2>"$tmp/err" ||
    rc=$?
  out=$(cat "$tmp/out") err=$(cat "$tmp/err") ran=$(cat "$tmp/ran")
  rm -f "$tmp/out" "$tmp/err"
}

# How the scripts' line names what the guard named, as the table of cases gives it.
named() {
  local i
  for ((i = 0; i < ${#cases[@]}; i += 3)); do
    if [ "${cases[i + 1]}" = "$1" ]; then
      echo "${cases[i + 2]}"
      return
    fi
  done
}
# Stops: one line on stderr naming the script and, readably, what the guard named in the path;
# nothing run, nothing made.
expect_stop() {
  local what=$1 script=$2 bad=$3 also=$4
  if [ "$rc" -eq 0 ] || [ -n "$out" ] || [ -n "$ran" ] || [ "$(wc -l <<<"$err")" -ne 1 ] ||
    [[ $err != "$script: CMake cannot build in $also"*": its path holds $(named "$bad"); "* ]]; then
    fail "$what: $script gave rc $rc, stdout '$out', ran '$ran', stderr: $err"
  fi
}
# Passes: goes on to set-up (fuzz.sh, which has none, to cmake).
expect_pass() {
  local what=$1 script=$2 next=setup
  [ "$script" != fuzz.sh ] || next=cmake
  [ "$ran" = "$next" ] || fail "$what: $script did not go on to $next (ran '$ran'): $err"
}

scripts=(run-talvora.sh run-quenwick.sh test.sh fuzz.sh)
quoted=$tmp/it\"s/checkout
make_checkout "$quoted"
# The checkout reached through a link whose name holds " is a path CMake cannot take either.
ln -s "$quoted" "$tmp/link\"ed"
plain=$tmp/plain
make_checkout "$plain"
awkward="$tmp/Dave's Pläne \$x (1)/checkout"
make_checkout "$awkward"
# A plain path through a link to the quoted folder is one CMake builds from.
ln -s "$tmp/it\"s" "$tmp/via-link"
before=$(state)
# Each path of the table as a build folder.
for ((i = 0; i < ${#cases[@]}; i += 3)); do
  path=${cases[i]} bad=${cases[i + 1]}
  run "$plain" test.sh BUILD_DIR="$path"
  if [ -n "$bad" ]; then
    expect_stop "BUILD_DIR=$(printf %q "$path")" test.sh "$bad" BUILD_DIR=
  else
    expect_pass "BUILD_DIR=$(printf %q "$path")" test.sh
  fi
done
for script in "${scripts[@]}"; do
  run "$quoted" "$script"
  expect_stop "checkout with \"" "$script" '"' "$quoted"
  run "$tmp/link\"ed" "$script"
  expect_stop "checkout through a link with \"" "$script" '"' "$tmp/link\"ed"
  run "$awkward" "$script"
  expect_pass "checkout with ' and a space" "$script"
  run "$tmp/via-link/checkout" "$script"
  expect_pass "plain link to a checkout with \"" "$script"
done

# Build folders the scripts take from the environment: script, variable, value, environment
# besides it, and what the guard names ('' where it passes).
dirs=(
  test.sh BUILD_DIR '/b/x;y' '' ';'
  test.sh BUILD_DIR "Dave's Pläne" '' ''
  test.sh ASAN_BUILD_DIR 'asan:1' '' ':'
  test.sh ASAN_BUILD_DIR 'asan:1' SANITIZE=0 ''
  test.sh FUZZ_BUILD_DIR 'fuzz#1' '' '#'
  test.sh FUZZ_BUILD_DIR 'fuzz#1' FUZZ_SECONDS=0 ''
  fuzz.sh FUZZ_BUILD_DIR $'fuzz\n1' '' 'a line break'
  fuzz.sh FUZZ_BUILD_DIR '/b/a\b' '' '\'
  fuzz.sh FUZZ_BUILD_DIR "/b/it's" '' ''
)
for ((i = 0; i < ${#dirs[@]}; i += 5)); do
  script=${dirs[i]} var=${dirs[i + 1]} value=${dirs[i + 2]} extra=${dirs[i + 3]} bad=${dirs[i + 4]}
  what="$var=$(printf %q "$value")${extra:+ $extra}"
  run "$plain" "$script" "$var=$value" ${extra:+"$extra"}
  if [ -n "$bad" ]; then
    expect_stop "$what" "$script" "$bad" "$var="
  else
    expect_pass "$what" "$script"
  fi
done
# CMake's configure step misreads the compiler's search folders where TMPDIR holds ', ", ; or
# a line break: it runs without TMPDIR there, and with it everywhere else. Each is a folder
# that is there, as test.sh would make it otherwise; the kept one is not below $tmp, which
# may hold ' itself.
kept=$(mktemp -d "/var/tmp/Meine Pläne \$x (1).XXXXXX")
trap 'rm -rf "$tmp" "$kept"' EXIT
temps=("$tmp/it's temp" unset "$tmp/a\"b" unset "$tmp/a;b" unset "$tmp/a"$'\n'"b" unset
  "$kept" "$kept")
for ((i = 0; i < ${#temps[@]}; i += 2)); do
  [ "${temps[i]}" = "$kept" ] || mkdir -m 0700 "${temps[i]}"
done
before=$(state)
for script in "${scripts[@]}"; do
  for ((i = 0; i < ${#temps[@]}; i += 2)); do
    run "$plain" "$script" SETUP_RC=0 TMPDIR="${temps[i]}"
    got=$(cat "$tmp/ran.tmpdir" 2>/dev/null || echo "no cmake")
    rm -f "$tmp/ran.tmpdir"
    [ "$got" = "${temps[i + 1]}" ] ||
      fail "$script with TMPDIR=$(printf %q "${temps[i]}") gave cmake TMPDIR $(printf %q "$got"): $err"
  done
done
[ "$(state)" = "$before" ] || fail "the scripts left something: $(diff <(echo "$before") <(state) | tr '\n' ' ')"

[ "$failures" -eq 0 ] || exit 1
echo "all cases passed"
