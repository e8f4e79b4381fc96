#!/usr/bin/env bash
# Builds both targets: the host build (cores, unit tests, skin packer and skin)
# and the Win32 build (the programs in <build>/win32/suite).
set -euo pipefail
source "$(dirname "$0")/common.sh"

step "host build"
cmake -S "$ROOT" -B "$BUILD_DIR/host" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null || die "host configure failed"
cmake --build "$BUILD_DIR/host" -j"$JOBS" || die "host build failed"

step "win32 build"
cmake -S "$ROOT" -B "$BUILD_DIR/win32" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null || die "win32 configure failed"
cmake --build "$BUILD_DIR/win32" -j"$JOBS" || die "win32 build failed"
