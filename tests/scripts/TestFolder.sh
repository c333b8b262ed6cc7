# Sourced by the build-path tests after `set -euo pipefail`, with $src the checkout: a
# temporary folder $tmp removed on exit, the scripts' path guard, a skip (77) where $tmp
# itself is no place for a build, and fail, which counts in $failures.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
. "$src/scripts/build-path.sh"
if [ -n "$(cmake_unusable_in "$tmp")" ]; then
  echo "the temporary folder $tmp is no place for a build"
  exit 77
fi
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
