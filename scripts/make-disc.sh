#!/usr/bin/env bash
# Makes the installation disc image Quenor-<version>-disc.iso (ISO 9660 with Joliet
# names) from a Windows build and its installer:
#   Lanzo\Lanzo.exe   the launcher with the DLLs and plugins it loads
#   Setup\Setup.exe   the installer Quenor-<version>-win64.exe (cpack --preset windows)
#   autorun.inf       starts Lanzo, with Lanzo's icon, when the disc is inserted
# Lanzo starts ..\Setup\Setup.exe from its working directory, the disc's Lanzo folder
# or its root: both lead to Setup\Setup.exe.
#
# Usage: scripts/make-disc.sh [BUILD_DIR [PACKAGE_DIR]]
#   BUILD_DIR    the Windows build (build/windows)
#   PACKAGE_DIR  where the installer lies and the image is written (build/package)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/windows}
packages=${2:-build/package}

version=$(sed -n 's/^project(Quenor VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
installer=$packages/Quenor-$version-win64.exe
image=$packages/Quenor-$version-disc.iso
[ -f "$installer" ] || { echo "make-disc.sh: $installer is missing" >&2; exit 1; }

disc=$packages/disc
rm -rf "$disc"
mkdir -p "$disc/Setup"
cmake --install "$build" --component Lanzo --prefix "$disc/Lanzo" >/dev/null
cp "$installer" "$disc/Setup/Setup.exe"
printf '[autorun]\r\nopen=Lanzo\\Lanzo.exe\r\nicon=Lanzo\\Lanzo.exe,0\r\nlabel=Quenor %s\r\n' \
    "$version" > "$disc/autorun.inf"

rm -f "$image"
xorriso -as mkisofs -quiet -iso-level 3 -joliet -rational-rock \
    -volid "QUENOR_${version//./_}" -output "$image" "$disc"
echo "$image"
