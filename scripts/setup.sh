#!/usr/bin/env bash
# Installs what the builds and tests need on Debian 12 (as root), and builds
# libpng 1.6 for mingw-w64 from Debian's source package once, into a cache.
set -euo pipefail
source "$(dirname "$0")/common.sh"

PACKAGES=(
  cmake make g++ clang libclang-rt-14-dev
  g++-mingw-w64-x86-64-posix libz-mingw-w64-dev
  wine wine64 xvfb x11-utils xdotool inotify-tools imagemagick
  libpng-dev zlib1g-dev googletest librsvg2-bin fonts-dejavu-core fonts-wine dpkg-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  step "installing ${missing[*]}"
  [[ $(id -u) == 0 ]] || die "missing packages (${missing[*]}) and not root: install them or run as root"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq || die "apt-get update failed"
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null || die "apt-get install failed"
fi

# libpng for mingw: Debian's source (with its patches applied), built once.
PNG_LIB="$MINGW_PREFIX/lib/libpng16.a"
if [[ ! -f $PNG_LIB ]]; then
  step "building libpng 1.6 for mingw-w64 into $MINGW_PREFIX"
  if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
    [[ $(id -u) == 0 ]] || die "no deb-src entry for apt-get source and not root"
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
      > /etc/apt/sources.list.d/suite-deb-src.sources || die "cannot add a deb-src entry"
    apt-get update -qq || die "apt-get update (deb-src) failed"
  fi
  src_root="$CACHE_DIR/libpng-src"
  rm -rf "$src_root"; mkdir -p "$src_root"
  # The newest listed version first; a mirror may lack one, so fall back in order.
  fetched=""
  for v in $(apt-cache showsrc libpng1.6 | awk '/^Version:/{print $2}' | sort -V -r); do
    if (cd "$src_root" && apt-get source -qq "libpng1.6=$v" >/dev/null 2>&1); then fetched=$v; break; fi
  done
  [[ -n $fetched ]] || die "apt-get source libpng1.6 failed for every listed version"
  src_dir=$(find "$src_root" -maxdepth 1 -mindepth 1 -type d -name 'libpng1.6-*' | head -1)
  [[ -n $src_dir ]] || die "libpng source folder not found after apt-get source"
  cmake -S "$src_dir" -B "$src_root/build" -G "Unix Makefiles" \
    -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64.cmake" \
    -DCMAKE_CROSSCOMPILING_EMULATOR= \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$MINGW_PREFIX" \
    -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DZLIB_LIBRARY=/usr/x86_64-w64-mingw32/lib/libz.a \
    -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include >"$src_root/configure.log" 2>&1 \
    || die "libpng configure failed (see $src_root/configure.log)"
  cmake --build "$src_root/build" -j"$JOBS" >"$src_root/build.log" 2>&1 \
    || die "libpng build failed (see $src_root/build.log)"
  cmake --install "$src_root/build" >/dev/null || die "libpng install failed"
  [[ -f $PNG_LIB ]] || die "libpng16.a missing after install"
fi
# Every command the scripts call, with the package that brings it.
COMMANDS=(
  wine:wine wineboot:wine wineserver:wine Xvfb:xvfb xdpyinfo:x11-utils xdotool:xdotool inotifywait:inotify-tools
  rsvg-convert:librsvg2-bin convert:imagemagick cmake:cmake clang:clang clang++:clang
  x86_64-w64-mingw32-g++-posix:g++-mingw-w64-x86-64-posix timeout:coreutils
)
for entry in "${COMMANDS[@]}"; do
  command -v "${entry%%:*}" >/dev/null 2>&1 || die "command ${entry%%:*} is missing after setup (Debian package ${entry#*:})"
done
# Wine's own Tahoma, Tahoma Bold and Marlett, which every Wine prefix gets.
for font in tahoma.ttf tahomabd.ttf marlett.ttf; do
  [[ -f /usr/share/wine/fonts/$font ]] || die "font /usr/share/wine/fonts/$font is missing after setup (Debian package fonts-wine)"
done
step "setup complete"
