#!/usr/bin/env bash
# Builds the libFuzzer targets in their own clang build and runs each one:
# its seed corpus and saved crash inputs first, then SECONDS of fuzzing.
# Exits non-zero when any target finds a fault.
#   tests/fuzz/run.sh [SECONDS]        build root: $SUITE_BUILD (default <repo>/build)
# A crash input is kept under <build>/fuzz/artifacts/<name>/; once the fault is
# mended, add it to tests/fuzz/regressions/<name>/ so it is replayed on every run.
set -euo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
ROOT="$(cd "$HERE/../.." && pwd)"
SECONDS_EACH="${1:-10}"
BUILD="${SUITE_BUILD:-$ROOT/build}/fuzz"
JOBS="$(nproc 2>/dev/null || echo 2)"
(( JOBS > 2 )) && JOBS=2

cmake -S "$ROOT" -B "$BUILD" -DSUITE_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$BUILD" -j"$JOBS" --target suite_fuzz

# A small quarantine, and freed pages handed back soon, keep the sanitizers'
# own memory inside the RSS limit.
export ASAN_OPTIONS="quarantine_size_mb=1:thread_local_quarantine_size_kb=64:allocator_release_to_os_interval_ms=100:malloc_context_size=10:detect_leaks=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
failed=()
for source in "$HERE"/fuzz_*.cpp; do
  target="$(basename "$source" .cpp)"
  name="${target#fuzz_}"
  exe="$BUILD/tests/fuzz/$target"
  artifacts="$BUILD/artifacts/$name"
  work="$BUILD/work/$name"   # what fuzzing adds; the seeds in the tree stay as they are
  mkdir -p "$artifacts" "$work" "$HERE/corpus/$name"
  common=(-rss_limit_mb=64 -timeout=10 -artifact_prefix="$artifacts/")

  echo "== $name: replaying seeds and regressions"
  replay=("$HERE/corpus/$name")
  [[ -d $HERE/regressions/$name ]] && replay+=("$HERE/regressions/$name")
  if ! "$exe" "${common[@]}" -runs=0 "${replay[@]}" >"$BUILD/$name.replay.log" 2>&1; then
    tail -40 "$BUILD/$name.replay.log"
    failed+=("$name (replay)")
    continue
  fi

  echo "== $name: fuzzing for ${SECONDS_EACH}s"
  if ! "$exe" "${common[@]}" -max_total_time="$SECONDS_EACH" -print_final_stats=1 \
      "$work" "$HERE/corpus/$name" >"$BUILD/$name.fuzz.log" 2>&1; then
    tail -40 "$BUILD/$name.fuzz.log"
    failed+=("$name")
    continue
  fi
  grep -E '^stat::number_of_executed_units|^Done' "$BUILD/$name.fuzz.log" || true
done

if (( ${#failed[@]} )); then
  echo "fuzzing found faults in: ${failed[*]} (inputs under $BUILD/artifacts)" >&2
  exit 1
fi
echo "fuzzing: no findings"
