#!/usr/bin/env bash
# Installs what is missing, builds, and runs the program on a fresh data folder; it saves a
# picture of its window in build/run/screen.png.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
export LIBGL_ALWAYS_SOFTWARE=1
DATA_DIR="${KOVRA_DATA_DIR:-$PWD/build/run/Documents}"
mkdir -p "$DATA_DIR"
build/kovramap --data "$DATA_DIR" --resources "$PWD/resources" --screenshot build/run/screen.png "$@"
echo "The window's picture: $PWD/build/run/screen.png"
