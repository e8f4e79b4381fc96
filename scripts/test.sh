#!/usr/bin/env bash
# Installs what is missing, builds both targets and runs every test:
# the host unit tests (and a short run of each fuzz target), then the Win32
# end-to-end tests under Wine on a headless X server.
#   SUITE_SANITIZE=address|thread  also runs the host tests under that sanitizer
set -euo pipefail
source "$(dirname "$0")/common.sh"
bash "$ROOT/scripts/setup.sh"

step "host build"
cmake -S "$ROOT" -B "$BUILD_DIR/host" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null || die "host configure failed"
cmake --build "$BUILD_DIR/host" -j"$JOBS" || die "host build failed"

step "host unit tests"
ctest --test-dir "$BUILD_DIR/host" --output-on-failure -j"$JOBS" || die "host unit tests failed"

if [[ -n ${SUITE_SANITIZE:-} ]]; then
  step "host unit tests under $SUITE_SANITIZE sanitizer"
  cmake -S "$ROOT" -B "$BUILD_DIR/host-$SUITE_SANITIZE" -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DSUITE_SANITIZE="$SUITE_SANITIZE" >/dev/null \
    || die "sanitizer configure failed"
  cmake --build "$BUILD_DIR/host-$SUITE_SANITIZE" -j"$JOBS" || die "sanitizer build failed"
  ctest --test-dir "$BUILD_DIR/host-$SUITE_SANITIZE" --output-on-failure -j"$JOBS" || die "sanitizer tests failed"
fi

if [[ -d $ROOT/tests/fuzz ]]; then
  step "fuzz targets (short run each, corpora replayed)"
  bash "$ROOT/tests/fuzz/run.sh" "${SUITE_FUZZ_SECONDS:-10}" || die "fuzzing found a fault"
fi

step "win32 build"
cmake -S "$ROOT" -B "$BUILD_DIR/win32" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null || die "win32 configure failed"
cmake --build "$BUILD_DIR/win32" -j"$JOBS" || die "win32 build failed"

step "end-to-end tests under Wine"
ctest --test-dir "$BUILD_DIR/win32" --output-on-failure -j1 || die "end-to-end tests failed"
step "all tests passed"
