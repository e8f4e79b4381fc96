#!/usr/bin/env bash
# Flipdeck's start-up benchmark under Wine: time from start to painted panel,
# beside a bare program painting one window of the same size.
#   scripts/bench/panel-start.sh [WxH]   (SUITE_BUILD: build root, default <repo>/build)
set -euo pipefail
source "$(dirname "$0")/../common.sh"
WIN="$BUILD_DIR/win32"
cmake --build "$WIN" -j"$JOBS" --target flipdeck_panel_bench >/dev/null || die "win32 bench build failed"
SUITE_XINPUT=off SUITE_SCREEN="${1:-240x320}" SUITE_DIR="$WIN/suite" \
  "$ROOT/tests/e2e/wine-run.sh" "$WIN/e2e/flipdeck_panel_bench.exe"
