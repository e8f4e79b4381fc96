#!/usr/bin/env bash
# Ends what wine-run.sh leaves running for the next program: the Wine server of
# the prefix and the headless X server of the display (SUITE_XDISPLAY and
# SUITE_WINEPREFIX as for wine-run.sh).
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/wine-env.sh"
wineserver -k >/dev/null 2>&1
lock="/tmp/.X${DISPLAY#:}-lock"
if [[ -f $lock ]]; then
  pid=$(tr -d ' ' < "$lock")
  # Only an Xvfb: a display of someone else's is left alone.
  [[ -n $pid && $(ps -o comm= -p "$pid" 2>/dev/null) == Xvfb ]] && kill "$pid"
fi
exit 0
