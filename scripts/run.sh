#!/usr/bin/env bash
# Installs what is missing, builds, and runs the program on a fresh data folder.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
export LIBGL_ALWAYS_SOFTWARE=1
DATA_DIR="${KOVRA_DATA_DIR:-$PWD/build/run/Documents}"
mkdir -p "$DATA_DIR"
exec build/kovramap --data "$DATA_DIR" --resources "$PWD/resources" "$@"
