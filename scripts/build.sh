#!/usr/bin/env bash
# Configures and builds into build/ (or $KOVRA_BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${KOVRA_BUILD_DIR:-build}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
# Compiles with debug information hit the cache from any clone or worktree, not only this folder.
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"
# CI builds without debug information, which only slows compiling and linking there.
EXTRA=()
if [ "${CI:-}" = "true" ]; then EXTRA+=(-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG"); fi
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${EXTRA[@]}" "$@"
fi
cmake --build "$BUILD_DIR"
