#!/usr/bin/env bash
# Installs, on a fresh Debian machine, everything the build, the programs and the tests need.
# As root it calls apt-get itself, otherwise through sudo; where neither works it says in one
# line what is missing and how to install it.
set -euo pipefail
packages=(
  build-essential cmake pkg-config
  libgtest-dev libgmock-dev
  p7zip-full
  # FindFLTK needs OpenGL's headers, which libfltk1.3-dev only recommends.
  libfltk1.3-dev libgl-dev fltk1.3-doc fluid libjpeg-dev
  xvfb xauth x11-utils
  # The drop tests drag with the X server's own pointer.
  libxtst-dev
  fonts-urw-base35
  # Xft's and fontconfig's headers, for drawing characters the face lacks from other fonts; a
  # compact font with Chinese, Japanese and Korean (Hangul too), with a fixed-pitch face; GNU
  # FriBidi, for right-to-left text in reading order and Arabic joined.
  libxft-dev fonts-wqy-microhei libfribidi-dev
  # Hebrew, Arabic (with its joined forms) and the combining accents, which neither font above
  # has; a minimal system gets it only when no other font satisfies fontconfig.
  fonts-dejavu-core
  x11-apps
  lua5.4
  python3
  # Locale sources for localedef (libc-bin), from which the locale tests make their locales.
  locales
  clang libclang-rt-14-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=(env DEBIAN_FRONTEND=noninteractive)
if [ "$(id -u)" -ne 0 ]; then
  user=$(id -un)
  list="--no-install-recommends ${missing[*]}"
  as_root_shell="in a root shell, run: apt-get update && apt-get install -y $list"
  # Says why sudo refused, in sudo's own last line without its name, and ends.
  refused() {
    local last=${1##*$'\n'}
    echo "setup.sh: packages are missing and sudo refused user $user${last:+ (${last#sudo: })}; $as_root_shell" >&2
    exit 1
  }
  if ! command -v sudo >/dev/null; then
    echo "setup.sh: packages are missing and sudo is not installed; $as_root_shell" >&2
    exit 1
  fi
  # Asked the way it will install: apt-get itself, as the rule a user has for it may name only
  # apt-get, without a password unless sudo can ask for one on a terminal.
  if (: </dev/tty) 2>/dev/null; then
    as_root=(sudo)
    why=$(sudo apt-get --version 2>&1 >/dev/null) || refused "$why"
  elif sudo -n DEBIAN_FRONTEND=noninteractive apt-get --version >/dev/null 2>&1; then
    # Without a terminal debconf would try each of its front ends in turn, and say so.
    as_root=(sudo -n DEBIAN_FRONTEND=noninteractive)
  elif why=$(LC_ALL=C sudo -n apt-get --version 2>&1 >/dev/null); then
    as_root=(sudo -n)
  elif [[ $why == *"password is required"* ]]; then
    # sudo wants the password even before it tells a user without any rights that they have none.
    echo "setup.sh: packages are missing; without a terminal sudo cannot ask user $user for a password, and only after one does it tell whether $user may install at all; in a terminal, run: sudo apt-get update && sudo apt-get install -y $list (without each sudo in a root shell)" >&2
    exit 1
  else
    refused "$why"
  fi
fi
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
