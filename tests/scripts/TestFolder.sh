# Sourced by the build-path tests after `set -euo pipefail`, with $src the checkout: a
# temporary folder $tmp removed on exit, the scripts' path guard, a skip (77) where $tmp
# itself is no place for a build, skip_unless_private_tmp, and fail, which counts in $failures.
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
# Skips (77) a test that runs test.sh with a TMPDIR in $tmp where test.sh rightly refuses one
# there: below a folder or link of another user or a folder others may write into without the
# sticky bit. namei lists each folder and link on the way.
skip_unless_private_tmp() {
  local mode owner group name me
  me=$(id -un)
  while read -r mode owner group name; do
    if [[ $owner != root && $owner != "$me" ]] ||
      { [[ $mode == d????w* || $mode == d???????w* ]] && [[ $mode != *[tT] ]]; }; then
      echo "the temporary folder $tmp is reached through $name ($mode $owner)," \
        "which other users can change"
      exit 77
    fi
  done < <(namei -l -- "$tmp" | tail -n +2)
}
