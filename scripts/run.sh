#!/usr/bin/env bash
# Runs the suite on a virtual Pocket PC screen (240x320 unless SUITE_SCREEN says
# otherwise): the stand-in shell, a few sample applications, the taskbar hook and
# the task switcher. With a display it opens there for a person to use; without
# one (or with SUITE_HEADLESS=1) it tours the screens headless under Xvfb at
# 240x320, 480x640 and 320x240 and writes screenshots with an index.html. Under
# CI it always tours headless.
set -euo pipefail
source "$(dirname "$0")/common.sh"
bash "$ROOT/scripts/setup.sh"
bash "$ROOT/scripts/build.sh"

SUITE="$BUILD_DIR/win32/suite"
E2E="$BUILD_DIR/win32/e2e"
[[ -f $SUITE/PocketShell.exe ]] || die "the build did not produce the program folder $SUITE"

if [[ -z ${SUITE_HEADLESS:-} && -z ${CI:-} && -n ${DISPLAY:-} ]] && xdpyinfo >/dev/null 2>&1; then
  step "opening the suite on $DISPLAY"
  export SUITE_XDISPLAY="$DISPLAY"
  export SUITE_WINEPREFIX="$CACHE_DIR/wineprefix-display"
  source "$ROOT/tests/e2e/wine-env.sh"
  suite_wine_ready || die "Wine is not ready"
  suite_wine_desktop "${SUITE_SCREEN:-240x320}"
  trap 'wineserver -k >/dev/null 2>&1' EXIT INT TERM
  (cd "$SUITE" && wine PocketShell.exe) &
  shell=$!
  # Tapwatch hooks the taskbar it finds when it starts, and the applications
  # should open over the Today screen: the shell comes up first.
  for _ in $(seq 1 100); do
    wine "$E2E/TestApp.exe" --probe-taskbar >/dev/null 2>&1 && break
    sleep 0.1
  done
  (cd "$E2E" && wine TestApp.exe --window Notes TestAppWindow 0 --window Calendar TestAppWindow 0 \
     --window Contacts TestAppWindow 0) &
  # Wine's own programs are tasks too, as a person's applications would be.
  wine winemine.exe >/dev/null 2>&1 &
  wine notepad.exe >/dev/null 2>&1 &
  # A tap opens the switcher only when "Tab" says so; a new user gets 2 (no argument).
  wine reg query 'HKCU\Software\ZANDREL\Velmora\Flipdeck' /v Tab >/dev/null 2>&1 ||
    wine reg add 'HKCU\Software\ZANDREL\Velmora\Flipdeck' /v Tab /t REG_DWORD /d 2 /f >/dev/null 2>&1
  [[ -f $SUITE/Tapwatch.exe ]] && (cd "$SUITE" && wine Tapwatch.exe) &
  echo "Tap the top-right corner of the taskbar to open the task switcher."
  echo "Close the virtual screen's window or press Ctrl+C to stop."
  wait "$shell" || true
  exit 0
fi

OUT="$BUILD_DIR/screenshots"
step "headless tour; screenshots go to $OUT"
rm -rf "$OUT"; mkdir -p "$OUT"
export SUITE_XDISPLAY="${SUITE_TOUR_DISPLAY:-:94}"
export SUITE_WINEPREFIX="$CACHE_DIR/wineprefix-tour"
export SUITE_DIR="$SUITE"
winout="Z:${OUT//\//\\}"
for size in 240x320 480x640 320x240; do
  SUITE_SCREEN=$size bash "$ROOT/tests/e2e/wine-run.sh" "$E2E/SuiteTour.exe" "$winout" \
    || die "the tour failed at $size"
done
for bmp in "$OUT"/*.bmp; do
  [[ -e $bmp ]] || continue
  convert "$bmp" "${bmp%.bmp}.png" && rm -f "$bmp"
done
{
  echo '<!doctype html><html><head><meta charset="utf-8"><title>Suite tour</title>'
  echo '<style>body{font-family:sans-serif;background:#eee}figure{display:inline-block;margin:8px;vertical-align:top}img{border:1px solid #888}</style></head><body>'
  echo '<h1>Suite tour</h1>'
  for shot in $(ls "$OUT"/*.png 2>/dev/null | xargs -n1 basename | sed 's/-[0-9]*x[0-9]*\.png$//' | awk '!seen[$0]++'); do
    echo "<h2>$shot</h2>"
    for size in 240x320 480x640 320x240; do
      [[ -f $OUT/$shot-$size.png ]] && echo "<figure><img src=\"$shot-$size.png\"><figcaption>$size</figcaption></figure>"
    done
  done
  echo '</body></html>'
} > "$OUT/index.html"
bash "$ROOT/tests/e2e/wine-stop.sh"
step "wrote $(ls "$OUT"/*.png 2>/dev/null | wc -l) screenshots and $OUT/index.html"
