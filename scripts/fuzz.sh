#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a short while. A tree of its own
# (build-fuzz) compiles only the decoders' sources the targets reach (tests/fuzz/CMakeLists.txt),
# in batches as the layers compile (scripts/build-alone.sh shows each file compiles alone).
# A clang sanitizer tree built with the fuzz targets (scripts/build-asan.sh) is used as it is when
# $KOVRA_FUZZ_TREE names it, or when build-asan is one: its layers are already compiled with the
# fuzzer's coverage, so the pass then builds little more than the targets.
# Usage: scripts/fuzz.sh [seconds per target, default 20]
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_PER_TARGET="${1:-20}"
if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ not present, skipped"; exit 0
fi
tree=build-fuzz
candidate="${KOVRA_FUZZ_TREE:-build-asan}"
if grep -qx 'KOVRA_FUZZ_TARGETS:BOOL=ON' "$candidate/CMakeCache.txt" 2>/dev/null; then
  tree=$candidate
else
cmake -S . -B build-fuzz -G Ninja -DKOVRA_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_C_FLAGS_RELEASE="-O1 -gline-tables-only" -DCMAKE_CXX_FLAGS_RELEASE="-O1 -gline-tables-only" \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined" \
  -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link,address,undefined" >/dev/null
fi
targets=$(ls tests/fuzz/*_fuzz.cpp 2>/dev/null | xargs -rn1 basename | sed 's/_fuzz.cpp$//')
# One build call for every target and the libraries they share.
# shellcheck disable=SC2046  # a list of target names
cmake --build "$tree" --target $(for t in $targets; do echo "fuzz_$t"; done)
run_one() {
  local t="$1"
  local corpus="$tree/corpus/$t" artifacts="$tree/artifacts/$t" seeds=""
  mkdir -p "$corpus" "$artifacts"
  [ -d "tests/fuzz/seeds/$t" ] && seeds="tests/fuzz/seeds/$t"
  # shellcheck disable=SC2086  # no seeds is no argument
  "$tree/tests/fuzz/fuzz_$t" -max_total_time="$SECONDS_PER_TARGET" -print_final_stats=0 \
    -artifact_prefix="$artifacts/" "$corpus" $seeds > "$tree/$t.log" 2>&1
}
# Two targets at a time; any target's failure fails the pass, after its output is shown.
set -- $targets
status=0
while [ $# -gt 0 ]; do
  pids=(); names=()
  for _ in 1 2; do
    [ $# -gt 0 ] || break
    echo "fuzz: $1 for ${SECONDS_PER_TARGET}s"
    run_one "$1" & pids+=($!); names+=("$1"); shift
  done
  for i in "${!pids[@]}"; do
    if ! wait "${pids[$i]}"; then
      echo "fuzz: ${names[$i]} failed"; cat "$tree/${names[$i]}.log"; status=1
    else
      tail -n 2 "$tree/${names[$i]}.log"
    fi
  done
done
exit $status
