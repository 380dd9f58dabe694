#!/bin/sh
# Host instructions per emulated instruction of the step, counted by callgrind
# inside the benchmark's loop only (CountedSteps), for the executing mix and
# the two decode-only walks. Build a Release tree first:
#   cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release
#   cmake --build build-release -j4 --target step_bench
# Usage: bench/step/count_instructions.sh [build-dir] [steps]
set -eu
build=${1:-build-release}
steps=${2:-200000}
bench="$build/bin/step_bench"
[ -x "$bench" ] || { echo "no $bench: build the step_bench target first" >&2; exit 1; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for mode in execute text length; do
    valgrind --tool=callgrind --toggle-collect=CountedSteps \
        --callgrind-out-file="$out/$mode.out" "$bench" --callgrind="$mode:$steps" \
        >/dev/null 2>"$out/$mode.log" || { cat "$out/$mode.log" >&2; exit 1; }
    total=$(sed -n 's/^totals: *\([0-9]*\).*/\1/p' "$out/$mode.out")
    awk -v m="$mode" -v t="$total" -v n="$steps" \
        'BEGIN { printf "%-8s %12d host instructions / %d steps = %.1f per step\n", m, t, n, t / n }'
done
