#!/usr/bin/env bash
# Runs one Win32 program under Wine on the shared headless X server, inside a
# virtual desktop of the size in SUITE_SCREEN (default 240x320), and returns
# its exit code. ctest uses it as the cross-compiling emulator.
#   SUITE_XDISPLAY    X display to use/start (default :93)
#   SUITE_WINEPREFIX  Wine prefix (default <cache>/wineprefix); one per display
#   SUITE_SCREEN      WxH of the virtual Pocket PC screen
#   SUITE_DIR         Unix path of the program folder; exported to the program
#                     in Windows form (Z:\...) under the same name
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/wine-env.sh"
suite_wine_ready || exit 1

suite_wine_desktop "${SUITE_SCREEN:-240x320}"
[[ -n ${SUITE_DIR:-} ]] && export SUITE_DIR="Z:${SUITE_DIR//\//\\}"
exec timeout --kill-after=10 "${SUITE_TIMEOUT:-600}" wine "$@"
