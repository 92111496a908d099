#!/usr/bin/env bash
# test_bench.sh - a short run of teaparty-bench on a private display: it starts the program,
# checks that its replayed frames draw what the real ones draw (its exit status), and ends with
# the one-line summary scripts read, every figure a number in its range. Times are not judged
# here; scripts/bench.sh is where they are measured.
set -euo pipefail

: "${TEAPARTY_BIN:?TEAPARTY_BIN must name the teaparty executable}"
: "${TEAPARTY_SOURCE_DIR:=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}"
BENCH=$(dirname "$TEAPARTY_BIN")/teaparty-bench
[ -x "$BENCH" ] || { echo "FAIL: no teaparty-bench at $BENCH" >&2; exit 1; }

# shellcheck source=../../scripts/xvfb.sh
. "$TEAPARTY_SOURCE_DIR/scripts/xvfb.sh"
out=$(mktemp "${TMPDIR:-/tmp}/bench-e2e.XXXXXX")
trap 'stop_xvfb; rm -f "$out"' EXIT
start_xvfb

status=0
timeout 180 "$BENCH" --rounds 3 --passes 2 --warmup 5 --startups 1 --film-frames 3 >"$out" 2>&1 || status=$?
cat "$out"
[ "$status" -eq 0 ] || { echo "FAIL: teaparty-bench exited $status" >&2; exit 1; }

last=$(tail -n 1 "$out")
num='[0-9]+(\.[0-9]+)?'
pattern="^pass_ms=$num floor_ratio=$num cached_ratio=$num panel_share=$num startup_ms=$num peak_rss_mb=$num"
pattern+=" film_frame_ms=$num film_render_ms=$num film_encode_ms=$num film_render_ratio=$num\$"
[[ $last =~ $pattern ]] || { echo "FAIL: last line is not the summary: $last" >&2; exit 1; }

# Each figure must be a measurement, not a placeholder: positive, the share a fraction (it can
# round to 0 in a run this short, when no panel redraw falls in a timed pass).
for key in pass_ms floor_ratio cached_ratio startup_ms peak_rss_mb film_frame_ms film_render_ms film_encode_ms \
  film_render_ratio; do
  value=$(sed -E "s/.*$key=([0-9.]+).*/\1/" <<<"$last")
  awk -v v="$value" 'BEGIN { exit !(v > 0) }' || { echo "FAIL: $key=$value is not positive" >&2; exit 1; }
done
share=$(sed -E 's/.*panel_share=([0-9.]+).*/\1/' <<<"$last")
awk -v v="$share" 'BEGIN { exit !(v >= 0 && v < 1) }' || { echo "FAIL: panel_share=$share is not in [0, 1)" >&2; exit 1; }
grep -q " 0 of [1-9][0-9]* pixels differ" "$out" || { echo "FAIL: replayed frames were not compared" >&2; exit 1; }
echo "PASS: bench summary $last"
