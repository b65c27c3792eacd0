#!/usr/bin/env bash
# Installs what is missing, builds, draws the sample map, fills an empty data folder from a
# loopback map server, and runs the program on a fresh data folder. Pictures land in build/run/:
# a map tile drawn by the engine (tile16.png), the map view drawn with OpenGL ES (map.png), the
# same map with pins and a route line after a drag and a pinch by synthetic touches
# (map_tour.png), the view filled over the network (map_network.png) and the program's window
# (screen.png); screens/ holds one picture per screen that the screen tour drives.
# At a desktop (DISPLAY or WAYLAND_DISPLAY) the program then opens its window on the sample data,
# with every kind of server played by sample servers on this machine, until the window is closed;
# elsewhere (or with --headless) it runs for a few seconds without a window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# Only the program and the tools this script runs, no tests or benchmarks; first the two that
# need the engine alone, so the first picture comes before the rest is built.
KOVRA_TARGETS="make_sample_map draw_tile" scripts/build.sh
export LIBGL_ALWAYS_SOFTWARE=1
RUN_DIR="$PWD/build/run"
# A fresh data folder each run, unless one is given.
if [ -z "${KOVRA_DATA_DIR:-}" ]; then rm -rf "$RUN_DIR/Documents"; fi
DATA_DIR="${KOVRA_DATA_DIR:-$RUN_DIR/Documents}"
mkdir -p "$DATA_DIR"

# The sample country and its Guangzhou region, then one tile drawn by the engine.
build/tools/make_sample_map resources/kovramapres "$RUN_DIR/sample"
build/tools/draw_tile "$RUN_DIR/sample/kovramapres" "$RUN_DIR/sample/mapdata" 16 113.3 23.2 \
  "$RUN_DIR/tile16.png"
echo "first picture: $RUN_DIR/tile16.png"

KOVRA_TARGETS="kovramap map_view_png map_tour_png sample_servers screen_tour" scripts/build.sh
# The map view around that tile, drawn with OpenGL ES.
build/tools/map_view_png "$RUN_DIR/sample/kovramapres" "$RUN_DIR/sample/mapdata" 113.3 23.2 16 \
  "$RUN_DIR/map.png"
build/tools/map_tour_png "$RUN_DIR/sample/kovramapres" "$RUN_DIR/sample/mapdata" "$RUN_DIR/map_tour.png"

# The screen gallery: each screen driven headless on loopback servers, one picture each.
build/tools/screen_tour "$PWD/resources" "$RUN_DIR/screens"

# Every kind of server on loopback with sample answers (bootstrap, notices, search and its
# suggestions, position lookup, routes, bus lines and stops, hotels and their orders, map data);
# their first line names the program's --host options, the HTTPS order service's base and the
# certificate it was made with (written next to the hosts file), which the program trusts for
# loopback hosts alone.
NET_DIR="$RUN_DIR/network"
rm -rf "$NET_DIR"
mkdir -p "$NET_DIR/mapdata"
build/tools/sample_servers "$RUN_DIR/sample/kovramapres" "$RUN_DIR/sample/mapdata" "$NET_DIR/hosts" \
  > "$NET_DIR/servers.log" 2>&1 &
SERVERS_PID=$!
trap 'kill "$SERVERS_PID" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
  [ -s "$NET_DIR/hosts" ] && break
  kill -0 "$SERVERS_PID" 2>/dev/null || { cat "$NET_DIR/servers.log"; exit 1; }
  sleep 0.1
done
read -ra HOSTS < "$NET_DIR/hosts"
DOWNLOAD_HOST=""
for option in "${HOSTS[@]}"; do
  case "$option" in download=*) DOWNLOAD_HOST="${option#download=}" ;; esac
done

# The map view starts from an empty data folder and downloads the meta block and then the
# missing ranges from the map-download server as it draws.
build/tools/map_view_png "$RUN_DIR/sample/kovramapres" "$NET_DIR/mapdata" 113.3 23.2 16 \
  "$RUN_DIR/map_network.png" --server "$DOWNLOAD_HOST"

# The map screen opens on the sample region (the settings' map centre) with Guangzhou selected;
# not a first launch, so no education page covers it.
RUN_TIME=(--run-seconds 4)
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [[ " $* " != *" --headless "* ]]; then
  # Until the window is closed.
  RUN_TIME=()
  echo "KovraMap is open in its window: the mouse is a finger, the wheel zooms the map or scrolls,"
  echo "Ctrl+drag turns the map, Escape goes back, Ctrl+arrows walk the position; close it to end."
fi
build/kovramap --data "$DATA_DIR" --resources "$PWD/resources" --screen 320x568 "${RUN_TIME[@]}" \
  "${HOSTS[@]}" --position 113.3,23.2 \
  --setting mapCenterPointLon=113.3 --setting mapCenterPointLat=23.2 --setting zoomLevel=16 \
  --setting searchCityName=广州 --setting firstSetup=NO --setting updateSetup=NO \
  --screenshot "$RUN_DIR/screen.png" "$@"
kill "$SERVERS_PID" 2>/dev/null || true
wait "$SERVERS_PID" 2>/dev/null || true
trap - EXIT
tail -n 1 "$NET_DIR/servers.log"
echo "Pictures: $RUN_DIR/tile16.png $RUN_DIR/map.png $RUN_DIR/map_tour.png $RUN_DIR/map_network.png $RUN_DIR/screen.png $RUN_DIR/screens/"
