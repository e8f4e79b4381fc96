#!/usr/bin/env bash
# Flipdeck's start-up benchmark under Wine, run by hand (not a timed test): the
# time from starting the program to its panel on the screen, against a bare
# program that paints one window of the panel's size, with 5 and 30 test
# windows behind. Both run as the release ships them: without debug
# information (stripped copies in <build>/win32/bench/panel-start).
#   scripts/bench/panel-start.sh [WxH]
# Environment: BENCH_ROUNDS (default 3), BENCH_PAIRS (runs of each program per
# round, default 30), BENCH_CONTROL=1 (also the bare program against itself),
# SUITE_BUILD (build root, default <repo>/build), SUITE_XDISPLAY /
# SUITE_WINEPREFIX as for the tests.
set -euo pipefail
source "$(dirname "$0")/../common.sh"
WIN="$BUILD_DIR/win32"
cmake --build "$WIN" -j"$JOBS" --target flipdeck_panel_bench >/dev/null || die "win32 bench build failed"

objcopy="$(command -v x86_64-w64-mingw32-objcopy)" || die "x86_64-w64-mingw32-objcopy not found (binutils-mingw-w64)"
stage="$WIN/bench/panel-start"
rm -rf "$stage"
mkdir -p "$stage"
"$objcopy" --strip-all "$WIN/suite/Flipdeck.exe" "$stage/Flipdeck.exe"
"$objcopy" --strip-all "$WIN/e2e/BarePanel.exe" "$stage/BarePanel.exe"
cp -r "$WIN/suite/interfaces" "$stage/"

echo "load average before: $(cat /proc/loadavg 2>/dev/null || echo unknown) ($(nproc) cores)"
BENCH_CONTROL="${BENCH_CONTROL:-0}" SUITE_XINPUT=off SUITE_SCREEN="${1:-240x320}" SUITE_DIR="$WIN/suite" \
  "$ROOT/tests/e2e/wine-run.sh" "$WIN/e2e/flipdeck_panel_bench.exe" "Z:${stage//\//\\}" \
  "${BENCH_ROUNDS:-3}" "${BENCH_PAIRS:-30}"
echo "load average after: $(cat /proc/loadavg 2>/dev/null || echo unknown)"
