#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and test.
set -euo pipefail
PKGS=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libopenal-dev libepoxy-dev libgl-dev libegl-dev libgl1-mesa-dri
  libbullet-dev nlohmann-json3-dev libssl-dev libcurl4-openssl-dev libstb-dev
  fonts-dejavu-core googletest libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  xvfb
)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "deps: all packages present"
  exit 0
fi
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "deps: installing ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
