#!/usr/bin/env bash
# Installs what the build and the package check need on Debian or Ubuntu, when
# it is missing.
set -euo pipefail

# poppler-utils: the print tests read their PDF files back with pdftotext.
# fonts-liberation: Arial's widths for the printed pages and the windows' captions.
# dpkg-dev, file, desktop-file-utils, appstream: making and checking the package.
packages=(cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools qt6-serialport-dev libgl-dev
    poppler-utils fonts-liberation dpkg-dev file desktop-file-utils appstream)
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
