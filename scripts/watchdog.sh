#!/usr/bin/env bash
# watchdog.sh - ends what a run started once the run's own process is gone, however it ended.
# A SIGKILL or the out-of-memory killer runs no trap: without this, the run's servers would be
# handed to pid 1 and go on for good, holding the port, with the password folder on disk.
#
# Run as a command: watchdog.sh PID FOLDER
#   PID     the run's process; the watchdog acts once it has ended.
#   FOLDER  where the run's private folder is made (mode 700, from mktemp -d). The watchdog makes
#           it itself and prints its name on its standard output, ended by a NUL: so no moment
#           exists in which the folder is there and nobody would remove it. In it is the list,
#           "children", that the run appends to as it goes (see "The list" below).
# Start it in a session of its own (setsid), so that the signals of the run's terminal, Ctrl-C
# and hang-up, do not end it with the run.
#
# Sourced, it gives the run the two halves of the same bargain:
#   watchdog_known LIST  run in a child of the run before it execs its program: puts the
#                        child's own pid on LIST, so that it never runs unknown to the watchdog;
#                        fails when LIST is already swept (the child must then end).
#   watchdog_will_make LIST PATH  PATH is a folder the run is about to make with mkdir.
#   watchdog_made LIST PATH       PATH is a file or folder the run has made.
#   watchdog_sweep LIST  ends what LIST names, removes what the run made, and closes LIST to
#                        newcomers: what the watchdog does once the run is gone, and the run's
#                        own last word.
# All take LIST's lock (flock), so that a child is either on the list the sweep reads or
# learns that it came too late.
#
# The list: records of fields each ended by a NUL, the one byte no path can hold, so that a
# path with a newline (a clone in "proj<newline>x", a TMPDIR of that kind) is read back whole
# and never as a shorter path of the user's:
#   pid N TICKS      a process the run started and its start time (field 22 of /proc/N/stat),
#                    so that a pid since taken by another program is left alone;
#   made DEV:INO P   a file or folder the run made, removed only while P is still that very
#                    one (device and inode), never whatever has come to hold the name;
#   pending P        a folder the run is about to make: should the run die before it says
#                    "made", the sweep takes P away only if it is an empty folder (rmdir);
#   closed           swept: nothing may join.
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
  # shellcheck disable=SC2013 # each line is one pid, a word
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

# Reads LIST's records into WATCHDOG_PIDS ("N TICKS"), WATCHDOG_MADE ("DEV:INO" and P, in
# pairs) and WATCHDOG_PENDING; fails when the list says closed. Builtins only: each child of
# the run reads it once before its program starts.
watchdog_read() {
  local kind a b
  WATCHDOG_PIDS=() WATCHDOG_MADE=() WATCHDOG_PENDING=()
  while IFS= read -r -d '' kind; do
    case "$kind" in
      pid) if IFS= read -r -d '' a && IFS= read -r -d '' b; then WATCHDOG_PIDS+=("$a $b"); else break; fi ;;
      made) if IFS= read -r -d '' a && IFS= read -r -d '' b; then WATCHDOG_MADE+=("$a" "$b"); else break; fi ;;
      pending) IFS= read -r -d '' a || break
        WATCHDOG_PENDING+=("$a") ;;
      closed) return 1 ;;
    esac
  done <"$1"
  return 0
}

# Appends one record, FIELD..., to LIST under its lock; fails when LIST is swept already.
watchdog_note() {
  local list=$1 lock
  shift
  # The folder gone: swept already. (The message of a failed open is of no use to anyone.)
  { exec {lock}>>"$list"; } 2>/dev/null || return 1
  if ! flock "$lock" || ! [ -f "$list" ] || ! watchdog_read "$list"; then
    exec {lock}>&-
    return 1
  fi
  printf '%s\0' "$@" >&"$lock"
  # Closed before the caller goes on: a program it execs would otherwise hold the lock for as
  # long as it runs.
  exec {lock}>&-
}

watchdog_known() {
  start_ticks "$BASHPID"
  watchdog_note "$1" pid "$BASHPID" "$TICKS"
}

watchdog_will_make() {
  watchdog_note "$1" pending "$2"
}

# Device and inode of PATH itself (a link is not followed), or nothing when there is none.
watchdog_identity() {
  stat -c '%d:%i' -- "$1" 2>/dev/null
}

watchdog_made() {
  local id
  id=$(watchdog_identity "$2") || return 1
  watchdog_note "$1" made "$id" "$2"
}

watchdog_sweep() {
  local list=$1 lock entry pid ticks alive path child i
  local -a pids=() all=()
  { exec {lock}>>"$list"; } 2>/dev/null || return 0
  flock "$lock"
  WATCHDOG_PIDS=() WATCHDOG_MADE=() WATCHDOG_PENDING=()
  if [ -f "$list" ]; then
    watchdog_read "$list" || true
    for entry in "${WATCHDOG_PIDS[@]}"; do
      read -r pid ticks <<<"$entry"
      start_ticks "$pid"
      [ -n "$ticks" ] && [ "$TICKS" = "$ticks" ] && pids+=("$pid")
    done
    printf 'closed\0' >&"$lock"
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
  # Last made, first removed: the private folder, which holds the list, was made first.
  for ((i = ${#WATCHDOG_MADE[@]} - 2; i >= 0; i -= 2)); do
    path=${WATCHDOG_MADE[i + 1]}
    [ "$(watchdog_identity "$path")" != "${WATCHDOG_MADE[i]}" ] || rm -rf -- "$path"
  done
  # A name said "made" is settled above, whatever has come to hold it since.
  for path in "${WATCHDOG_PENDING[@]}"; do
    for ((i = 1; i < ${#WATCHDOG_MADE[@]}; i += 2)); do [ "${WATCHDOG_MADE[i]}" != "$path" ] || continue 2; done
    rmdir -- "$path" 2>/dev/null || true
  done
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
  : >"$list"
  watchdog_made "$list" "$private" || exit 1
  printf '%s\0' "$private" 2>/dev/null
  exec >/dev/null 2>&1
  while start_ticks "$run" && [ "$TICKS" = "$run_ticks" ]; do sleep 0.5; done
  watchdog_sweep "$list"
  exit 0
fi
