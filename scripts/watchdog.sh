#!/usr/bin/env bash
# watchdog.sh - ends what a run started once the run's own process is gone, however it ended.
# A SIGKILL or the out-of-memory killer runs no trap: without this, the run's servers would be
# handed to pid 1 and go on for good, holding the port, with the password folder on disk.
#
# Run as a command: watchdog.sh PID FOLDER
#   PID     the run's process; the watchdog acts once it has ended.
#   FOLDER  where the run's private folder is made (mode 700, from mktemp -d). The watchdog makes
#           it itself and prints its name on its standard output: so no moment exists in which
#           the folder is there and nobody would remove it. In it is the list, "children", that
#           the run appends to as it goes: "pid N TICKS" (a process it started and its start
#           time, field 22 of /proc/N/stat, so that a pid since taken by another program is left
#           alone) and "path P" (a file or folder to remove; the folder itself is the first).
# Start it in a session of its own (setsid), so that the signals of the run's terminal, Ctrl-C
# and hang-up, do not end it with the run.
#
# Sourced, it gives the run the two halves of the same bargain:
#   watchdog_known LIST  run in a child of the run before it execs its program: puts the
#                        child's own pid on LIST, so that it never runs unknown to the watchdog;
#                        fails when LIST is already swept (the child must then end).
#   watchdog_sweep LIST  ends what LIST names, removes its paths, and closes it to newcomers:
#                        what the watchdog does once the run is gone, and the run's own last word.
# Both take LIST's lock (flock), so that a child is either on the list the sweep reads or
# learns that it came too late.
# shellcheck shell=bash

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
watchdog_descendants() {
  local pid s line rest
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
    watchdog_descendants "$pid"
  done
}

watchdog_known() {
  local list=$1 lock
  # The folder gone: swept already. (The message of a failed open is of no use to anyone.)
  { exec {lock}>>"$list"; } 2>/dev/null || return 1
  flock "$lock" || return 1
  if ! [ -f "$list" ] || grep -qx closed "$list"; then
    exec {lock}>&-
    return 1
  fi
  start_ticks "$BASHPID"
  echo "pid $BASHPID $TICKS" >&"$lock"
  # Closed before the exec: the program would otherwise hold the lock for as long as it runs.
  exec {lock}>&-
}

watchdog_sweep() {
  local list=$1 lock kind rest pid ticks alive path child
  local -a pids=() paths=() all=()
  { exec {lock}>>"$list"; } 2>/dev/null || return 0
  flock "$lock"
  if [ -f "$list" ]; then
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
    echo closed >&"$lock"
  fi
  exec {lock}>&-

  if [ ${#pids[@]} -gt 0 ]; then
    # The children's own children too (a server that forks per connection): once their parent
    # is gone they belong to pid 1 and could no longer be told apart.
    for pid in "${pids[@]}"; do
      all+=("$pid")
      while read -r child; do [ -z "$child" ] || all+=("$child"); done < <(watchdog_descendants "$pid")
    done
    kill -TERM "${all[@]}" 2>/dev/null || true
    for _ in $(seq 1 30); do
      alive=0
      for pid in "${all[@]}"; do ! kill -0 "$pid" 2>/dev/null || alive=1; done
      [ "$alive" -eq 1 ] || break
      sleep 0.1
    done
    kill -KILL "${all[@]}" 2>/dev/null || true
  fi
  for path in "${paths[@]}"; do rm -rf -- "$path"; done
  rm -f -- "$list"
  return 0
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -uo pipefail
  if [ $# -ne 2 ]; then
    echo "usage: scripts/watchdog.sh PID FOLDER" >&2
    exit 2
  fi
  run=$1
  cd /
  # A run killed before it read the folder's name must not take the watchdog with it.
  trap '' PIPE
  start_ticks "$run"
  run_ticks=$TICKS
  [ -n "$run_ticks" ] || exit 0
  private=$(mktemp -d "$2/teaparty-run.XXXXXX") || exit 1
  chmod 700 "$private"
  list=$private/children
  printf 'path %s\n' "$private" >"$list"
  echo "$private" 2>/dev/null
  exec >/dev/null 2>&1
  while start_ticks "$run" && [ "$TICKS" = "$run_ticks" ]; do sleep 0.5; done
  watchdog_sweep "$list"
  exit 0
fi
