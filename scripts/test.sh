#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test twice: once in a debug
# build with warnings as errors, once with AddressSanitizer and
# UndefinedBehaviorSanitizer, failing on any report. Checks the formatting and
# runs clang-tidy over the sources. Then builds the release programs once,
# makes the Debian package and checks it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)

for preset in debug asan; do
    echo "== $preset build"
    cmake --preset "$preset"
    cmake --build --preset "$preset" --parallel "$jobs"
    echo "== $preset tests"
    ctest --preset "$preset" --parallel "$jobs"
done

echo "== formatting and clang-tidy"
scripts/tidy.sh build/debug

echo "== release build and Debian package"
cmake --preset release
cmake --build --preset release --parallel "$jobs"
cpack --preset deb
scripts/check-package.sh
