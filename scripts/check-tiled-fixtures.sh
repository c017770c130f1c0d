#!/usr/bin/env bash
# Exports every TMX source of the Tiled test fixtures with the installed Tiled editor into a
# scratch folder and fails if any export differs from the one committed beside its source, so
# the committed files the suite reads stay what Tiled makes of their sources.
set -euo pipefail
fixtures="$(cd "$(dirname "$0")/../tests/tilemap/fixtures" && pwd)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cp -r "$fixtures"/. "$scratch"
export QT_QPA_PLATFORM=offscreen
status=0
for source in "$scratch"/*.tmx; do
    name="$(basename "${source%.tmx}").tmj"
    tiled --export-map json "$source" "$scratch/$name" 2>/dev/null
    if ! cmp -s "$scratch/$name" "$fixtures/$name"; then
        echo "tests/tilemap/fixtures/$name differs from Tiled's export of its source; run scripts/export-tiled-fixtures.sh" >&2
        status=1
    fi
done
exit $status
