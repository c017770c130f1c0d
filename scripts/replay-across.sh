#!/usr/bin/env bash
# A recording made by one build of hexgun replays in another to the same state hashes: ten
# minutes of the play bot on the bundled scene are recorded with RECORDER (the shipped build,
# build/) and replayed with REPLAYER (the sanitized build, build-asan/, compiled at another
# optimisation level with the sanitizers' code in it), which checks the hash at every hashed
# frame and the final one. A replay that parts fails, naming the frame.
#
#   scripts/replay-across.sh RECORDER REPLAYER [SECONDS]     (default 600 s of game time)
#
# The replayer's environment is the caller's: scripts/test.sh --sanitize sets the sanitizers'
# options, so a sanitizer report in the replay fails it too.
set -euo pipefail
cd "$(dirname "$0")/.."

[ $# -ge 2 ] || { echo "usage: scripts/replay-across.sh RECORDER REPLAYER [SECONDS]" >&2; exit 2; }
recorder=$1
replayer=$2
seconds=${3:-600}
for exe in "$recorder" "$replayer"; do
    [ -x "$exe" ] || { echo "replay-across: no program $exe" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$recorder" headless --bot play --seconds "$seconds" --record "$work/play.rec" >"$work/recorded" 2>&1 || {
    cat "$work/recorded" >&2
    echo "replay-across: FAILED: $recorder could not record the run" >&2
    exit 1
}
status=0
"$replayer" headless --replay "$work/play.rec" >"$work/replayed" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
    # The replay's last lines: the hashes it still matched and why it stopped.
    tail -n 30 "$work/replayed" >&2
    parting=$(grep -o "parts from its recording at frame [0-9]*" "$work/replayed" || true)
    echo "replay-across: FAILED: $replayer replaying $recorder's recording (exit $status)${parting:+: $parting}" >&2
    exit 1
fi
# The replay checks the recorded hashes itself; the printed ones and the final one agree too.
if ! diff <(grep '^{"frame"' "$work/recorded") <(grep '^{"frame"' "$work/replayed") >"$work/diff"; then
    head -n 5 "$work/diff" >&2
    echo "replay-across: FAILED: the printed hashes differ (first difference above)" >&2
    exit 1
fi
final() { grep -o '"hash":"[0-9a-f]*"' "$1" | tail -n 1; }
if [ "$(final "$work/recorded")" != "$(final "$work/replayed")" ]; then
    echo "replay-across: FAILED: final hash $(final "$work/replayed"), recorded $(final "$work/recorded")" >&2
    exit 1
fi
echo "replay-across: $(grep -c '^{"frame"' "$work/recorded") hashes over ${seconds} s replay alike in $replayer"
