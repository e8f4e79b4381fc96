#!/usr/bin/env bash
# Real X input for one end-to-end driver. The driver drops request files into
# SPOOL ("N.tmp" renamed to "N.req"), one xdotool argument per line; the agent
# runs xdotool with exactly those arguments (no shell) and answers "N.done" with
# its exit code. The argument "%DESKTOP%" stands for the X window of the Wine
# virtual desktop named DESKTOP, so drivers give Pocket PC screen coordinates.
#   xinput-agent.sh SPOOL DESKTOP
set -uo pipefail
spool=$1 desktop=$2

desktop_window() {
  # The desktop may still be on its way up when the first request comes; a
  # desktop of the same name lingering from an earlier driver is older (listed first).
  local w="" tries
  for tries in $(seq 1 50); do
    w=$(xdotool search --onlyvisible --name "^$desktop - Wine desktop\$" 2>/dev/null | tail -1)
    [[ -n $w ]] && break
    sleep 0.1
  done
  [[ -n $w ]] || echo "no visible X window named '$desktop - Wine desktop'" >> "$spool/agent.log"
  echo "$w"
}

run_request() {
  local name=$1 id=${1%.req} window="" args=() rc
  # The request stays: Wine may still be finishing its rename when we read it,
  # and the spool goes as a whole when the driver ends.
  mapfile -t args < "$spool/$name"
  for i in "${!args[@]}"; do
    if [[ ${args[$i]} == %DESKTOP% ]]; then
      [[ -n $window ]] || window=$(desktop_window)
      [[ -n $window ]] || { echo 2 > "$spool/$id.part"; mv "$spool/$id.part" "$spool/$id.done"; return; }
      args[$i]=$window
    fi
  done
  xdotool "${args[@]}" >/dev/null 2>>"$spool/agent.log"
  rc=$?
  ((rc == 0)) || echo "xdotool ${args[*]}: exit code $rc" >> "$spool/agent.log"
  echo "$rc" > "$spool/$id.part" && mv "$spool/$id.part" "$spool/$id.done"
}

# inotifywait reports its two set-up lines first; "ready" tells wine-run.sh the
# watch is in place, so no request can slip past it.
exec 3< <(exec inotifywait -m -e moved_to --format '%f' "$spool" 2>&1)
read -r _ <&3 && read -r _ <&3 || exit 1
touch "$spool/ready"
while read -r name <&3; do
  [[ $name == *.req ]] && run_request "$name"
done
