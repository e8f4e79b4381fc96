#!/usr/bin/env bash
# The release ZIP as a person meets it: unpacked into a new folder whose path
# has a space, used in a fresh Wine prefix (a clean Windows user) on the
# virtual screen by the release_smoke driver. Afterwards nothing may have been
# written in the prefix outside Documents and the settings key.
#   smoke.sh CMAKE ZIP DRIVER WINE_RUN
# SUITE_XDISPLAY as for the other end-to-end tests; the prefix is its own. The
# driver is held to 300 s so that the prefix is always removed afterwards.
set -uo pipefail
cmake=$1 zip=$2 driver=$3 wine_run=$4

work=$(mktemp -d "${TMPDIR:-/tmp}/suite-release.XXXXXX")
export SUITE_WINEPREFIX="$work/prefix" SUITE_SCREEN=240x320
source "$(dirname "$wine_run")/wine-env.sh"
# Only this prefix's server: WINEPREFIX is set by wine-env.sh from ours.
cleanup() {
  wineserver -k >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "release smoke test: $*"; exit 1; }
windows_path() { local p="Z:$1"; echo "${p//\//\\}"; }

folder="$work/Pocket Suite"
mkdir "$folder" && (cd "$folder" && "$cmake" -E tar xf "$zip") || fail "cannot unpack $zip"
programs="$folder/$(basename "$zip" .zip)"
[[ -f $programs/Tapwatch.exe ]] || fail "$zip has no top folder $(basename "$programs")"

suite_wine_ready || fail "cannot make a Wine prefix"
suite_wine_desktop "$SUITE_SCREEN"
# A new prefix links Documents to the Linux home; a clean Windows has a folder.
documents="$WINEPREFIX/drive_c/users/$(id -un)/Documents"
[[ -e $documents ]] || fail "no $documents in the new prefix"
rm -f "$documents" && mkdir -p "$documents"
# Wine's own first-start writes (the virtual desktop, its settings) come before the baseline.
SUITE_XINPUT=off "$wine_run" "$driver" --gtest_list_tests >/dev/null 2>&1 || fail "the driver does not start"
timeout 60 wineserver -w

# The prefix's files (folders by name only: Wine touches the prefix's own
# folder), without Documents, the registry hives and dosdevices, the drive and
# port links Wine makes as it finds devices.
prefix_files() {
  (cd "$WINEPREFIX" && find . \( -path "./${documents#"$WINEPREFIX"/}" -o -path './*.reg' -o -path ./dosdevices \) -prune \
     -o -type d -printf 'd - - %p\n' -o -printf '%y %s %T@ %p\n' | sort)
}
# Every registry line with its key; the time Wine keeps per key says nothing
# about its content.
registry_lines() {
  local hive
  for hive in "$WINEPREFIX"/*.reg; do
    awk -v hive="$(basename "$hive")" '
      /^\[/ { key = $0; sub(/\] [0-9]+$/, "]", key); print hive " " key; next }
      /^#time=/ || /^;/ || /^WINE REGISTRY/ || /^#arch=/ || NF == 0 { next }
      { print hive " " key " " $0 }' "$hive"
  done | sort
}
# What Wine itself rewrites at every start: the display adapter's driver date.
wine_session_values='^. system\.reg \[System\\\\CurrentControlSet\\\\Control\\\\Class\\\\{4D36E968-E325-11CE-BFC1-08002BE10318}\\\\[0-9]*\] "DriverDateData"='
prefix_files > "$work/files.before"
registry_lines > "$work/registry.before"

shell_log="$work/shell.log"
SUITE_TIMEOUT=300 SUITE_DIR="$programs" SUITE_SHELL_LOG="$(windows_path "$shell_log")" "$wine_run" "$driver"
rc=$?
[[ $rc -ne 0 && -f $shell_log ]] && { echo "the taskbar saw:"; cat "$shell_log"; }
# Every program the driver left must end by itself for the registry to be saved.
timeout 60 wineserver -w || { echo "programs still running 60 s after the driver"; rc=1; }

prefix_files > "$work/files.after"
registry_lines > "$work/registry.after"
paths() { cut -d' ' -f4- "$1" | sort; }
written=$(comm -13 "$work/files.before" "$work/files.after" | cut -d' ' -f4-)
removed=$(comm -23 <(paths "$work/files.before") <(paths "$work/files.after"))
if [[ -n $written$removed ]]; then
  echo "written in the prefix outside Documents:"
  [[ -n $written ]] && echo "$written"
  [[ -n $removed ]] && echo "removed: $removed"
  rc=1
fi
registry=$(diff "$work/registry.before" "$work/registry.after" | grep '^[<>]' \
           | grep -v -e '^. user\.reg \[Software\\\\ZANDREL[]\\]' -e "$wine_session_values")
if [[ -n $registry ]]; then
  echo "registry changed outside HKEY_CURRENT_USER\\Software\\ZANDREL (< before, > after):"
  echo "$registry"
  rc=1
fi
ls "$documents"/Snapframe*.png >/dev/null 2>&1 || { echo "no capture in Documents"; rc=1; }
exit $rc
