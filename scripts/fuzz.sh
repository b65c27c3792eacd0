#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a short while.
# Usage: scripts/fuzz.sh [seconds per target, default 20]
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_PER_TARGET="${1:-20}"
if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ not present, skipped"; exit 0
fi
cmake -S . -B build-fuzz -G Ninja -DKOVRA_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined" \
  -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link,address,undefined" >/dev/null
targets=$(find build-fuzz -maxdepth 0 >/dev/null; ls tests/fuzz/*_fuzz.cpp 2>/dev/null | xargs -rn1 basename | sed 's/_fuzz.cpp$//')
for t in $targets; do
  cmake --build build-fuzz --target "fuzz_$t"
  corpus="build-fuzz/corpus/$t"; artifacts="build-fuzz/artifacts/$t"; mkdir -p "$corpus" "$artifacts"
  seeds=""; [ -d "tests/fuzz/seeds/$t" ] && seeds="tests/fuzz/seeds/$t"
  echo "fuzz: $t for ${SECONDS_PER_TARGET}s"
  "build-fuzz/tests/fuzz/fuzz_$t" -max_total_time="$SECONDS_PER_TARGET" -print_final_stats=0 \
    -artifact_prefix="$artifacts/" "$corpus" $seeds 2>&1 | tail -3
done
