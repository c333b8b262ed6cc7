#!/usr/bin/env bash
# Proves the README's commands on a new machine: a minimal Debian root (debootstrap, variant
# minbase, plus git, sudo and locales) with this machine's package sources, a German UTF-8
# locale and a user whom sudo lets install without a password. In a fresh clone of the
# committed HEAD in a folder of that user's home whose name holds a space, a ' and a non-ASCII
# letter, with a read-only copy of the shared corpus beside it (../shared/corpus, as CI lays it
# beside this checkout), the user runs the whole test command (the sanitizer stage too, and the
# fuzz stage for $NEW_MACHINE_FUZZ_SECONDS, default 10, per target) with no terminal, the
# corpus required and a TMPDIR of the user's whose long name holds a space, a ' and non-ASCII
# letters, reached through a link; it must find nothing in their home added, changed or
# removed after it, and nothing left in that TMPDIR; then, with fonts-noto-core installed,
# runs the desktop tests again, as strictly; then starts each program on a private virtual
# display while the script waits for its window.
# Before that, a user without sudo rights must be told by set-up why it cannot install.
# Fails when any step fails. Needs root.
# The bare debootstrap result is kept in $NEW_MACHINE_CACHE (default /var/cache/new-machine-check)
# for a week; a root that anything ran in is never kept.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)
cache_dir=${NEW_MACHINE_CACHE:-/var/cache/new-machine-check}
started=$SECONDS

say() { echo "== new machine: $*"; }
fail() {
  echo "check-new-machine.sh: $*" >&2
  exit 1
}
# Mirrors fail now and then: every download gets a second try.
retry() { "$@" || { echo "check-new-machine.sh: retrying: $*" >&2 && sleep 10 && "$@"; }; }

[ "$(id -u)" -eq 0 ] || fail "needs root (debootstrap, chroot, mounts)"
rev=$(git rev-parse HEAD)
corpus=$repo/../shared/corpus
compgen -G "$corpus/*.miz" >/dev/null || fail "no mission archives (.miz) in $corpus"

