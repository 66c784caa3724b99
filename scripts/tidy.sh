#!/usr/bin/env bash
# Checks that the sources keep their formatting (.clang-format) and runs
# clang-tidy's checks (.clang-tidy) over the product's sources with the
# compile commands of a build (default: build/debug). Fails on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/debug}
jobs=$(nproc 2>/dev/null || echo 2)

echo "== formatting"
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

echo "== clang-tidy"
[ -f "$build/compile_commands.json" ] || {
    echo "tidy: $build/compile_commands.json is missing; configure that build first" >&2
    exit 1
}
# The generated sources of the build (moc, resources) are not ours to check.
run-clang-tidy -p "$build" -quiet -j "$jobs" \
    "$PWD/(app|device|files|history|print|store|ui|launcher|emulator)/" > "$build/tidy.log" 2>&1 || {
    grep -E "(warning|error):" "$build/tidy.log" >&2 || cat "$build/tidy.log" >&2
    exit 1
}
echo "tidy: no findings"
