# Sourced: sets up the shared Xvfb display and Wine prefix for the e2e tests.
: "${SUITE_XDISPLAY:=:93}"
: "${SUITE_WINEPREFIX:=${SUITE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/pocketsuite}/wineprefix}"
export DISPLAY="$SUITE_XDISPLAY" WINEPREFIX="$SUITE_WINEPREFIX"
export WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG="${WINEDEBUG:--all}"
export WINEARCH=win64

# True once the display answers, trying every 0.1 s up to TRIES times.
suite_display_answers() {
  local tries=$1
  for _ in $(seq 1 "$tries"); do
    xdpyinfo -display "$DISPLAY" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

suite_wine_ready() {
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    # An X server that runs but does not answer at once (busy, or short of
    # connections for a moment) is waited for rather than replaced.
    local lock="/tmp/.X${DISPLAY#:}-lock" pid tries=1
    pid=$( { tr -d ' ' < "$lock"; } 2>/dev/null)
    [[ -n $pid && -d /proc/$pid ]] && tries=50
    if ! suite_display_answers "$tries"; then
      # A Wine server left from an earlier X server would hang on its dead display.
      wineserver -k 9>&- >/dev/null 2>&1
      # Detached, and without the lock's descriptor, so it outlives this test. Many
      # Wine processes at once (the load tests) each hold a connection.
      setsid Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp -maxclients 1024 9>&- >/dev/null 2>&1 < /dev/null &
      # A loaded machine can take a while to bring it up.
      suite_display_answers 300 || { echo "wine-env: Xvfb $DISPLAY did not start" >&2; exit 1; }
    fi
    if [[ ! -f $WINEPREFIX/system.reg ]]; then
      # Nothing started here may keep the lock's descriptor: the Wine server outlives us.
      wineboot -i 9>&- >/dev/null 2>&1 || { echo "wine-env: cannot create prefix $WINEPREFIX" >&2; exit 1; }
      wineserver -w 9>&-
    fi
    suite_wine_fonts || exit 1
  ) 9>"$WINEPREFIX.lock"
}

# The suite's texts are measured for Tahoma, which Wine substitutes with a wider
# font: every prefix gets Wine's own Tahoma, Tahoma Bold and Marlett (Debian's
# fonts-wine), which Wine uses once they are in the prefix's Fonts folder.
SUITE_WINE_FONT_DIR=/usr/share/wine/fonts
SUITE_WINE_FONTS=(tahoma.ttf tahomabd.ttf marlett.ttf)
suite_wine_fonts() {
  local fonts="$WINEPREFIX/drive_c/windows/Fonts" font
  mkdir -p "$fonts" || return 1
  for font in "${SUITE_WINE_FONTS[@]}"; do
    if [[ ! -f $SUITE_WINE_FONT_DIR/$font ]]; then
      echo "wine-env: Wine's font $SUITE_WINE_FONT_DIR/$font is missing (Debian package fonts-wine)" >&2
      return 1
    fi
    cmp -s "$SUITE_WINE_FONT_DIR/$font" "$fonts/$font" || cp "$SUITE_WINE_FONT_DIR/$font" "$fonts/$font" || return 1
  done
}

# Makes every program started in this prefix run inside a virtual desktop of
# this size (WxH): the Pocket PC screen. One desktop per size.
suite_wine_desktop() {
  local screen="$1" desktop="pocketpc$1"
  if [[ "$(cat "$WINEPREFIX/.suite-desktop" 2>/dev/null)" != "$desktop" ]]; then
    wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d "$desktop" /f >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v "$desktop" /d "$screen" /f >/dev/null 2>&1
    echo "$desktop" > "$WINEPREFIX/.suite-desktop"
  fi
}
