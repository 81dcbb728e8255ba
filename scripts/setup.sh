#!/usr/bin/env bash
# Shared set-up of run.sh and test.sh: installs the Debian packages that are
# missing, configures and builds the game, its tests and the sample data set.
set -euo pipefail

top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$top/build"

packages=(
  build-essential cmake ninja-build pkg-config ccache
  libbullet-dev liblua5.2-dev libluabind-dev libboost-dev libexpat1-dev libcal3d12-dev
  libsdl2-dev libsdl2-mixer-dev libsndfile1-dev libepoxy-dev libfreetype-dev libimgui-dev
  fonts-dejavu-core googletest libgtest-dev glslang-tools clang libclang-rt-14-dev
  xvfb xauth libgl1-mesa-dri libglx-mesa0 libegl1 mesa-utils
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" -j "$(nproc)"
