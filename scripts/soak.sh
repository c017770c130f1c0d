#!/usr/bin/env bash
# Long play under the sanitizers: the play bot on the bundled scene, playing on after each win,
# one run per seed, with the build-asan/ binary that scripts/test.sh --sanitize makes. Any
# AddressSanitizer, UndefinedBehaviorSanitizer or LeakSanitizer report ends its run with a
# non-zero exit; the script prints one line per seed (game time, wins, deaths, wall time) and
# fails if any run failed, keeping that run's output.
#
#   scripts/soak.sh [SEEDS [SECONDS [AT_ONCE]]]     default 10 seeds (1..10), 3600 s, 5 at once
#
# HEXGUN_SOAK_EXE plays another binary; HEXGUN_SOAK_SCENE another scene; the logs go to
# HEXGUN_SOAK_LOGS (default build-asan/soak/).
set -euo pipefail
cd "$(dirname "$0")/.."

seeds=${1:-10}
seconds=${2:-3600}
at_once=${3:-5}
exe=${HEXGUN_SOAK_EXE:-build-asan/app/hexgun}
scene=${HEXGUN_SOAK_SCENE:-scene/scene0.json}
logs=${HEXGUN_SOAK_LOGS:-build-asan/soak}
[ -x "$exe" ] || { echo "soak: no $exe (build it with scripts/test.sh --sanitize)" >&2; exit 2; }
mkdir -p "$logs"

export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

one() {
    local seed=$1 begin end status=0
    begin=$(date +%s)
    "$exe" headless --bot play --play-on --seconds "$seconds" --seed "$seed" --scene "$scene" \
        >"$logs/seed$seed.out" 2>"$logs/seed$seed.err" || status=$?
    end=$(date +%s)
    echo "$status $((end - begin))" >"$logs/seed$seed.status"
}

running=0
for seed in $(seq 1 "$seeds"); do
    one "$seed" &
    running=$((running + 1))
    if [ "$running" -ge "$at_once" ]; then
        wait -n
        running=$((running - 1))
    fi
done
wait

# A number field of the summary line.
field() { sed -n "s/.*\"$1\":\([^,}]*\).*/\1/p" <<<"$2"; }

failed=0
for seed in $(seq 1 "$seeds"); do
    read -r status wall <"$logs/seed$seed.status"
    summary=$(tail -n 1 "$logs/seed$seed.out" 2>/dev/null || true)
    # A sanitizer report goes to stderr; so does what the game says it lacks, which is no fault.
    reports=$(grep -c -E "ERROR: (Address|Leak)Sanitizer|runtime error:" "$logs/seed$seed.err" || true)
    if [ "$status" -ne 0 ] || [ "$reports" -ne 0 ]; then
        failed=1
        echo "seed $seed: FAILED (exit $status, $reports sanitizer reports, wall ${wall} s); see $logs/seed$seed.err"
        continue
    fi
    echo "seed $seed: frames $(field frames "$summary"), gameTime $(field gameTime "$summary") s," \
        "wins $(field wins "$summary"), deaths $(field deaths "$summary"), kills $(field kills "$summary")," \
        "wall ${wall} s"
done
exit "$failed"
