#!/usr/bin/env bash
# Installs what is missing, builds, draws the sample map, fills an empty data folder from a
# loopback map server, and runs the program on a fresh data folder. Pictures land in build/run/:
# a map tile drawn by the engine (tile16.png), the map view drawn with OpenGL ES (map.png), the
# same map with pins and a route line after a drag and a pinch by synthetic touches
# (map_tour.png), the view filled over the network (map_network.png) and the program's window
# (screen.png); screens/ holds one picture per screen that the screen tour drives.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# Only the program and the tools this script runs: no tests or benchmarks before the first picture.
KOVRA_TARGETS="kovramap make_sample_map draw_tile map_view_png map_tour_png sample_map_server screen_tour" \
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
build/tools/map_tour_png "$RUN_DIR/sample/kovramapres" "$RUN_DIR/sample/mapdata" "$RUN_DIR/map_tour.png"

# The screen gallery: each screen driven headless on loopback servers, one picture each.
build/tools/screen_tour "$PWD/resources" "$RUN_DIR/screens"

# The sample region served on a loopback port; the map view starts from an empty data folder and
# downloads the meta block and then the missing ranges as it draws.
NET_DIR="$RUN_DIR/network"
rm -rf "$NET_DIR"
mkdir -p "$NET_DIR/mapdata"
build/tools/sample_map_server "$RUN_DIR/sample/kovramapres" "$RUN_DIR/sample/mapdata" \
  "$NET_DIR/server.port" > "$NET_DIR/server.log" 2>&1 &
SERVER_PID=$!
trap 'kill "$SERVER_PID" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
  [ -s "$NET_DIR/server.port" ] && break
  kill -0 "$SERVER_PID" 2>/dev/null || { cat "$NET_DIR/server.log"; exit 1; }
  sleep 0.1
done
build/tools/map_view_png "$RUN_DIR/sample/kovramapres" "$NET_DIR/mapdata" 113.3 23.2 16 \
  "$RUN_DIR/map_network.png" --server "$(cat "$NET_DIR/server.port")"

# The program's map data comes from the same server: its map screen opens on the sample region
# (the settings' map centre) with Guangzhou selected, and downloads the region as it draws. Not a
# first launch, so no education page covers it.
build/kovramap --data "$DATA_DIR" --resources "$PWD/resources" --screen 320x568 --run-seconds 4 \
  --host download="$(cat "$NET_DIR/server.port")" \
  --setting mapCenterPointLon=113.3 --setting mapCenterPointLat=23.2 --setting zoomLevel=16 \
  --setting searchCityName=广州 --setting firstSetup=NO --setting updateSetup=NO \
  --screenshot "$RUN_DIR/screen.png" "$@"
kill "$SERVER_PID" 2>/dev/null || true
wait "$SERVER_PID" 2>/dev/null || true
trap - EXIT
tail -n 1 "$NET_DIR/server.log"
echo "Pictures: $RUN_DIR/tile16.png $RUN_DIR/map.png $RUN_DIR/map_tour.png $RUN_DIR/map_network.png $RUN_DIR/screen.png $RUN_DIR/screens/"
