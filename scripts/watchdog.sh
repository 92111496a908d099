#!/usr/bin/env bash
# watchdog.sh - ends what a run started once the run's own process is gone, however it ended.
# A SIGKILL or the out-of-memory killer runs no trap: without this, the run's servers would be
# handed to pid 1 and go on for good, holding the port, with the password folder on disk.
# Usage: watchdog.sh PID LIST
#   PID   the run's process; the watchdog acts once it has ended.
#   LIST  a file the run appends to as it goes: "pid N TICKS" (a process it started and its
#         start time, field 22 of /proc/N/stat, so that a pid since taken by another program is
#         left alone) and "path P" (a file or folder to remove). A run that cleans up after
#         itself removes LIST last, and the watchdog then finds nothing left to do.
# Start it in a session of its own (setsid), so that the signals of the run's terminal, Ctrl-C
# and hang-up, do not end it with the run.
set -uo pipefail
run=$1
list=$2
cd /

# Sets TICKS to field 22 of /proc/PID/stat, the process's start time; empty when there is no
# such process or it has ended and awaits its parent's wait (a zombie, state Z). The name in
# field 2 may hold spaces and parentheses: count from the last ')'. Builtins only: it runs
# twice a second for as long as the run lasts.
start_ticks() {
  local stat
  TICKS=
  read -r stat 2>/dev/null <"/proc/$1/stat" || return 0
  stat=${stat##*) }
  # shellcheck disable=SC2086 # the fields are words
  set -- $stat
  [ "$1" != Z ] || return 0
  TICKS=${20:-}
}

# The pids of PID's descendants, deepest last, from the parent links in /proc.
descendants() {
  local pid
  for pid in $(awk -v p="$1" '$1 == p { print $2 }' <(
    for s in /proc/[0-9]*/stat; do
      read -r line <"$s" 2>/dev/null || continue
      rest=${line##*) }
      # shellcheck disable=SC2086
      set -- $rest
      echo "$2 ${s//[!0-9]/}"
    done
  )); do
    echo "$pid"
    descendants "$pid"
  done
}

start_ticks "$run"
run_ticks=$TICKS
[ -n "$run_ticks" ] || exit 0
while start_ticks "$run" && [ "$TICKS" = "$run_ticks" ]; do sleep 0.5; done
[ -f "$list" ] || exit 0

pids=()
paths=()
while read -r kind rest; do
  case "$kind" in
    pid)
      read -r pid ticks <<<"$rest"
      start_ticks "$pid"
      [ -n "$ticks" ] && [ "$TICKS" = "$ticks" ] && pids+=("$pid")
      ;;
    path) paths+=("$rest") ;;
  esac
done <"$list"

if [ ${#pids[@]} -gt 0 ]; then
  # The children's own children too (a server that forks per connection): once their parent is
  # gone they belong to pid 1 and could no longer be told apart.
  all=()
  for pid in "${pids[@]}"; do
    all+=("$pid")
    while read -r child; do [ -z "$child" ] || all+=("$child"); done < <(descendants "$pid")
  done
  kill -TERM "${all[@]}" 2>/dev/null
  for _ in $(seq 1 30); do
    alive=0
    for pid in "${all[@]}"; do kill -0 "$pid" 2>/dev/null && alive=1; done
    [ "$alive" -eq 1 ] || break
    sleep 0.1
  done
  kill -KILL "${all[@]}" 2>/dev/null
fi
for path in "${paths[@]}"; do rm -rf -- "$path"; done
rm -f -- "$list"
exit 0
