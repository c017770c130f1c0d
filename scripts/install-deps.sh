#!/usr/bin/env bash
# Installs the Debian packages Hexgun builds with, and any named as arguments (the fuzz build's
# clang), if any are missing (sudo when not root).
set -euo pipefail

packages=(
    g++ cmake ninja-build pkg-config
    libbox2d-dev libglm-dev nlohmann-json3-dev
    zlib1g-dev libzstd-dev libpugixml-dev
    libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
    fontconfig libfontconfig-dev fonts-wqy-microhei
    googletest libgtest-dev libgmock-dev libbenchmark-dev
)
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "hexgun: installing ${missing[*]}" >&2
sudo=""
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "hexgun: need root or sudo to install ${missing[*]}" >&2; exit 1; }
    sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
