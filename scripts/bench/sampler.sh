#!/usr/bin/env bash
# Benchmark of the process sampler, run by hand (not a timed test).
#
# 1. Host: time per cycle on a synthetic platform with n and 10 n threads
#    (the cycle must stay within 12 x when the threads grow 10 x).
# 2. Wine, side by side in one run over the same processes, CPU time per
#    2-second cycle of:
#      sampler  the monitor's sampler thread on the desktop platform (SamplerBench sampler)
#      floor    a bare loop making one system process query per cycle (SamplerBench floor)
#      peer     Wine's own task manager, refreshing at its default speed
#      monitor  the whole monitor, painting included (for information)
#    CPU time is read from /proc/<pid>/task/*/schedstat (nanoseconds) over a
#    window after a warm-up. Work the Wine server does on a process's behalf
#    is not counted for any of them.
#
# Environment: SUITE_BUILD (build root, default <repo>/build), BENCH_SECONDS
# (measured window, default 40), SUITE_XDISPLAY / SUITE_WINEPREFIX as for the tests.
set -euo pipefail
source "$(dirname "$0")/../common.sh"
source "$ROOT/tests/e2e/wine-env.sh"

SECONDS_MEASURED="${BENCH_SECONDS:-40}"
WARMUP=8
CYCLE_MS=2000
HOST="$BUILD_DIR/host"
WIN="${SUITE_WIN32_BUILD:-$BUILD_DIR/win32}"

step "fake platform scaling"
cmake --build "$HOST" -j"$JOBS" --target gaugewell_fake_scaling >/dev/null || die "host bench build failed"
"$HOST/bench/gaugewell_fake_scaling" || true

step "sampler under Wine (${SECONDS_MEASURED}s after ${WARMUP}s warm-up)"
cmake --build "$WIN" -j"$JOBS" --target SamplerBench Gaugewell >/dev/null || die "win32 bench build failed"

export SUITE_XINPUT=off SUITE_SCREEN=240x320 SUITE_TIMEOUT=$((SECONDS_MEASURED + WARMUP + 60))
run="$ROOT/tests/e2e/wine-run.sh"
starters=()
declare -A pid before after
start() { # name, then the program and its arguments
  local name=$1; shift
  "$run" "$@" >/dev/null 2>&1 &
  starters+=("$!")
  eval "starter_$name=$!"
}
# The program is the child of the timeout that wine-run.sh becomes.
program_pid() {
  local parent=$1 pid=""
  for _ in $(seq 1 100); do
    pid="$(pgrep -P "$parent" | head -1 || true)"
    [[ -n $pid ]] && break
    sleep 0.1
  done
  echo "$pid"
}
# Wine starts its task manager through start.exe, which lets it go: find it by
# name among this prefix's processes.
peer_pid() {
  local p
  for _ in $(seq 1 100); do
    for p in $(pgrep -f 'taskmgr.exe' || true); do
      if tr '\0' '\n' < /proc/"$p"/environ 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX"; then
        echo "$p"
        return
      fi
    done
    sleep 0.1
  done
}
cpu_ns() { # summed over the process's threads
  local total=0 t
  for t in /proc/"$1"/task/*/schedstat; do
    read -r run_ns _ < "$t" 2>/dev/null || continue
    total=$((total + run_ns))
  done
  echo "$total"
}
cleanup() {
  [[ -n ${pid[peer]:-} ]] && kill "${pid[peer]}" 2>/dev/null
  for p in "${starters[@]}"; do
    local child; child="$(pgrep -P "$p" || true)"
    [[ -n $child ]] && kill $child 2>/dev/null
    kill "$p" 2>/dev/null || true
  done
}
trap cleanup EXIT

start sampler "$WIN/bench/SamplerBench.exe" sampler
start floor "$WIN/bench/SamplerBench.exe" floor
start peer taskmgr
start monitor "$WIN/suite/Gaugewell.exe"

names=(sampler floor peer monitor)
for n in "${names[@]}"; do
  starter_var="starter_$n"
  if [[ $n == peer ]]; then pid[$n]="$(peer_pid)"; else pid[$n]="$(program_pid "${!starter_var}")"; fi
  [[ -n ${pid[$n]} ]] || die "$n did not start"
done
sleep "$WARMUP"
for n in "${names[@]}"; do
  [[ -d /proc/${pid[$n]} ]] || die "$n ended during the warm-up; run the benchmark again"
  before[$n]="$(cpu_ns "${pid[$n]}")"
done
sleep "$SECONDS_MEASURED"
for n in "${names[@]}"; do
  [[ -d /proc/${pid[$n]} ]] || die "$n ended during the run; run the benchmark again"
  after[$n]="$(cpu_ns "${pid[$n]}")"
done

cycles=$((SECONDS_MEASURED * 1000 / CYCLE_MS))
declare -A per_cycle
for n in "${names[@]}"; do
  per_cycle[$n]="$(awk -v a="${after[$n]}" -v b="${before[$n]}" -v c="$cycles" 'BEGIN { printf "%.3f", (a - b) / c / 1e6 }')"
  printf '  %-8s %8s ms CPU per 2 s cycle\n' "$n" "${per_cycle[$n]}"
done
awk -v s="${per_cycle[sampler]}" -v f="${per_cycle[floor]}" -v p="${per_cycle[peer]}" 'BEGIN {
  ratio = f > 0 ? s / f : 0
  printf "  sampler / floor = %.2f (target <= 2): %s\n", ratio, (ratio <= 2 ? "PASS" : "FAIL")
  printf "  sampler / peer  = %.2f (target < 1): %s\n", (p > 0 ? s / p : 0), (s < p ? "PASS" : "FAIL")
}'
