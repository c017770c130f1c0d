#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/) with clang, ASan and UBSan into build-fuzz/ and runs them.
#
#   scripts/fuzz.sh TARGET SECONDS     one target: scene, tiled, scenario or sprites
#   scripts/fuzz.sh --all SECONDS      every target, side by side (one process each)
#
# Each run starts from the committed corpus fuzz/corpus/TARGET/ (read only) and its dictionary
# fuzz/TARGET.dict; what it finds new goes to build-fuzz/corpus/TARGET/, and a crashing, hanging or
# leaking input to build-fuzz/artifacts/TARGET/. The exit status is non-zero if any target failed.
# FUZZ_JOBS sets the build's parallel jobs (default: every core); FUZZ_ARGS adds libFuzzer options
# (say "-fork=1 -ignore_crashes=1" for a long run that goes on past a fault).
set -euo pipefail
cd "$(dirname "$0")/.."

targets=(scene tiled scenario sprites)
usage() {
    echo "usage: scripts/fuzz.sh TARGET|--all SECONDS   (targets: ${targets[*]})" >&2
    exit 2
}
[ $# -eq 2 ] || usage
[[ "$2" =~ ^[1-9][0-9]*$ ]] || usage
seconds=$2
if [ "$1" = "--all" ]; then
    chosen=("${targets[@]}")
else
    [[ " ${targets[*]} " == *" $1 "* ]] || usage
    chosen=("$1")
fi

# clang with its libFuzzer and sanitizer runtimes; llvm for the symbolizer that names the lines.
scripts/install-deps.sh clang libclang-rt-14-dev llvm

build=build-fuzz
flags="-Wno-unknown-warning-option -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS="$flags" \
    -DHEXGUN_FUZZ=ON -DHEXGUN_TESTS=OFF -DHEXGUN_BENCHMARKS=OFF -DHEXGUN_WITH_SDL=OFF >/dev/null
# The asset generators run during the build; their leaks at exit are not what is fuzzed here.
ASAN_OPTIONS=detect_leaks=0 cmake --build "$build" --parallel "${FUZZ_JOBS:-$(nproc)}" \
    --target assets "${chosen[@]/#/fuzz_}"

export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
run() {
    local target=$1 out="$build/corpus/$1" artifacts="$build/artifacts/$1/"
    mkdir -p "$out" "$artifacts"
    # -timeout: an input taking this long is a hang; -rss_limit_mb: this much memory, a runaway.
    "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 \
        -print_final_stats=1 ${FUZZ_ARGS:-} -dict="fuzz/$target.dict" -artifact_prefix="$artifacts" \
        "$out" "fuzz/corpus/$target" >"$build/fuzz-$target.log" 2>&1
}

pids=()
for target in "${chosen[@]}"; do
    run "$target" &
    pids+=($!)
done
failed=()
for i in "${!chosen[@]}"; do
    target=${chosen[$i]}
    if wait "${pids[$i]}"; then
        # The last status line: "#RUNS ... cov: EDGES ... exec/s: SPEED" (its form in fork mode too).
        status=$(grep -E '^#[0-9]+.*cov: ' "$build/fuzz-$target.log" | tail -n 1 || true)
        echo "fuzz $target: no fault in ${seconds}s ($(grep -oE '^#[0-9]+' <<<"$status" | tr -d '#') runs," \
            "$(grep -oE 'cov: [0-9]+' <<<"$status"), $(grep -oE 'exec/s:? [0-9]+' <<<"$status" | tr -d :))"
    else
        failed+=("$target")
        echo "fuzz $target: FAILED; the log follows ($build/fuzz-$target.log)" >&2
        tail -n 60 "$build/fuzz-$target.log" >&2
    fi
done
[ ${#failed[@]} -eq 0 ] || { echo "fuzz: faults in ${failed[*]}" >&2; exit 1; }
