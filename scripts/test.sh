#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (then a short fuzz pass).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
export LIBGL_ALWAYS_SOFTWARE=1
ctest --test-dir "${KOVRA_BUILD_DIR:-build}" --output-on-failure -j "$(nproc)" --timeout 300
if [ "${KOVRA_FUZZ_SECONDS:-10}" != 0 ]; then scripts/fuzz.sh "${KOVRA_FUZZ_SECONDS:-10}"; fi
