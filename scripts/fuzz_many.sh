#!/usr/bin/env bash
# fuzz_many.sh - many short runs of the panel fuzz (its first fixed-seed case, with PANEL_FUZZ_SEED
# in place of the seed), each with a fresh seed and a process of its own, so that an abort (a Dear ImGui assertion
# reached from input) is counted rather than ending the count. Runs once without a display and
# once on a private virtual display, then prints per mode the runs, frames, aborts, other
# crashes and failures, with a replay line for every bad run.
#
# Usage: scripts/fuzz_many.sh [RUNS] [--frames N] [--jobs J] [--mode both|headless|display]
#                              [--first-seed S | --seeds S1,S2,...] [--coverage]
#   RUNS          runs per mode (default 2000)
#   --frames N    frames per run (default 3000); short runs reach few controls, so the fuzz's
#                 coverage check is off (PANEL_FUZZ_COVERAGE=0) unless --coverage
#   --coverage    keep the coverage check (every live control reached, every rollout opened),
#                 as ctest's runs of 100,000 frames do
#   --jobs J      runs at once (default 1)
#   --mode M      both (default), headless (DISPLAY unset) or display (a private Xvfb)
#   --first-seed  seeds S, S+1, ... instead of fresh ones from /dev/urandom, to replay a batch
#   --seeds       exactly these seeds (RUNS is their number), to replay a list
# Env: FUZZ_BIN   the panel's unit test program; without it ./build's unit_panel_tests is built and used.
#      FUZZ_OUT   where logs of bad runs go (default out/fuzz_many)
#
# Exit status: 0 when every run passed, 1 when any aborted, crashed, hung or failed.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

runs=2000 frames=3000 jobs=1 mode=both first_seed='' seeds=() coverage=0
while [ $# -gt 0 ]; do
  case "$1" in
    --frames) frames=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --mode) mode=$2; shift 2 ;;
    --first-seed) first_seed=$2; shift 2 ;;
    --seeds) IFS=, read -r -a seeds <<<"$2"; runs=${#seeds[@]}; shift 2 ;;
    --coverage) coverage=1; shift ;;
    -h|--help) sed -n '2,/^# Exit status/p' "$0"; exit 0 ;;
    [0-9]*) runs=$1; shift ;;
    *) echo "fuzz_many.sh: unknown argument: $1" >&2; exit 2 ;;
  esac
done
case "$mode" in both|headless|display) ;; *) echo "fuzz_many.sh: bad --mode $mode" >&2; exit 2 ;; esac

bin=${FUZZ_BIN:-}
if [ -z "$bin" ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}" >/dev/null
  cmake --build build --target unit_panel_tests -j4 >/dev/null  # the machine is shared
  bin=$root/build/tests/unit_panel_tests
fi
[ -x "$bin" ] || { echo "fuzz_many.sh: no test program at $bin" >&2; exit 2; }
out=${FUZZ_OUT:-$root/out/fuzz_many}
# Under ctest the fuzz runs a fixed list of seeds, a case each; the first case is run here, with
# the seed it is given.
filter='Seed/PanelFuzz.RandomInputKeepsEveryLiveVariableSound/375550018'
"$bin" --gtest_list_tests --gtest_filter="$filter" | grep -q RandomInput ||
  { echo "fuzz_many.sh: $bin has no test $filter" >&2; exit 2; }
mkdir -p "$out"
work=$(mktemp -d "${TMPDIR:-/tmp}/fuzz_many.XXXXXX")

. "$root/scripts/xvfb.sh"
XVFB_PID=
# shellcheck disable=SC2317 # run by the EXIT trap
cleanup() {
  [ -n "${XVFB_PID:-}" ] && stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT

fresh_seed() { od -An -N4 -tu4 /dev/urandom | tr -d ' '; }

# One run; its verdict goes to $work/<tag>.<seed> as "ok", "abort", "crash N", "hang" or "fail".
one_run() {
  local tag=$1 seed=$2 log=$work/$1.$2.log rc=0
  PANEL_FUZZ_SEED=$seed PANEL_FUZZ_FRAMES=$frames PANEL_FUZZ_COVERAGE=$coverage \
    timeout 600 "$bin" --gtest_filter="$filter" \
    >"$log" 2>&1 || rc=$?
  local verdict
  if [ "$rc" -eq 0 ]; then verdict=ok
  elif [ "$rc" -eq 124 ]; then verdict=hang
  elif [ "$rc" -eq 134 ]; then verdict=abort
  elif [ "$rc" -gt 128 ]; then verdict="crash $((rc - 128))"
  else verdict=fail
  fi
  echo "$verdict" >"$work/$tag.$seed"
  if [ "$verdict" = ok ]; then rm -f "$log"; else mv "$log" "$out/$tag.$seed.log"; fi
}

status=0
# Runs one mode's batch and prints its figures.
run_mode() {
  local tag=$1 i seed n pid pids=() live
  rm -f "$work/$tag".*
  for ((i = 0; i < runs; i++)); do
    if [ "${#seeds[@]}" -gt 0 ]; then seed=${seeds[i]}
    elif [ -n "$first_seed" ]; then seed=$((first_seed + i))
    else seed=$(fresh_seed)
    fi
    one_run "$tag" "$seed" &
    pids+=($!)
    # Only the runs are waited for: the virtual display is a child of this shell too.
    while :; do
      live=()
      for pid in "${pids[@]}"; do kill -0 "$pid" 2>/dev/null && live+=("$pid"); done
      pids=("${live[@]}")
      [ "${#pids[@]}" -lt "$jobs" ] && break
      wait -n "${pids[@]}" || true
    done
  done
  [ "${#pids[@]}" -eq 0 ] || wait "${pids[@]}" || true
  local ok=0 aborts=0 crashes=0 hangs=0 fails=0 bad=() f verdict
  for f in "$work/$tag".*; do
    case "$f" in *.log) continue ;; esac
    seed=${f##*.}
    read -r verdict <"$f"
    case "$verdict" in
      ok) ok=$((ok + 1)); continue ;;
      abort) aborts=$((aborts + 1)) ;;
      crash*) crashes=$((crashes + 1)) ;;
      hang) hangs=$((hangs + 1)) ;;
      *) fails=$((fails + 1)) ;;
    esac
    bad+=("$seed: $verdict (log $out/$tag.$seed.log)")
  done
  n=$((ok + aborts + crashes + hangs + fails))
  echo "$tag: $n runs of $frames frames ($((n * frames)) frames): $ok passed, $aborts aborts," \
    "$crashes other crashes, $hangs hangs, $fails failures"
  for b in "${bad[@]}"; do
    echo "  seed $b; replay: PANEL_FUZZ_SEED=${b%%:*} PANEL_FUZZ_FRAMES=$frames PANEL_FUZZ_COVERAGE=$coverage $bin --gtest_filter=$filter"
  done
  [ "$n" -eq "$runs" ] || echo "  $((runs - n)) runs left no verdict"
  [ "$n" -eq "$runs" ] && [ "$ok" -eq "$n" ]
}

if [ "$mode" != display ]; then
  (unset DISPLAY; run_mode headless) || status=1
fi
if [ "$mode" != headless ]; then
  start_xvfb || { echo "fuzz_many.sh: no virtual display" >&2; exit 1; }
  run_mode display || status=1
fi
exit "$status"
