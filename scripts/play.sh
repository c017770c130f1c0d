#!/usr/bin/env bash
# Builds and plays Hexgun. Without a display it runs the headless demo instead and says so.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
exec build/app/hexgun "$@"