tools=()
command -v debootstrap >/dev/null || tools+=(debootstrap)
command -v Xvfb >/dev/null || tools+=(xvfb)
command -v xwininfo >/dev/null || tools+=(x11-utils)
if [ ${#tools[@]} -gt 0 ]; then
  say "installing ${tools[*]}"
  retry env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  retry env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${tools[@]}"
fi

# Debian 12, as the README promises, from the host's own sources as apt itself reads them
# (one-line and deb822 files alike): "deb URI SUITE COMPONENTS..." for the release and its
# -updates and -security suites.
suite=bookworm
mapfile -t sources < <(
  apt-get indextargets --format '$(TARGET_OF) $(REPO_URI) $(RELEASE) $(COMPONENT)' \
    'Identifier: Packages' | sort -u |
    awk -v s="$suite" '$1 == "deb" && ($3 == s || index($3, s "-") == 1) {
      k = $2 " " $3
      if (!(k in c)) order[n++] = k
      if (index(c[k] " ", " " $4 " ") == 0) c[k] = c[k] " " $4
    }
    END { for (i = 0; i < n; i++) print "deb " order[i] c[order[i]] }')
main_source=$(printf '%s\n' "${sources[@]}" | awk -v s="$suite" '$3 == s' | head -1)
[ -n "$main_source" ] || fail "no apt source for $suite found in this machine's apt configuration"
read -r _ mirror _ components <<<"$main_source"
# A proxy apt uses here is used for the downloads and inside the root as well.
proxy_http=$(apt-config dump --format '%v' Acquire::http::Proxy)
proxy_https=$(apt-config dump --format '%v' Acquire::https::Proxy)
if [ -n "$proxy_http" ] && [ "$proxy_http" != DIRECT ]; then export http_proxy=$proxy_http; fi
if [ -n "$proxy_https" ] && [ "$proxy_https" != DIRECT ]; then export https_proxy=$proxy_https; fi

work=$(mktemp -d /var/tmp/new-machine.XXXXXX)
root=$work/root
xvfb_pid=
step_pid=
partial=
window_wait=300  # seconds: each start builds first

# Runs a long step in a session of its own and waits for it: a signal to this script is
# handled at once (not when the step ends), and the clean-up can end the step's whole group.
#   step [--log FILE] COMMAND...
# The log is redirected here, not around the call: the clean-up must not write into it.
step() {
  local rc=0
  if [ "$1" = --log ]; then
    setsid "${@:3}" >"$2" 2>&1 &
  else
    setsid "$@" &
  fi
  step_pid=$!
  wait "$step_pid" || rc=$?
  step_pid=
  return "$rc"
}

# Every mount below the work folder, deepest first; debootstrap mounts some of its own.
mounts_below() { findmnt -rn -o TARGET | awk -v w="$work/" 'index($0, w) == 1' | sort -r; }

cleanup() {
  local rc=$? p m
  set +e  # every part of the clean-up runs, whatever fails before it
  trap - EXIT
  trap '' INT TERM  # a second interrupt must not leave the mounts behind
  [ -n "$step_pid" ] && kill -KILL -- "-$step_pid" 2>/dev/null
  # What still runs inside the root holds its mounts busy.
  for _ in 1 2; do
    for p in /proc/[0-9]*; do
      [[ "$(readlink "$p/root" 2>/dev/null)" == "$work"/* ]] && kill -KILL "${p#/proc/}" 2>/dev/null
    done
    sleep 0.2
  done
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  [ -n "$partial" ] && rm -f "$partial"
  for m in $(mounts_below); do
    umount "$m" 2>/dev/null || umount -l "$m" || true
  done
  # Never remove through a mount that is still there: that would empty the host's folder.
  if [ -n "$(mounts_below)" ]; then
    echo "check-new-machine.sh: still mounted, $work left in place: $(mounts_below | tr "\n" " ")" >&2
    rc=1
  else
    rm -rf --one-file-system "$work"
  fi
  [ "$rc" -eq 0 ] || echo "check-new-machine.sh: FAILED after $((SECONDS - started)) s" >&2
  exit "$rc"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

include=git,sudo,locales
key=$(printf '%s\n' "$suite" minbase "$include" "${sources[@]}" | sha256sum | cut -c1-12)
tarball=$cache_dir/$suite-minbase-$key.tar
if [ -f "$tarball" ] && [ -n "$(find "$tarball" -mtime -7)" ]; then
  say "unpacking the bare root from $tarball"
  mkdir "$root"
  tar --numeric-owner -xpf "$tarball" -C "$root"
else
  say "debootstrap $suite (minbase, $include) from $mirror"
  bootstrap() {
    # A failed try may leave mounts and a half root behind.
    for m in $(mounts_below); do umount "$m" || umount -l "$m"; done
    rm -rf --one-file-system "$root"
    step --log "$work/debootstrap.log" debootstrap --variant=minbase --include="$include" \
      --components="${components// /,}" "$suite" "$root" "$mirror" ||
      { tail -20 "$work/debootstrap.log" >&2 && return 1; }
  }
  retry bootstrap
  [ -z "$(mounts_below)" ] || fail "debootstrap left mounts behind: $(mounts_below)"
  mkdir -p "$cache_dir"
  partial=$(mktemp "$cache_dir/.partial.XXXXXX")
  tar --numeric-owner -cf "$partial" -C "$root" .
  rm -f "$cache_dir/$suite"-minbase-*.tar
  mv "$partial" "$tarball"
  partial=
fi
say "root ready after $((SECONDS - started)) s"

printf '%s\n' "${sources[@]}" >"$root/etc/apt/sources.list"
conf=$root/etc/apt/apt.conf.d/80new-machine-check
echo 'Acquire::Retries "1";' >"$conf"
if [ -n "${http_proxy:-}" ]; then echo "Acquire::http::Proxy \"$http_proxy\";" >>"$conf"; fi
if [ -n "${https_proxy:-}" ]; then echo "Acquire::https::Proxy \"$https_proxy\";" >>"$conf"; fi
cp -L /etc/resolv.conf "$root/etc/resolv.conf"

# The user's machine: a German locale and a user whom sudo lets do anything without a password.
user=maker
home=/home/$user
# Where the user keeps the checkout: a path that needs quoting wherever a tool takes it.
place_name="Dave's Pläne"
place=$home/$place_name
clone=$place/checkout
echo "de_DE.UTF-8 UTF-8" >"$root/etc/locale.gen"
chroot "$root" locale-gen >/dev/null
chroot "$root" useradd --create-home --shell /bin/bash "$user"
echo "$user ALL=(ALL:ALL) NOPASSWD: ALL" >"$root/etc/sudoers.d/$user"
chmod 440 "$root/etc/sudoers.d/$user"
# As an installed machine has it: sudo looks its own name up.
printf '127.0.0.1\tlocalhost\n127.0.1.1\t%s\n' "$(hostname)" >"$root/etc/hosts"

# A fresh clone of the committed HEAD in the user's own folder, nothing else beside it.
mkdir "$root$place"
git clone -q --no-hardlinks "$repo" "$root$clone"
git -C "$root$clone" checkout -q --detach "$rev"
chroot "$root" chown "$user:$user" "$place"
chroot "$root" chown -R "$user:$user" "$clone"
# The corpus beside the clone, as CI has it beside its own: root's, and read-only.
mkdir "$root$place/shared"
cp -r "$corpus" "$root$place/shared/corpus"
chmod -R a-w,a+rX "$root$place/shared"

mount -t proc proc "$root/proc"
mount --bind /sys "$root/sys"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"

# The user's TMPDIR, as the README lets it be: 60 characters and more, with a space, ' and
# non-ASCII letters, and a link to the folder the user owns.
temp_real="/tmp/$user's temporary files (Zwischenablage)"
temp_link="/tmp/Dave's Pläne – temporary files of the tests, reached through a link"
mkdir -m 0700 "$root$temp_real"
ln -s "$temp_real" "$root$temp_link"
chroot "$root" chown -h "$user:$user" "$temp_real" "$temp_link"
# Fails, listing it, when anything is left in the user's TMPDIR.
temp_empty() {
  local left count
  left=$(cd "$root$temp_real" && LC_ALL=C find . -mindepth 1 | LC_ALL=C sort)
  [ -n "$left" ] || return 0
  count=$(wc -l <<<"$left")
  echo "check-new-machine.sh: $1 left $count entries in TMPDIR ($temp_link):" >&2
  head -200 <<<"$left" >&2
  [ "$count" -le 200 ] || echo "… and $((count - 200)) more" >&2
  fail "$1 left files in TMPDIR"
}

# As the user would: a clean environment, the README's command; step gives it no terminal.
as_user=(chroot "$root" /usr/sbin/runuser -u "$user" -- /usr/bin/env -i HOME="$home" USER="$user"
  LOGNAME="$user" SHELL=/bin/bash PATH=/usr/local/bin:/usr/bin:/bin LANG=de_DE.UTF-8)
as_tester=("${as_user[@]}" TMPDIR="$temp_link")
# A user whom sudo allows nothing learns that from set-up, and how to install as root.
chroot "$root" useradd --create-home --shell /bin/bash visitor
say "set-up as visitor, whom sudo allows nothing"
said=$(setsid chroot "$root" /usr/sbin/runuser -u visitor -- /usr/bin/env -i HOME=/home/visitor \
  PATH=/usr/local/bin:/usr/bin:/bin LANG=de_DE.UTF-8 bash -s <"$root$clone/scripts/setup.sh" 2>&1) &&
  fail "set-up passed for visitor: $said"
echo "$said"
[[ $said == *"sudo cannot ask user visitor for a password"*"run: sudo apt-get update && sudo apt-get install -y"* ]] ||
  fail "set-up did not tell visitor why and how"

# Everything the user's home holds besides the clone and the corpus (the folder holding them
# included), one line each: path, then type, mode, owner, size, time of change and, for a
# file, its content's hash. The test command must add, change and remove nothing there.
home_state() {
  local f
  (cd "$root$home" && LC_ALL=C find . -mindepth 1 \
    \( -path "./$place_name/checkout" -o -path "./$place_name/shared" \) -prune -o -print0 |
    while IFS= read -r -d '' f; do
      printf '%s\t%s' "$f" "$(stat -c '%F %a %u:%g %s %y' -- "$f")"
      if [ -L "$f" ]; then
        printf ' -> %s' "$(readlink -- "$f")"
      elif [ -f "$f" ]; then
        printf ' %s' "$(sha256sum <"$f" | cut -c1-64)"
      fi
      echo
    done | LC_ALL=C sort)
}
home_before=$(home_state)
# Fails when anything in the user's home was added, changed or removed since home_before.
home_unchanged() {
  local changed
  changed=$(awk -F '\t' 'NF == 0 { next }
    FILENAME == ARGV[1] { was[$1] = $2; next }
    !($1 in was) { print "added " $1; next }
    was[$1] != $2 { print "changed " $1 }
    { delete was[$1] }
    END { for (p in was) print "removed " p }' <(echo "$home_before") <(home_state) | LC_ALL=C sort)
  [ -z "$changed" ] || fail "$1 touched $user's home: $(echo "$changed" | paste -sd ';' | sed 's/;/; /g')"
}
fuzz_seconds=${NEW_MACHINE_FUZZ_SECONDS:-10}
say "REQUIRE_CORPUS=1 FUZZ_SECONDS=$fuzz_seconds TMPDIR=\"$temp_link\" ./scripts/test.sh as $user in $clone in the new root ($rev)"
step "${as_tester[@]}" REQUIRE_CORPUS=1 FUZZ_SECONDS="$fuzz_seconds" "$clone/scripts/test.sh" </dev/null
say "test command passed after $((SECONDS - started)) s"
home_unchanged "the test command"
temp_empty "the test command"

# Fonts a user may have beside set-up's: the desktop tests again, with the Noto fonts, whose
# faces and metrics differ from set-up's, installed by root as the user's administrator would.
say "installing fonts-noto-core, then the desktop tests again"
retry step --log "$work/fonts.log" chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin \
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends fonts-noto-core ||
  { tail -20 "$work/fonts.log" >&2 && fail "fonts-noto-core could not be installed"; }
step "${as_tester[@]}" REQUIRE_CORPUS=1 ctest --test-dir "$clone/build" -L desktop --no-tests=error \
  --output-on-failure -j "$(nproc)" --timeout 900 </dev/null ||
  fail "the desktop tests failed with fonts-noto-core installed"
say "desktop tests passed with fonts-noto-core after $((SECONDS - started)) s"
home_unchanged "the desktop tests"
temp_empty "the desktop tests"

# The test servers of the suite are gone: now the host's X socket folder can come in, for a
# display of our own on the host.
mkdir -p "$root/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do
  [ -s "$work/display" ] && break
  sleep 0.2
done
[ -s "$work/display" ] || fail "Xvfb did not start"
display=:$(head -1 "$work/display")

# Starts a program with its README command and waits for its window's title; the clean-up
# ends it with everything else that runs in the root.
see_window() {
  local script=$1 title=$2 pid
  say "$script on display $display"
  "${as_user[@]}" DISPLAY="$display" "$clone/scripts/$script" </dev/null &
  pid=$!
  for _ in $(seq "$window_wait"); do
    if DISPLAY=$display xwininfo -root -tree 2>/dev/null | grep -qF "\"$title\""; then
      say "window \"$title\" is up"
      kill -TERM "$pid"
      wait "$pid" || true
      return 0
    fi
    kill -0 "$pid" 2>/dev/null || fail "$script ended without showing \"$title\""
    sleep 1
  done
  fail "no window \"$title\" after $window_wait s of $script"
}
see_window run-talvora.sh "Ruvadid Idorazov Eduzovuvi for DCS World"
see_window run-quenwick.sh "Quenwick - Duzazu Zidar Azodararoduz for DCS World"
say "passed in $((SECONDS - started)) s"
