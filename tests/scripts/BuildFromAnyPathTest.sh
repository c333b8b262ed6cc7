#!/usr/bin/env bash
# The build's own commands take the checkout's path as it is: a copy of the source tree in a
# folder whose path holds ', a space, non-ASCII letters, & and $HOME is configured the way the
# scripts do it, with a TMPDIR that holds ' and ; too, and the airbase data is copied, both
# About pictures are embedded and compiled, and a version block is put into a program there,
# each byte for byte.
#   BuildFromAnyPathTest.sh SOURCE_DIR CMAKE
set -euo pipefail
src=$1
cmake=$2
. "$src/tests/scripts/TestFolder.sh"

copy="$tmp/Dave's Pläne & \$HOME (1)/checkout"
mkdir -p "$copy"
# The source tree without its history and without any build folder inside it.
for f in "$src"/* "$src"/.clang-format; do
  [ -e "$f" ] && [ ! -e "$f/CMakeCache.txt" ] && cp -r "$f" "$copy/"
done
cd "$copy"
export TMPDIR="$tmp/it's; temp"
mkdir "$TMPDIR"
PATH=$(dirname "$cmake"):$PATH
step() { "$@" >>"$tmp/log" 2>&1 || { fail "$* (log below)" && return 1; }; }

if step cmake_configure -G "Unix Makefiles" -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo; then
  step "$cmake" --build build --target abdata verinfo_probe_talvora || :
  step make -C build/talvora AboutPicture.cpp.o || :
  step make -C build/quenwick NvgAboutJpeg.cpp.o || :
fi

diff -r data/abData build/bin/abData >/dev/null 2>&1 || fail "abData was not copied whole"
for picture in talvora/AboutPicture quenwick/NvgAboutJpeg; do
  size=$(stat -c %s "${picture%/*}/res/about.jpg")
  grep -q "Size() { return $size; }" "build/$picture.cpp" 2>/dev/null ||
    fail "build/$picture.cpp does not hold the $size bytes of the picture"
done
objcopy --dump-section .appverinfo="$tmp/block" build/bin/verinfo_probe_talvora 2>/dev/null &&
  cmp -s "$tmp/block" platform/version/talvora.verinfo || fail "verinfo_probe_talvora lacks its version block"

if [ "$failures" -ne 0 ]; then
  tail -40 "$tmp/log"
  exit 1
fi
echo "all cases passed"
