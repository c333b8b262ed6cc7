#!/usr/bin/env bash
# The scripts' path guard refuses exactly the paths this CMake cannot build from: a small
# project that does what the real one does with its paths (compiler checks, a path in a
# preprocessor definition, a copied folder, a generated source, a post-build command, a
# glob) is configured, built and run in a folder named with each case, and it must work where
# the guard lets the path pass and fail where the guard stops it.
#   BuildPathCMakeTest.sh SOURCE_DIR CMAKE
set -euo pipefail
src=$1
cmake=$2
. "$src/tests/scripts/TestFolder.sh"

mkdir "$tmp/project" "$tmp/project/data"
echo data >"$tmp/project/data/file"
cat >"$tmp/project/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.20)
project(Probe CXX C)
file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/made.cpp
  COMMAND ${CMAKE_COMMAND} -DOUT=${CMAKE_CURRENT_BINARY_DIR}/made.cpp -P ${CMAKE_CURRENT_SOURCE_DIR}/make.cmake
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/make.cmake VERBATIM)
add_executable(probe ${sources} ${CMAKE_CURRENT_BINARY_DIR}/made.cpp)
target_compile_definitions(probe PRIVATE SOURCE_DIR="${CMAKE_SOURCE_DIR}")
add_custom_command(TARGET probe POST_BUILD COMMAND ${CMAKE_COMMAND} -E touch $<TARGET_FILE:probe>.done VERBATIM)
add_custom_target(data ALL
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/data ${CMAKE_BINARY_DIR}/bin/data
  VERBATIM)
EOF
echo 'file(WRITE "${OUT}" "int made() { return 7; }\n")' >"$tmp/project/make.cmake"
cat >"$tmp/project/probe.cpp" <<'EOF'
#include <cstdio>
int made();
int main() { return std::printf("%s", SOURCE_DIR) > 0 && made() == 7 ? 0 : 1; }
EOF

# Builds and runs the probe in folder "a<part>b"; prints "works" or "fails".
probe() {
  local dir=$tmp/$1/a$2b
  mkdir -p "$dir"
  cp -r "$tmp/project/." "$dir/"
  cd "$dir"
  if "$cmake" -G "Unix Makefiles" -S . -B build >log 2>&1 && "$cmake" --build build >>log 2>&1 &&
    [ "$(./build/probe)" = "$dir" ] && [ -f build/probe.done ] && [ -f build/bin/data/file ]; then
    echo works
  else
    echo fails
  fi
}

# What fails, one at a time; then what works, a few together.
parts=('"' '\' ';' '#' ':' '|' '[' ']' '<' '>' $'\n' $'\t' $'\r' '$(x)' '${y}' '${'
  "Dave's Pläne" '$x $ (x) a$ $}' '(x) {y} & ! % = @ ~ ^ , + `z` *?' $'\x01\x7f\xff\v\f')
for i in "${!parts[@]}"; do
  probe "$i" "${parts[i]}" >"$tmp/result-$i" &
  # A few at a time: each runs the compiler checks.
  if ((i % 4 == 3)); then wait; fi
done
wait
for i in "${!parts[@]}"; do
  part=${parts[i]}
  if [ -n "$(cmake_unusable_in "a${part}b")" ]; then want=fails; else want=works; fi
  got=$(cat "$tmp/result-$i")
  if [ "$got" != "$want" ]; then
    fail "$(printf %q "a${part}b"): the guard expects CMake $want, but it $got"
  fi
done
[ "$failures" -eq 0 ] || exit 1
echo "all cases passed"
