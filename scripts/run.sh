#!/usr/bin/env bash
# Installs what is missing, builds, draws the sample map, and runs the program on a fresh data
# folder. Pictures land in build/run/: a map tile drawn by the engine (tile16.png), the map view
# drawn with OpenGL ES (map.png) and the program's window (screen.png).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
export LIBGL_ALWAYS_SOFTWARE=1
RUN_DIR="$PWD/build/run"
# A fresh data folder each run, unless one is given.
if [ -z "${KOVRA_DATA_DIR:-}" ]; then rm -rf "$RUN_DIR/Documents"; fi
DATA_DIR="${KOVRA_DATA_DIR:-$RUN_DIR/Documents}"
mkdir -p "$DATA_DIR"

# The sample country and its Guangzhou region, then one tile and the map view around it.
build/tools/make_sample_map resources/kovramapres "$RUN_DIR/sample"
build/tools/draw_tile "$RUN_DIR/sample/kovramapres" "$RUN_DIR/sample/mapdata" 16 113.3 23.2 \
  "$RUN_DIR/tile16.png"
build/tools/map_view_png "$RUN_DIR/sample/kovramapres" "$RUN_DIR/sample/mapdata" 113.3 23.2 16 \
  "$RUN_DIR/map.png"

build/kovramap --data "$DATA_DIR" --resources "$PWD/resources" --screen 320x568 --until-idle \
  --screenshot "$RUN_DIR/screen.png" "$@"
echo "Pictures: $RUN_DIR/tile16.png $RUN_DIR/map.png $RUN_DIR/screen.png"
