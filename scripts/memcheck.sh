#!/usr/bin/env bash
# memcheck.sh - runs the real teaparty under valgrind's memcheck on a private virtual display
# for a few hundred idle passes with the sun moving, ends it as a user does (Escape in the
# "Front" window) and prints a summary: memory errors, and definitely or indirectly lost bytes
# whose stacks reach our code (app/ scene/ objects/ render/ panel/ glui/). It exits non-zero
# when there are any, when valgrind reports anything the driver suppressions
# (scripts/valgrind.supp) do not cover, when heap blocks are lost while the program runs, or
# when the program does not end with status 0.
#
# Usage: scripts/memcheck.sh [PASSES]      idle passes to run, default 300
# Env:   MEMCHECK_BUILD_DIR   build folder (default build-memcheck, RelWithDebInfo: -O2 -g)
#        MEMCHECK_TIMEOUT     seconds allowed for the passes (default 1800)
#        MEMCHECK_WARMUP      passes before the first leak search of the running program (30)
#        MEMCHECK_VALGRIND_ARGS  more valgrind options, e.g. --gen-suppressions=all
# The full valgrind log and the in-run leak searches are kept in out/memcheck/.
#
# Counting passes: the program prints nothing per pass, but every idle pass adds "Sun Speed"
# (0.004 h) to the scene's time while the sun moves. The script reads the globals sun_time and
# sun_increment out of the running process (/proc/PID/mem at their symbol addresses; valgrind
# runs the program at its own addresses) every two seconds and counts passes as the time gone
# by over the increment. Reading another process's memory needs root, or ptrace allowed
# between processes of one user (kernel.yama.ptrace_scope=0); vgdb needs the same.
#
# The driver: Mesa's llvmpipe with LP_NUM_THREADS=0 rasterises on the main thread. Under
# valgrind that runs about 1 pass a second on a 2-core machine, five times what softpipe
# (GALLIUM_DRIVER=softpipe) manages, so llvmpipe it is; set GALLIUM_DRIVER to try another.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
export LC_ALL=C

passes=${1:-300}
[[ $passes =~ ^[1-9][0-9]*$ ]] || { echo "usage: $0 [PASSES]" >&2; exit 2; }
timeout_s=${MEMCHECK_TIMEOUT:-1800}
warmup=${MEMCHECK_WARMUP:-30}
[ "$warmup" -lt "$passes" ] || warmup=$((passes / 10))
dir=${MEMCHECK_BUILD_DIR:-build-memcheck}
error_status=99

./scripts/install-deps.sh valgrind
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >/dev/null
cmake --build "$dir" -j"$(nproc)" --target teaparty >/dev/null
bin=$(realpath "$dir/teaparty")

out="$root/out/memcheck"
mkdir -p "$out"
log="$out/valgrind.log"
rm -f "$log" "$out"/leak-*.txt

# shellcheck source=tests/e2e/lib.sh
. ./tests/e2e/lib.sh
e2e_begin

export LP_NUM_THREADS=0
# --keep-debuginfo names the frames of the Mesa driver that is unloaded before the final leak
# search; --fullpath-after makes our frames read "(objects/park.cpp:58)".
# shellcheck disable=SC2086  # the extra options are split on purpose
start_program valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite,indirect,possible \
  --errors-for-leak-kinds=definite,indirect --error-exitcode=$error_status \
  --suppressions="$root/scripts/valgrind.supp" --show-error-list=yes \
  --num-callers=50 --keep-debuginfo=yes --fullpath-after="$root/" --vgdb=yes \
  --log-file="$log" ${MEMCHECK_VALGRIND_ARGS:-} "$bin"
vg_pid=$TP_PID
started=$SECONDS
echo "memcheck: valgrind pid $vg_pid on display $DISPLAY, log $log"

alive() { is_running; }

