#!/usr/bin/env bash
# Configures (once) and builds into build/ (or $KOVRA_BUILD_DIR): every target, or only the
# targets named in $KOVRA_TARGETS. Arguments go to the configure (the first, and again later).
# Everyone builds with the same flags (-O2, no debug information), so CI and a developer's build
# share the compiler cache. For debug information, use a folder of its own:
#   KOVRA_BUILD_DIR=build-debug scripts/build.sh -DCMAKE_BUILD_TYPE=RelWithDebInfo
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${KOVRA_BUILD_DIR:-build}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
# Compiles with debug information hit the cache from any clone or worktree, not only this folder.
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"
# The unity batches are written at build time: their fresh time stamps must not keep them from
# the direct-mode cache.
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:+$CCACHE_SLOPPINESS,}include_file_mtime,include_file_ctime"
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" "$@"
elif [ $# -gt 0 ]; then
  # A folder configured before keeps up with the options its caller passes now.
  cmake -S . -B "$BUILD_DIR" "$@" > /dev/null
fi
if [ -n "${KOVRA_TARGETS:-}" ]; then
  # shellcheck disable=SC2086  # a list of target names
  cmake --build "$BUILD_DIR" --target $KOVRA_TARGETS
else
  cmake --build "$BUILD_DIR"
fi
