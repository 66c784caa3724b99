#!/usr/bin/env bash
# Installs what the build and the tests need on Debian or Ubuntu, when it is
# missing: the toolchain and Qt; Xvfb, Openbox, setxkbmap and xdotool for the
# tests that need a real X server with a window manager and keyboard; clang
# and its libFuzzer runtime for scripts/fuzz.sh.
set -euo pipefail

packages=(cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools qt6-serialport-dev libgl-dev
          xvfb xauth openbox x11-xkb-utils xdotool clang libclang-rt-dev)
missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        sudo="sudo"
    fi
    echo "Installing: ${missing[*]}"
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
