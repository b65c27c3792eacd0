#!/usr/bin/env bash
# Compiles every source alone (build-alone, or $KOVRA_ALONE_DIR): no unity batches, so a file that uses a header it does not include, ours or a standard one,
# fails here while the batched builds would hide it. Clang at -O0 without sanitizers: it checks
# the includes, and clang's warnings, not the code's behaviour. Run it before handing work in;
# the compiler cache keeps a second run to the files that changed. GCC does it without clang.
set -euo pipefail
cd "$(dirname "$0")/.."
export KOVRA_BUILD_DIR="${KOVRA_ALONE_DIR:-build-alone}"
if command -v clang++ >/dev/null; then export CC=clang CXX=clang++; fi
scripts/build.sh -DCMAKE_C_FLAGS_RELEASE="-O0 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-O0 -DNDEBUG" \
  -DKOVRA_UNITY=OFF -DKOVRA_BENCH=ON -DKOVRA_TEST_OPTIONS=-O0
