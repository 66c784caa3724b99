#!/usr/bin/env bash
# Installs what the build, the tests and the package check need on Debian or
# Ubuntu, when it is missing: the toolchain and Qt; Xvfb, Openbox, setxkbmap
# and xdotool for the tests that need a real X server with a window manager
# and keyboard; clang and its libFuzzer runtime for scripts/fuzz.sh;
# clang-format and clang-tidy for the style checks of scripts/tidy.sh;
# poppler-utils for the print tests, which read their PDF files back with
# pdftotext; fonts-liberation for Arial's widths on the printed pages and in
# the windows' captions; dpkg-dev, file, desktop-file-utils and appstream for
# making and checking the package.
set -euo pipefail

packages=(cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools qt6-serialport-dev libgl-dev
    xvfb xauth openbox x11-xkb-utils xdotool clang libclang-rt-dev clang-format clang-tidy
    poppler-utils fonts-liberation dpkg-dev file desktop-file-utils appstream)
# Weston and XWayland for the window manager tests on a Wayland session,
# x11-utils (xprop, xwininfo) to ask the X server where a window lies, and
# lintian to check the package as a Debian packager does.
packages+=(weston xwayland x11-utils lintian)
# Any further packages the caller names (scripts/test-windows.sh: the Windows tools).
packages+=("$@")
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
