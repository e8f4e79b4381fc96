#!/usr/bin/env bash
# Installs what is missing, builds both targets and runs every test: the host
# unit tests (and a short run of each fuzz target over its corpus), then the
# Win32 end-to-end tests under Wine on a headless X server.
#   SUITE_SANITIZE=address|thread   also runs all host tests under that sanitizer
#                                   (the threaded core tests always run under
#                                   ThreadSanitizer)
#   SUITE_FUZZ_SECONDS=N            fuzzing time per target (default 10)
set -euo pipefail
source "$(dirname "$0")/common.sh"
bash "$ROOT/scripts/setup.sh"
bash "$ROOT/scripts/build.sh"

step "host unit tests"
ctest --test-dir "$BUILD_DIR/host" --output-on-failure -j"$JOBS" || die "host unit tests failed"

# The monitor's sampler and list share rows between two threads: their tests
# always run under ThreadSanitizer too, a few times over, since a race shows
# only when the threads happen to meet.
step "threaded core tests under ThreadSanitizer"
cmake -S "$ROOT" -B "$BUILD_DIR/host-tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DSUITE_SANITIZE=thread >/dev/null \
  || die "ThreadSanitizer configure failed"
cmake --build "$BUILD_DIR/host-tsan" -j"$JOBS" --target unit_gaugewell || die "ThreadSanitizer build failed"
TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1${TSAN_OPTIONS:+:$TSAN_OPTIONS}" \
  "$BUILD_DIR/host-tsan/tests/unit/unit_gaugewell" --gtest_brief=1 --gtest_repeat=5 \
  || die "ThreadSanitizer found a race in the threaded core tests"

if [[ -n ${SUITE_SANITIZE:-} ]]; then
  step "host unit tests under the $SUITE_SANITIZE sanitizer"
  cmake -S "$ROOT" -B "$BUILD_DIR/host-$SUITE_SANITIZE" -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DSUITE_SANITIZE="$SUITE_SANITIZE" >/dev/null \
    || die "sanitizer configure failed"
  cmake --build "$BUILD_DIR/host-$SUITE_SANITIZE" -j"$JOBS" || die "sanitizer build failed"
  ctest --test-dir "$BUILD_DIR/host-$SUITE_SANITIZE" --output-on-failure -j"$JOBS" || die "sanitizer tests failed"
fi

if [[ -x $ROOT/tests/fuzz/run.sh || -f $ROOT/tests/fuzz/run.sh ]]; then
  step "fuzz targets: corpora replayed, then a short run each"
  bash "$ROOT/tests/fuzz/run.sh" "${SUITE_FUZZ_SECONDS:-10}" || die "fuzzing found a fault"
fi

step "end-to-end tests under Wine"
# The tests share one X server and Wine server; they go when the tests are done.
trap 'bash "$ROOT/tests/e2e/wine-stop.sh"' EXIT
ctest --test-dir "$BUILD_DIR/win32" --output-on-failure -j1 || die "end-to-end tests failed"
step "all tests passed"
