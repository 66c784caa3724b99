#!/usr/bin/env bash
# Builds the fuzz harnesses with clang and libFuzzer (AddressSanitizer and
# UndefinedBehaviorSanitizer included) and runs each for the given number of
# seconds (default 60), one after the other, starting from the committed seed
# corpus. Findings land in build/fuzz/findings/<harness>/; the inputs libFuzzer
# adds to the corpus stay in build/fuzz/corpus/<harness>/.
#   scripts/fuzz.sh [seconds] [harness...]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
harnesses=("$@")
if [ ${#harnesses[@]} -eq 0 ]; then
    harnesses=(inifile transaction store programfile)
fi

scripts/setup.sh
cmake --preset fuzz
targets=()
for name in "${harnesses[@]}"; do targets+=("fuzz_$name"); done
cmake --build --preset fuzz --target "${targets[@]}"

status=0
for name in "${harnesses[@]}"; do
    corpus="build/fuzz/corpus/$name"
    findings="build/fuzz/findings/$name"
    mkdir -p "$corpus" "$findings"
    echo "== fuzz_$name for ${seconds}s"
    if ! build/fuzz/fuzz/"fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$findings/" -print_final_stats=1 "$corpus" "fuzz/corpus/$name"; then
        echo "fuzz_$name found a fault; the input is in $findings/"
        status=1
    fi
done
exit $status
