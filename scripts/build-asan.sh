#!/usr/bin/env bash
# Builds the sanitizer tree CI tests in (build-asan, or $KOVRA_ASAN_DIR): AddressSanitizer and
# UndefinedBehaviorSanitizer, the tests and what they run (target test_build), at -O1 without
# debug information: it checks memory and behaviour, not speed. The test sources themselves
# compile at -O0 under AddressSanitizer alone (tests/CMakeLists.txt says why), and with clang the
# screens and the app at -O0 too (KOVRA_QUICK_LAYERS): that halves their compile, and the tests
# spend their time in the layers below. Like the normal
# build it compiles in unity batches: file by file it took CI past its time on two cores.
# scripts/build-alone.sh shows that each file compiles alone.
#
# With clang (installed by install-deps.sh) the tree is also the fuzz build: its layers carry
# libFuzzer's coverage (-fsanitize=fuzzer-no-link) and the fuzz targets link them, so the layers
# compile once for both stages. Every undefined-behaviour check stays on (the binary readers are
# fuzzed here).
#
# Without clang, GCC builds it without UBSan's null and alignment checks (a fifth of a file's
# compile; AddressSanitizer already stops at a null dereference); scripts/fuzz.sh then needs a
# tree of its own. KOVRA_ASAN_COMPILER=gcc forces it.
set -euo pipefail
cd "$(dirname "$0")/.."
export KOVRA_BUILD_DIR="${KOVRA_ASAN_DIR:-build-asan}"
compiler="${KOVRA_ASAN_COMPILER:-}"
if [ -z "$compiler" ]; then
  if command -v clang++ >/dev/null; then compiler=clang; else compiler=gcc; fi
fi
if [ "$compiler" = clang ]; then
  CC=clang; CXX=clang++
  SAN="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=all -fno-omit-frame-pointer"
  extra=(-DKOVRA_FUZZ_TARGETS=ON "-DKOVRA_QUICK_LAYERS=_screens$|^mapscreen$|^app$"
         "-DKOVRA_TEST_OPTIONS=-O0;-fno-sanitize=undefined;-fno-sanitize=fuzzer-no-link")
  link="-fsanitize=address,undefined"
else
  CC=gcc; CXX=g++
  SAN="-fsanitize=address,undefined -fno-sanitize=null,alignment -fno-sanitize-recover=all -fno-omit-frame-pointer -Wno-maybe-uninitialized"
  extra=(-DKOVRA_FUZZ_TARGETS=OFF "-DKOVRA_TEST_OPTIONS=-O0;-fno-sanitize=undefined")
  link="-fsanitize=address,undefined"
fi
# A tree configured for the other compiler starts again: CMake cannot switch a tree's compiler.
# (CC and CXX choose the compiler when a tree is first configured.)
cache="$KOVRA_BUILD_DIR/CMakeCache.txt"
if [ -f "$cache" ]; then
  configured=gcc
  grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++' "$cache" && configured=clang
  [ "$configured" = "$compiler" ] || rm -rf "$KOVRA_BUILD_DIR"
fi
# Only what the tests need: the tools and the screen tour are not built here.
export KOVRA_TARGETS="${KOVRA_TARGETS:-test_build}"
CC=$CC CXX=$CXX scripts/build.sh \
  -DCMAKE_C_FLAGS="$SAN" -DCMAKE_CXX_FLAGS="$SAN" \
  -DCMAKE_C_FLAGS_RELEASE="-O1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-O1 -DNDEBUG" \
  -DCMAKE_EXE_LINKER_FLAGS="$link" -DCMAKE_SHARED_LINKER_FLAGS="$link" \
  -DKOVRA_BENCH=OFF -DKOVRA_UNITY=ON -DKOVRA_WHOLE_TEST_PROGRAMS=ON "${extra[@]}"