# The address of a global of the program in the running process: its symbol's value plus the
# address the position-independent executable was loaded at.
symbol_offset() { nm "$bin" | awk -v s="$1" '$3 == s && !found { print $1; found = 1 }'; }
offset_time=$(symbol_offset sun_time)
offset_speed=$(symbol_offset sun_increment)
[ -n "$offset_time" ] && [ -n "$offset_speed" ] || { echo "memcheck: no sun_time symbol in $bin" >&2; exit 1; }
load_base() {
  awk -v b="$bin" '$6 == b && $3 == "00000000" { split($1, a, "-"); print a[1]; exit }' "/proc/$vg_pid/maps"
}
read_float() {
  dd if="/proc/$vg_pid/mem" bs=4 count=1 iflag=skip_bytes skip=$((16#$base + 16#$1)) 2>/dev/null |
    od -An -v -tf4 | tr -d ' '
}

# The program is slow to start under valgrind: up to five minutes for its windows.
front=$(wait_window Front 300)
base=$(load_base)
[ -n "$base" ] || { echo "memcheck: $bin is not mapped in process $vg_pid" >&2; exit 1; }
echo "memcheck: windows up after $((SECONDS - started)) s"

# Passes so far, from the time gone by since the first reading (the time wraps after 24 h).
elapsed_hours=0
last_time=$(read_float "$offset_time")
speed=$(read_float "$offset_speed")
[ -n "$last_time" ] && [ -n "$speed" ] ||
  { echo "memcheck: cannot read process $vg_pid's memory (run as root, or with kernel.yama.ptrace_scope=0)" >&2; exit 1; }
count_passes() {
  local now
  now=$(read_float "$offset_time")
  [ -n "$now" ] || return 1
  elapsed_hours=$(awk -v e="$elapsed_hours" -v a="$last_time" -v b="$now" \
    'BEGIN { d = b - a; if (d < -12) d += 24; printf "%.6f", e + d }')
  last_time=$now
  done_passes=$(awk -v e="$elapsed_hours" -v s="$speed" 'BEGIN { printf "%d", e / s + 0.5 }')
}
done_passes=0

# Runs one leak search in the running program (a vgdb monitor command) into FILE.
leak_search() {
  timeout 300 vgdb --pid="$vg_pid" leak_check full possibleleak "$1" >"$2" 2>&1 ||
    { echo "memcheck: the leak search in the running program failed (see $2)" >&2; exit 1; }
}

# Runs until the program has made N passes.
run_until() {
  local n=$1 limit=$((started + timeout_s))
  while [ "$done_passes" -lt "$n" ]; do
    alive || { echo "memcheck: teaparty ended after about $done_passes passes (see $log)" >&2; exit 1; }
    [ "$SECONDS" -lt "$limit" ] ||
      { echo "memcheck: only $done_passes of $passes passes in ${timeout_s} s" >&2; exit 1; }
    sleep 2
    count_passes || true
  done
}

run_until "$warmup"
leak_search any "$out/leak-warm.txt"
echo "memcheck: leak search after $done_passes passes (warm-up) done"
first_p=$done_passes
count_passes || true
rate_p=$done_passes rate_t=$SECONDS
run_until "$passes"
last_t=$SECONDS last_p=$done_passes
leak_search increased "$out/leak-end.txt"
count_passes || true
echo "memcheck: $done_passes passes (time $speed h a pass, now $last_time h)," \
  "$(awk -v p=$((last_p - rate_p)) -v t=$((last_t - rate_t)) 'BEGIN { printf "%.2f", p / (t > 0 ? t : 1) }') passes/s under valgrind"

# Escape in the "Front" window, as a user ends the program.
type_keys "$front" Escape
echo "memcheck: Escape sent to \"Front\"; waiting for the final leak search"
deadline=$((SECONDS + 600))
while alive && [ "$SECONDS" -lt "$deadline" ]; do sleep 1; done
alive && { echo "memcheck: teaparty still runs 600 s after Escape" >&2; exit 1; }
status=0
wait "$vg_pid" || status=$?
TP_PID=

# --- The summary ------------------------------------------------------------------------------
# The records of the log up to the leak summary (error records, then loss records after "HEAP
# SUMMARY"): a heading line, then frames; the error list that --show-error-list repeats after
# the leak summary is not read again. A record reaches our code when one of its frames is in
# our sources or in our binary; the innermost such frame is printed with it.
summary=$(sed -E 's/^==[0-9]+== ?//' "$log" | awk -v bin="$bin" '
  function ours(line) {
    return line ~ /\((app|scene|objects|render|panel|glui)\/[^)]*:[0-9]+\)/ || index(line, "(in " bin ")")
  }
  function frame(line) { sub(/^ *(at|by) 0x[0-9A-Fa-f]+: /, "", line); return line }
  function flush(  n, w, d, dd, bytes, kind) {
    if (head != "" && frames > 0) {
      if (!heap) {
        if (where != "") printf "ERROR %s | %s\n", head, where
        else printf "OTHERERROR %s | %s\n", head, first
      } else if (head ~ /lost in loss record/) {
        n = head; gsub(/,/, "", n); split(n, w, " "); bytes = w[1]
        if (n ~ /direct,/) { d = n; sub(/^[^(]*\(/, "", d); split(d, dd, " "); bytes = dd[1] }
        kind = head ~ /definitely/ ? "definite" : head ~ /indirectly/ ? "indirect" : "possible"
        if (where != "") { lost[kind] += bytes; printf "LEAK %s | %s\n", head, where }
        else if (kind != "possible") printf "OTHERLEAK %s | %s\n", head, first
      }
    }
    head = ""; where = ""; first = ""; frames = 0
  }
  /^\{$/ { flush(); in_suppression = 1; next }   # --gen-suppressions output
  in_suppression { if ($0 ~ /^\}$/) in_suppression = 0; next }
  /^LEAK SUMMARY:/ { flush(); exit }
  /^HEAP SUMMARY:/ { flush(); heap = 1; next }
  /^$/ { flush(); next }
  /^ *(at|by) 0x/ {
    frames++
    if (first == "") first = frame($0)
    if (where == "" && ours($0)) where = frame($0)
    next
  }
  /^ / { next }
  head == "" { head = $0 }
  END { flush(); printf "LOST %d %d\n", lost["definite"], lost["indirect"] }')

errors_ours=$(grep -c '^ERROR ' <<<"$summary" || true)
errors_other=$(grep -c '^OTHERERROR ' <<<"$summary" || true)
read -r _ lost_def lost_ind <<<"$(grep '^LOST ' <<<"$summary")"
leaks_other=$(grep -c '^OTHERLEAK ' <<<"$summary" || true)

echo
echo "== memcheck summary =="
echo "program: ended with status $status after Escape ($error_status is valgrind's, for reports no suppression covers)"
echo "passes: about $done_passes idle passes (the scene time advanced $elapsed_hours h at $speed h a pass)"
grep -E '^==[0-9]+== ERROR SUMMARY' "$log" | tail -n 1 | sed -E 's/^==[0-9]+== /valgrind: /'
echo "errors in our code: $errors_ours"
grep '^ERROR ' <<<"$summary" | sed -E 's/^ERROR /  /' || true
if [ "$errors_other" -gt 0 ]; then
  echo "errors outside our code, not suppressed: $errors_other"
  grep '^OTHERERROR ' <<<"$summary" | sed -E 's/^OTHERERROR /  /'
fi
echo "lost at exit with stacks into our code: definitely $lost_def bytes, indirectly $lost_ind bytes"
grep '^LEAK ' <<<"$summary" | sed -E 's/^LEAK /  /' || true
if [ "$leaks_other" -gt 0 ]; then
  echo "lost outside our code, not suppressed: $leaks_other records"
  grep '^OTHERLEAK ' <<<"$summary" | sed -E 's/^OTHERLEAK /  /'
fi
echo "leak summary at exit (after the suppressions):"
sed -nE '/LEAK SUMMARY/,/suppressed:/ s/^==[0-9]+== +/  /p' "$log" | grep -v 'LEAK SUMMARY'
echo "suppressions used:"
sed -nE 's/^--[0-9]+-- used_suppression: +/  /p' "$log" | sed -E 's/ [^ ]*valgrind\.supp:[0-9]+//' || true

# The running program's heap between the warm-up and the last pass: anything lost then is lost
# by the program itself, not by the driver's teardown at exit.
echo "heap of the running program, after $first_p passes and after $last_p passes (change):"
sed -nE '/LEAK SUMMARY/,/suppressed:/ s/^==[0-9]+== +/  /p' "$out/leak-end.txt" | grep -v 'LEAK SUMMARY'
run_growth=$(sed -nE 's/^==[0-9]+== +(definitely|indirectly) lost: [0-9,]+ \(\+([0-9,]+)\) bytes.*/\2/p' "$out/leak-end.txt" |
  tr -d , | awk '{ s += $1 } END { print s + 0 }')
grep -q 'LEAK SUMMARY' "$out/leak-end.txt" || { echo "memcheck: no leak summary from the running program" >&2; exit 1; }

verdict=0
if [ "$status" -eq "$error_status" ]; then
  echo "FAIL: valgrind ended with status $status: it reported errors or lost blocks"; verdict=1
elif [ "$status" -ne 0 ]; then
  echo "FAIL: teaparty ended with status $status, not 0"; verdict=1
fi
[ "$errors_ours" -eq 0 ] || { echo "FAIL: $errors_ours memory errors in our code"; verdict=1; }
[ "$((lost_def + lost_ind))" -eq 0 ] || { echo "FAIL: $lost_def + $lost_ind bytes lost with stacks into our code"; verdict=1; }
[ "$errors_other" -eq 0 ] && [ "$leaks_other" -eq 0 ] ||
  { echo "FAIL: reports outside our code that no suppression covers (see $log)"; verdict=1; }
[ "$run_growth" -eq 0 ] || { echo "FAIL: $run_growth bytes lost while the program ran"; verdict=1; }
[ "$verdict" -eq 0 ] && echo "PASS: no memory errors and no lost bytes in our code over $done_passes passes"
exit "$verdict"
