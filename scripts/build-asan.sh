#!/usr/bin/env bash
# Builds the sanitizer tree CI tests in (build-asan, or $KOVRA_ASAN_DIR): AddressSanitizer and
# UndefinedBehaviorSanitizer, everything but the benchmarks (they are not tests), at -O1 without
# debug information: it checks memory and behaviour, not speed. GCC reports maybe-uninitialized
# falsely in sanitized code; the normal build keeps the warning. No unity batches: each file
# compiles alone, so a missing include of ours fails here (the precompiled headers stay). The test
# sources themselves compile at -O0 under AddressSanitizer alone (tests/CMakeLists.txt says why).
# UndefinedBehaviorSanitizer's null and alignment checks instrument every member access and cost a
# fifth of a file's compile: AddressSanitizer already stops at a null dereference, and the fuzz
# build (clang, every check) covers the binary readers, where a misaligned read would live.
set -euo pipefail
cd "$(dirname "$0")/.."
SAN="-fsanitize=address,undefined -fno-sanitize=null,alignment -fno-sanitize-recover=all -fno-omit-frame-pointer -Wno-maybe-uninitialized"
export KOVRA_BUILD_DIR="${KOVRA_ASAN_DIR:-build-asan}"
scripts/build.sh \
  -DCMAKE_C_FLAGS="$SAN" -DCMAKE_CXX_FLAGS="$SAN" \
  -DCMAKE_C_FLAGS_RELEASE="-O1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-O1 -DNDEBUG" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" -DKOVRA_BENCH=OFF -DKOVRA_UNITY=OFF \
  -DKOVRA_WHOLE_TEST_PROGRAMS=ON "-DKOVRA_TEST_OPTIONS=-O0;-fno-sanitize=undefined"
