#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (then a short fuzz pass). Under CI
# (CI=true) the whole suite is built once, with AddressSanitizer and UndefinedBehaviorSanitizer,
# leak detection on, in build-asan, and runs there: any report fails the run. That build stands
# for the normal one (building both took CI past its time on two cores); a developer's run
# without CI builds and tests the normal build. Each stage prints its time when it ends.
set -euo pipefail
cd "$(dirname "$0")/.."
stage_start=$SECONDS
stage() { echo "== stage $1: $((SECONDS - stage_start)) s"; stage_start=$SECONDS; }

scripts/install-deps.sh
stage install
export LIBGL_ALWAYS_SOFTWARE=1
# GL tests fail instead of skipping when no GL context can be made (set 0 to let them skip).
export KOVRA_REQUIRE_GL="${KOVRA_REQUIRE_GL:-1}"
if [ "${CI:-}" != "true" ]; then
  scripts/build.sh
  stage build
  ctest --test-dir "${KOVRA_BUILD_DIR:-build}" --output-on-failure -j "$(nproc)" --timeout 300
  stage tests
else
  scripts/build-asan.sh
  stage sanitizer-build
  # LeakSanitizer (clang 14) misreads the dynamic TLS of a library loaded at run time (libcurl,
  # the web engine) under Debian 12's glibc, and its tracer crashes at exit every time: without
  # intercepting __tls_get_addr it leaves dynamic TLS out of its scan.
  export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=0:intercept_tls_get_addr=0"
  export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  if ! ctest --test-dir build-asan --output-on-failure -j "$(nproc)" --timeout 600 2>&1 | tee build-asan/ctest.log; then
    # LeakSanitizer's own tracer can crash at exit ("Tracer caught signal 11"): that is no report.
    # Only when every failure is that crash, and no sanitizer reported anything, run them once more.
    failed=$(grep -cE '\*\*\*(Failed|Exception)' build-asan/ctest.log || true)
    tracer=$(grep -c 'LeakSanitizer has encountered a fatal error' build-asan/ctest.log || true)
    if [ "$failed" -gt 0 ] && [ "$tracer" -ge "$failed" ] &&
       ! grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer: detected)|runtime error' build-asan/ctest.log; then
      ctest --test-dir build-asan --output-on-failure --rerun-failed --timeout 600
    else
      exit 1
    fi
  fi
  stage sanitizer-tests
fi

if [ "${KOVRA_FUZZ_SECONDS:-10}" != 0 ]; then
  # Under CI the clang sanitizer tree holds the fuzz targets too (scripts/build-asan.sh).
  [ "${CI:-}" = "true" ] && export KOVRA_FUZZ_TREE=build-asan
  scripts/fuzz.sh "${KOVRA_FUZZ_SECONDS:-10}"; stage fuzz
fi
