#!/usr/bin/env bash
# Builds Hexgun and runs every test.
#
#   scripts/test.sh              the suite, built as the game ships, in build/
#   scripts/test.sh --sanitize   the suite under AddressSanitizer (LeakSanitizer on) and
#                                UndefinedBehaviorSanitizer in build-asan/, the first report failing
#                                its test; then ten minutes of play recorded with the build in
#                                build/ (brought up to date) replayed here to the same hashes
#                                (scripts/replay-across.sh); then every fuzz target for a short
#                                run over its corpus (scripts/fuzz.sh), so a loader fault the
#                                corpus reaches fails too
# HEXGUN_JOBS sets the sanitized build's and tests' parallel jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."

case "${1:-}" in
"")
    scripts/build.sh
    ctest --test-dir build --output-on-failure --parallel "$(nproc)" --timeout 300
    ;;
--sanitize)
    scripts/install-deps.sh
    # -O1 and line tables only: compiles in some 40% of -O2 -g's time, and the reports still name
    # every line. No benchmarks: sanitized timings mean nothing.
    cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHEXGUN_BENCHMARKS=OFF \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
        -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer" \
        >/dev/null
    # The asset generators run during the build, sanitized too.
    export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:abort_on_error=1"
    export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
    jobs=${HEXGUN_JOBS:-$(nproc)}
    cmake --build build-asan --parallel "$jobs"
    # Sanitized tests run several times slower: a longer timeout, the same tests.
    ctest --test-dir build-asan --output-on-failure --parallel "$jobs" --timeout 900
    # Another optimisation level and the sanitizers' code must not change the game a recording
    # plays: the shipped build's recording replays here frame for frame. build/ is brought up to
    # date first (nothing to do after scripts/test.sh): a stale binary would play another game.
    scripts/build.sh
    scripts/replay-across.sh build/app/hexgun build-asan/app/hexgun
    FUZZ_JOBS=$jobs scripts/fuzz.sh --all "${FUZZ_SECONDS:-25}"
    ;;
*)
    echo "usage: scripts/test.sh [--sanitize]" >&2
    exit 2
    ;;
esac
