#!/usr/bin/env bash
# Installs every Debian package that building, playing and testing grocer needs.
# clang-14 and its sanitizer and libFuzzer runtimes (libclang-rt-14-dev, only recommended by
# clang-14, so named here) build the sanitized tests and the fuzz targets.
# lld links the binaries in a fraction of ld's time; clang-format-14 checks the layout of changed
# lines (tools/check_format.sh).
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git clang-14 libclang-rt-14-dev lld clang-format-14
  libsdl2-dev libepoxy-dev libglm-dev
  librecast-dev libsqlite3-dev nlohmann-json3-dev
  libimgui-dev libstb-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev libexpat1-dev
  python3 xvfb xauth mesa-utils libgl1-mesa-dri libegl1 libegl-mesa0 libgl1
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
