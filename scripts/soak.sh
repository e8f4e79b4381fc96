#!/usr/bin/env bash
# Leak soak and load run under Wine, by hand (not a timed test). Prints, for each
# part, the GDI object, user object and handle counts before and after.
#   scripts/soak.sh [PANELS [BOXES [CYCLES [WINDOWS [PROCESSES]]]]]
#     PANELS     task switcher panel opened and closed, one process each (default 1000)
#     BOXES      message boxes shown and closed in one process (default 1000)
#     CYCLES     monitor sampling cycles with test processes coming and going (default 200)
#     WINDOWS    test windows for the panel's Close All load (default 200)
#     PROCESSES  extra test processes for the monitor's rhythm (default 100)
#   A count of 0 skips that part.
# Environment: SUITE_WIN32_BUILD (win32 build folder, default <build>/win32),
# SUITE_XDISPLAY / SUITE_WINEPREFIX as for the tests, SUITE_SCREEN (default 240x320),
# SUITE_DIR (program folder, default <win32 build>/suite).
set -uo pipefail
source "$(dirname "$0")/common.sh"

PANELS="${1:-1000}" BOXES="${2:-1000}" CYCLES="${3:-200}" WINDOWS="${4:-200}" PROCESSES="${5:-100}"
WIN="${SUITE_WIN32_BUILD:-$BUILD_DIR/win32}"
export SUITE_SCREEN="${SUITE_SCREEN:-240x320}" SUITE_DIR="${SUITE_DIR:-$WIN/suite}"
# A generous bound on each part: about 3 s per round, at least 10 minutes.
run="$ROOT/tests/e2e/wine-run.sh"

cmake --build "$WIN" -j"$JOBS" --target Soak >/dev/null || die "win32 build of the soak failed"

status=0
part() { # mode count
  [[ $2 -gt 0 ]] || return 0
  step "$1 $2"
  local started=$SECONDS
  SUITE_TIMEOUT=$(( $2 * 3 + 600 )) "$run" "$WIN/e2e/Soak.exe" "$1" "$2" || status=1
  echo "($1: $((SECONDS - started)) s wall)"
}
part panel "$PANELS"
part box "$BOXES"
part gauge "$CYCLES"
part load-panel "$WINDOWS"
part load-gauge "$PROCESSES"
exit $status
