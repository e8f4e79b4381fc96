#!/usr/bin/env bash
# Benchmark of the process monitor, run by hand (not a timed test).
#
# 1. Host: time per cycle on a synthetic platform with n and 10 n threads
#    (the cycle must stay within 12 x when the threads grow 10 x).
# 2. Wine, one run: each program alone on the 240x320 virtual screen, one after
#    the other, CPU time per 2-second cycle of
#      sampler  the monitor's sampler thread on the desktop platform (SamplerBench sampler)
#      floor    a bare loop making one system process query per cycle (SamplerBench floor)
#      peer     Wine's own task manager, refreshing at its default speed
#      monitor  the whole monitor: sampler, list upkeep and painting
#    Each figure is the whole program: its own threads (/proc/<pid>/task/*/schedstat)
#    plus the work the Wine server does for it, which is the server's CPU time
#    while the program runs alone minus its CPU time over an idle window of the
#    same prefix (measured before and after the programs, averaged).
#    A holder process (SamplerBench idle) keeps the server and the desktop up in
#    between, so no program pays for their start.
#
# Environment: SUITE_BUILD (build root, default <repo>/build), BENCH_SECONDS
# (measured window per program, default 30), BENCH_WARMUP (default 8),
# BENCH_ROUNDS (repeats of the whole series, default 1), BENCH_OTHER_MONITOR
# (another build's Gaugewell.exe, in a folder with its skin, measured as "other"
# in the same run), SUITE_XDISPLAY / SUITE_WINEPREFIX as for the tests.
set -euo pipefail
source "$(dirname "$0")/../common.sh"
source "$ROOT/tests/e2e/wine-env.sh"

WINDOW="${BENCH_SECONDS:-30}"
WARMUP="${BENCH_WARMUP:-8}"
ROUNDS="${BENCH_ROUNDS:-1}"
CYCLE_MS=2000
HOST="$BUILD_DIR/host"
WIN="${SUITE_WIN32_BUILD:-$BUILD_DIR/win32}"

step "fake platform scaling"
cmake --build "$HOST" -j"$JOBS" --target gaugewell_fake_scaling >/dev/null || die "host bench build failed"
"$HOST/bench/gaugewell_fake_scaling" || true

step "whole programs under Wine, each alone (${WINDOW}s after ${WARMUP}s warm-up, ${ROUNDS} round(s))"
cmake --build "$WIN" -j"$JOBS" --target SamplerBench Gaugewell >/dev/null || die "win32 bench build failed"

export SUITE_XINPUT=off SUITE_SCREEN=240x320
export SUITE_TIMEOUT=$(((WINDOW + WARMUP + 30) * 6 * ROUNDS + 120))
run="$ROOT/tests/e2e/wine-run.sh"
bench="$WIN/bench/SamplerBench.exe"

# The display, the prefix (a fresh one takes a while) and the desktop's size are
# settled before anything starts: programs started while they are still being
# made were found ending, or were mistaken for the short-lived helpers that make them.
suite_wine_ready || die "Wine is not ready"
suite_wine_desktop "$SUITE_SCREEN"

