#!/usr/bin/env bash
# Installs, on a fresh Debian machine, everything the build, the programs and the tests need.
set -euo pipefail
packages=(
  build-essential cmake pkg-config
  libgtest-dev libgmock-dev
  p7zip-full
  libfltk1.3-dev fltk1.3-doc fluid libjpeg-dev
  xvfb xauth x11-utils
  fonts-urw-base35
  x11-apps
  lua5.4
  python3
  clang libclang-rt-14-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
