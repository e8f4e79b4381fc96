#!/usr/bin/env bash
# Runs one Win32 program under Wine on the shared headless X server, inside a
# virtual desktop of the size in SUITE_SCREEN (default 240x320), and returns
# its exit code. ctest uses it as the cross-compiling emulator.
#   SUITE_XDISPLAY    X display to use/start (default :93)
#   SUITE_WINEPREFIX  Wine prefix (default <cache>/wineprefix); one per display
#   SUITE_SCREEN      WxH of the virtual Pocket PC screen
#   SUITE_DIR         Unix path of the program folder; exported to the program
#                     in Windows form (Z:\...) under the same name
# The program also gets SUITE_XINPUT: the spool folder of a real-input agent
# (xinput-agent.sh) that runs xdotool on the virtual desktop for it, unless
# SUITE_XINPUT=off: then the program replaces this script (timeout's child).
# The X server and the Wine server stay up for the next program; wine-stop.sh
# ends both.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/wine-env.sh"
suite_wine_ready || exit 1

screen="${SUITE_SCREEN:-240x320}"
suite_wine_desktop "$screen"
[[ -n ${SUITE_DIR:-} ]] && export SUITE_DIR="Z:${SUITE_DIR//\//\\}"

if [[ ${SUITE_XINPUT:-} == off ]]; then
  unset SUITE_XINPUT
  exec timeout --kill-after=10 "${SUITE_TIMEOUT:-600}" wine "$@"
fi
spool=$(mktemp -d "${TMPDIR:-/tmp}/suite-xinput.XXXXXX")
agent=""
# However this script ends (a time-out, Ctrl+C), the agent and its spool go with it.
cleanup() {
  [[ -n $agent ]] && kill -- -"$agent" 2>/dev/null
  rm -rf "$spool"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
if command -v xdotool >/dev/null && command -v inotifywait >/dev/null; then
  setsid "$here/xinput-agent.sh" "$spool" "pocketpc$screen" </dev/null >/dev/null 2>&1 &
  agent=$!
  for _ in $(seq 1 100); do [[ -f $spool/ready ]] && break; sleep 0.05; done
  [[ -f $spool/ready ]] && export SUITE_XINPUT="Z:${spool//\//\\}"
fi
timeout --kill-after=10 "${SUITE_TIMEOUT:-600}" wine "$@"
rc=$?
[[ -s $spool/agent.log ]] && { echo "real-input agent:"; cat "$spool/agent.log"; } >&2
exit $rc
