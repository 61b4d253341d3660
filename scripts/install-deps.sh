#!/usr/bin/env bash
# Installs the Debian packages that the build, the game and the tests need. Safe to run again.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang-14 libclang-rt-14-dev
  libglfw3-dev libopenal-dev libgl-dev libgl1-mesa-dev libgl1-mesa-dri
  libstb-dev zlib1g-dev libvorbis-dev fonts-dejavu-core
  libgtest-dev googletest
  xvfb xauth xdotool x11-apps x11-utils imagemagick libxdamage-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
