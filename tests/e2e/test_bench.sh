#!/usr/bin/env bash
# test_bench.sh - a short run of teaparty-bench on a private display: it starts the program,
# checks that its replayed frames draw what the real ones draw (its exit status), and ends with
# the one-line summary scripts read, every figure a number in its range. Times are not judged
# here; scripts/bench.sh is where they are measured.
. "$(dirname "$0")/lib.sh"

: "${TEAPARTY_BIN:?TEAPARTY_BIN must name the teaparty executable}"
BENCH=$(dirname "$TEAPARTY_BIN")/teaparty-bench
[ -x "$BENCH" ] || fail "no teaparty-bench at $BENCH"
e2e_begin
out="$E2E_WORK/bench.out"

status=0
timeout 180 "$BENCH" --rounds 3 --passes 2 --warmup 5 --startups 1 --snapshots 1 --film-frames 3 >"$out" 2>&1 || status=$?
cat "$out"
[ "$status" -eq 0 ] || fail "teaparty-bench exited $status"

last=$(tail -n 1 "$out")
num='[0-9]+(\.[0-9]+)?'
pattern="^pass_ms=$num floor_ratio=$num cached_ratio=$num panel_share=$num startup_ms=$num peak_rss_mb=$num"
pattern+=" film_frame_ms=$num film_render_ms=$num film_encode_ms=$num film_render_ratio=$num"
pattern+=" snapshot_startup_ms=$num\$"
[[ $last =~ $pattern ]] || fail "last line is not the summary: $last"

# Each figure must be a measurement, not a placeholder: positive, the share a fraction (it can
# round to 0 in a run this short, when no panel redraw falls in a timed pass).
for key in pass_ms floor_ratio cached_ratio startup_ms peak_rss_mb film_frame_ms film_render_ms film_encode_ms \
  film_render_ratio snapshot_startup_ms; do
  value=$(sed -E "s/.*$key=([0-9.]+).*/\1/" <<<"$last")
  awk -v v="$value" 'BEGIN { exit !(v > 0) }' || fail "$key=$value is not positive"
done
share=$(sed -E 's/.*panel_share=([0-9.]+).*/\1/' <<<"$last")
awk -v v="$share" 'BEGIN { exit !(v >= 0 && v < 1) }' || fail "panel_share=$share is not in [0, 1)"
grep -q " 0 of [1-9][0-9]* pixels differ" "$out" || fail "replayed frames were not compared"
echo "PASS: bench summary $last"