ours() { # pid: a Wine process (not a shell or timeout naming it) of this prefix
  [[ "$(readlink "/proc/$1/exe" 2>/dev/null)" == */wine* ]] &&
    tr '\0' '\n' < "/proc/$1/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX"
}
# Wine shows a process's command line as the program was given it; a program
# started through start.exe is let go, so parentage cannot be used.
find_pid() { # extended regex for the command line; waits up to 60 s
  local p
  for _ in $(seq 1 600); do
    for p in $(pgrep -f -- "$1" || true); do
      ours "$p" && { echo "$p"; return 0; }
    done
    sleep 0.1
  done
  return 1
}
server_pid() {
  local p
  for p in $(pgrep -f wineserver || true); do
    [[ "$(readlink "/proc/$p/exe" 2>/dev/null)" == */wineserver* ]] &&
      tr '\0' '\n' < "/proc/$p/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" && { echo "$p"; return 0; }
  done
  return 1
}
cpu_ns() { # summed over the process's threads
  local total=0 t run_ns
  for t in /proc/"$1"/task/*/schedstat; do
    read -r run_ns _ < "$t" 2>/dev/null || continue
    total=$((total + run_ns))
  done
  echo "$total"
}
now_ns() { date +%s%N; }
stop_pid() {
  kill "$1" 2>/dev/null || true
  for _ in $(seq 1 100); do [[ -d /proc/$1 ]] || return 0; sleep 0.1; done
  kill -9 "$1" 2>/dev/null || true
}

holder=""
current=""
cleanup() {
  [[ -n $current ]] && stop_pid "$current"
  [[ -n $holder ]] && stop_pid "$holder"
  return 0
}
trap cleanup EXIT

"$run" "$bench" idle >/dev/null 2>&1 &
holder="$(find_pid 'SamplerBench\.exe idle')" || die "the holder did not start"
server="$(server_pid)" || die "no Wine server for $WINEPREFIX"
# The desktop and the prefix's services finish starting before the first idle window.
sleep "$WARMUP"

# Server CPU per cycle over an idle window (ms).
idle_server() {
  local s0 s1 t0 t1
  s0="$(cpu_ns "$server")"; t0="$(now_ns)"
  sleep "$WINDOW"
  s1="$(cpu_ns "$server")"; t1="$(now_ns)"
  awk -v s="$((s1 - s0))" -v t="$((t1 - t0))" -v c="$CYCLE_MS" 'BEGIN { printf "%.3f", s / (t / 1e6 / c) / 1e6 }'
}

declare -A own srv
# name, regex of its command line, then the program and its arguments
measure() {
  local name=$1 pattern=$2; shift 2
  local p0 p1 s0 s1 t0 t1
  "$run" "$@" >/dev/null 2>&1 &
  current="$(find_pid "$pattern")" || die "$name did not start"
  sleep "$WARMUP"
  [[ -d /proc/$current ]] || die "$name ended during the warm-up"
  [[ -d /proc/$server ]] || die "the Wine server ended during the warm-up"
  p0="$(cpu_ns "$current")"; s0="$(cpu_ns "$server")"; t0="$(now_ns)"
  sleep "$WINDOW"
  p1="$(cpu_ns "$current")"; s1="$(cpu_ns "$server")"; t1="$(now_ns)"
  [[ -d /proc/$current ]] || die "$name ended during the run"
  stop_pid "$current"
  current=""
  own[$name]="$(awk -v d="$((p1 - p0))" -v t="$((t1 - t0))" -v c="$CYCLE_MS" 'BEGIN { printf "%.3f", d / (t / 1e6 / c) / 1e6 }')"
  srv[$name]="$(awk -v d="$((s1 - s0))" -v t="$((t1 - t0))" -v c="$CYCLE_MS" 'BEGIN { printf "%.3f", d / (t / 1e6 / c) / 1e6 }')"
}

names=(sampler floor peer monitor)
other="${BENCH_OTHER_MONITOR:-}"
[[ -z $other ]] || { [[ -f $other ]] || die "no such monitor: $other"; names+=(other); }
ratios=()
for round in $(seq 1 "$ROUNDS"); do
  printf '  round %d\n' "$round"
  idle_before="$(idle_server)"
  measure sampler 'SamplerBench\.exe sampler' "$bench" sampler
  measure floor 'SamplerBench\.exe floor' "$bench" floor
  measure peer 'taskmgr' taskmgr
  measure monitor 'Gaugewell\.exe' "$WIN/suite/Gaugewell.exe"
  [[ -z $other ]] || measure other 'Gaugewell\.exe' "$other"
  idle_after="$(idle_server)"
  idle="$(awk -v a="$idle_before" -v b="$idle_after" 'BEGIN { printf "%.3f", (a + b) / 2 }')"
  printf '    Wine server idle: %s ms per cycle (before %s, after %s)\n' "$idle" "$idle_before" "$idle_after"
  printf '    %-8s %9s %9s %9s   (ms CPU per 2 s cycle)\n' "" own server whole
  declare -A whole
  for n in "${names[@]}"; do
    server_part="$(awk -v s="${srv[$n]}" -v i="$idle" 'BEGIN { d = s - i; printf "%.3f", (d > 0 ? d : 0) }')"
    whole[$n]="$(awk -v o="${own[$n]}" -v s="$server_part" 'BEGIN { printf "%.3f", o + s }')"
    printf '    %-8s %9s %9s %9s\n' "$n" "${own[$n]}" "$server_part" "${whole[$n]}"
  done
  ratio="$(awk -v m="${whole[monitor]}" -v p="${whole[peer]}" 'BEGIN { printf "%.2f", (p > 0 ? m / p : 0) }')"
  ratios+=("$ratio")
  # The sampler makes the floor's one query per cycle and reads each process's
  # own times from it: as a whole program it stays within 1.5 x the floor. The
  # monitor adds its list's upkeep and painting, shown beside the floor too.
  awk -v s="${whole[sampler]}" -v f="${whole[floor]}" -v m="${whole[monitor]}" -v r="$ratio" 'BEGIN {
    q = (f > 0 ? s / f : 0)
    printf "    sampler / floor = %.2f, whole programs (target <= 1.5): %s\n", q, (q <= 1.5 ? "PASS" : "FAIL")
    printf "    monitor / floor = %.2f\n", (f > 0 ? m / f : 0)
    printf "    monitor / peer  = %.2f (target <= 0.5): %s\n", r, (r <= 0.5 ? "PASS" : "FAIL")
  }'
  [[ -z $other ]] || awk -v o="${whole[other]}" -v p="${whole[peer]}" -v m="${whole[monitor]}" 'BEGIN {
    printf "    other / peer    = %.2f, monitor / other = %.2f\n", (p > 0 ? o / p : 0), (o > 0 ? m / o : 0)
  }'
done
printf '  monitor / peer over %d round(s): %s\n' "$ROUNDS" \
  "$(printf '%s\n' "${ratios[@]}" | sort -n | awk 'NR == 1 { lo = $1 } { hi = $1 } END { printf "%s to %s", lo, hi }')"
