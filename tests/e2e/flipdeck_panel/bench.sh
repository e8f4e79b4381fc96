#!/usr/bin/env bash
# Flipdeck's start-up benchmark under Wine: time from start to painted panel,
# beside a bare program painting one window of the same size.
#   tests/e2e/flipdeck_panel/bench.sh WIN32_BUILD_DIR [WxH]
set -euo pipefail
build="$(cd "${1:?win32 build folder}" && pwd)"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cmake --build "$build" --target flipdeck_panel_bench
SUITE_XINPUT=off SUITE_SCREEN="${2:-240x320}" SUITE_DIR="$build/suite" \
  "$here/../wine-run.sh" "$build/e2e/flipdeck_panel_bench.exe"
