# Shared by the scripts: paths, messages, and the Wine/Xvfb environment.
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
CACHE_DIR="${SUITE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/pocketsuite}"
MINGW_PREFIX="$CACHE_DIR/mingw"
BUILD_DIR="${SUITE_BUILD:-$ROOT/build}"
JOBS="$(nproc 2>/dev/null || echo 2)"
export SUITE_MINGW_PREFIX="$MINGW_PREFIX"
mkdir -p "$CACHE_DIR"

step() { printf '\n==> %s\n' "$*"; }
die()  { printf '\nerror: %s\n' "$*" >&2; exit 1; }
