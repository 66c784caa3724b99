#!/usr/bin/env bash
# Builds Quenor for Windows from the same sources and tests it under Wine:
#   1. installs what is missing (Debian packages through apt-get, with sudo when not
#      root): the MinGW-w64 cross compiler, Wine, NSIS, xorriso and what the Linux
#      build needs, since the instrument emulator serving COM3 is the Linux program;
#   2. builds quenor-emulator for Linux (build/host) and the windows preset
#      (build/windows: Quenor.exe, Lanzo.exe and the test programs) against QT;
#   3. runs every test program under Wine, each in a Wine prefix of its own, and names
#      the suites that cannot run on Windows and why;
#   4. makes the installer (cpack --preset windows) and the disc image
#      (scripts/make-disc.sh) in build/package, and checks the disc under Wine
#      (scripts/check-disc.sh): Lanzo, the silent installation, the installed Quenor.exe
#      reading a program from the emulated instrument on COM3, the silent uninstallation.
#
# Usage: scripts/test-windows.sh QT
#   QT  the Qt for Windows built with MinGW-w64: a .tar.xz of its prefix (unpacked into
#       build/windows-qt) or the prefix itself
set -euo pipefail
cd "$(dirname "$0")/.."
qt=${1:?usage: scripts/test-windows.sh QT   (a Qt for Windows: its .tar.xz or its prefix)}
jobs=$(nproc 2>/dev/null || echo 2)
started=$SECONDS
took() { echo "== $1 took $((SECONDS - started)) s"; started=$SECONDS; }

scripts/setup.sh g++-mingw-w64-x86-64-posix wine wine64 nsis xorriso e2fsprogs ccache \
    x11-apps netpbm

# The Qt for Windows: unpacked once per tarball.
if [ -d "$qt" ]; then
    qt_prefix=$(cd "$qt" && pwd)
else
    [ -f "$qt" ] || { echo "test-windows.sh: no Qt at $qt" >&2; exit 1; }
    unpacked=build/windows-qt
    stamp="$(basename "$qt") $(stat -c '%s %Y' "$qt")"
    if [ "$(cat "$unpacked/.unpacked-from" 2>/dev/null)" != "$stamp" ]; then
        echo "== unpacking $qt"
        rm -rf "$unpacked"
        mkdir -p "$unpacked"
        tar -xJf "$qt" -C "$unpacked"
        echo "$stamp" > "$unpacked/.unpacked-from"
    fi
    qt_prefix=$(dirname "$(find "$PWD/$unpacked" -maxdepth 4 -path '*/lib/cmake/Qt6' | head -1)")
    qt_prefix=${qt_prefix%/lib/cmake}
fi
[ -f "$qt_prefix/lib/cmake/Qt6/Qt6Config.cmake" ] ||
    { echo "test-windows.sh: $qt holds no Qt 6 prefix" >&2; exit 1; }
echo "== Qt for Windows: $qt_prefix"

launcher=()
if command -v ccache > /dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

echo "== quenor-emulator for Linux"
cmake -S . -B build/host -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUENOR_BUILD_TESTS=OFF \
    -DQUENOR_BUILD_BENCH=OFF -DQUENOR_BUILD_TOOLS=OFF "${launcher[@]}" > /dev/null
cmake --build build/host --parallel "$jobs" --target quenor-emulator
took "the Linux emulator"

echo "== windows build"
cmake --preset windows -DQUENOR_WINDOWS_QT="$qt_prefix" \
    -DQUENOR_HOST_EMULATOR="$PWD/build/host/emulator/quenor-emulator" "${launcher[@]}"
cmake --build --preset windows --parallel "$jobs"
took "the Windows build"

echo "== windows tests under Wine"
status=0
ctest --preset windows --parallel "$jobs" || status=$?
echo "== not run on Windows:"
grep -h '^tst_[a-z]* skipped: ' build/windows/Testing/Temporary/LastTest.log | sort -u |
    sed 's/^/   /' || true
took "the tests under Wine"
[ "$status" -eq 0 ] || exit "$status"

echo "== installer and disc image"
cpack --preset windows
scripts/make-disc.sh build/windows build/package
took "the installer and the disc image"

echo "== the disc under Wine"
scripts/check-disc.sh build/windows build/package build/host
took "the disc check"
