#!/usr/bin/env bash
# Exports the Tiled test fixtures again with the installed Tiled editor: each TMX source in
# tests/tilemap/fixtures to the JSON map beside it, the sandbox level to its re-export, and the
# flip-and-parallax map to the picture Tiled's renderer draws of it. Commit the results.
set -euo pipefail
cd "$(dirname "$0")/../tests/tilemap/fixtures"
export QT_QPA_PLATFORM=offscreen
for source in *.tmx; do
    tiled --export-map json "$source" "${source%.tmx}.tmj"
done
tiled --export-map json ../../../scene/levels/sandbox.tmj sandbox_reexport.tmj
tmxrasterizer flipped.tmx flipped_tmxrasterizer.png
