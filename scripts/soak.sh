#!/usr/bin/env bash
# soak.sh - a long run of the real teaparty on a private virtual display with the sun moving
# and random input on the "Control" panel, watching the program's resident memory: VmRSS from
# /proc/PID/status every 10 seconds, each read between two actions (see "Resident memory"
# below). It prints the samples, then the growth after the warm-up (the first minute, longer when
# the first action of every kind ends later) in MB: the
# median of the last three samples less the median of the first three after the warm-up, so that
# one sample caught while the allocator hands memory back or takes it does not decide it; and
# the slope of a least-squares line through all the samples after the warm-up, in MB per hour.
#
# Usage: scripts/soak.sh MINUTES [--max-growth-mb X] [--seed N]
#   MINUTES            length of the run, a whole number of at least 2
#   --max-growth-mb X  fail when the growth after the warm-up exceeds X MB
#   --seed N           replay the random input of an earlier run (every run prints its seed)
# Env: TEAPARTY_BIN    the program to soak; without it ./build is built (Release) and used.
#
# It fails (non-zero) when the program exits or crashes during the run, when the growth
# exceeds the limit, when the panel's layout is not the one it started with, when the "Time"
# field no longer moves (so "Toggle Moving Sun" was cleared), or when Escape in the "Front"
# window at the end does not end the program with status 0.
#
# The input: random actions on known places of the panel, each leaving the rollouts as it found
# them: clicks on the "Sun Speed" and "Time" arrows; numbers and junk typed into their value
# fields, then Return or Tab; drags on those fields; "Toggle Wireframe"; rollouts opened (with a
# click on one of their arrows or buttons) and closed again; "View Controls" > "Perspective View
# Control" opened for drags on "Rotate" (some let go while moving, so that it spins), clicks on
# the ball, drags on "Pan and Crane", "Zoom" arrows and "Reset", then closed; the same for the
# Front and Side view controls; clicks in the view windows. "Quit" and "Toggle Moving Sun" are
# never pressed: every press is checked against their rows in the layout of the moment. The
# warm-up starts with a tour of the day in both drawing styles and one action of every kind, so
# that what a first use allocates (the driver's programs for each lighting state and for
# outlines, the panel's buffers for each rollout) falls inside it.
set -euo pipefail

usage() {
  echo "usage: $0 MINUTES [--max-growth-mb X] [--seed N]" >&2
  exit 2
}
minutes=
max_growth=
seed=
while [ $# -gt 0 ]; do
  case "$1" in
    --max-growth-mb) [ $# -ge 2 ] || usage; max_growth=$2; shift 2 ;;
    --max-growth-mb=*) max_growth=${1#*=}; shift ;;
    --seed) [ $# -ge 2 ] || usage; seed=$2; shift 2 ;;
    --seed=*) seed=${1#*=}; shift ;;
    -h | --help) usage ;;
    *) [ -z "$minutes" ] || usage; minutes=$1; shift ;;
  esac
done
[[ $minutes =~ ^[0-9]+$ ]] && [ "$minutes" -ge 2 ] ||
  { echo "soak.sh: MINUTES must be a whole number of at least 2 (the first minute is the warm-up)" >&2; exit 2; }
[ -z "$max_growth" ] || [[ $max_growth =~ ^[0-9]+(\.[0-9]+)?$ ]] || usage
[ -z "$seed" ] || [[ $seed =~ ^[0-9]+$ ]] || usage
export LC_ALL=C

cd "$(dirname "$0")/.."
if [ -n "${TEAPARTY_BIN:-}" ]; then
  bin=$TEAPARTY_BIN
else
  ./scripts/install-deps.sh
  ./scripts/build.sh >/dev/null
  bin=$PWD/build/teaparty
fi
[ -x "$bin" ] || { echo "soak.sh: no program at $bin" >&2; exit 1; }

[ -n "$seed" ] || seed=$(( $(date +%s%N) % 1000000000 ))
RANDOM=$seed
duration=$((minutes * 60))
warmup=60
echo "soak: $bin for $minutes minutes, seed $seed (replay the input: $0 $minutes --seed $seed)"

# shellcheck source=tests/e2e/lib.sh
. ./tests/e2e/lib.sh
e2e_begin
# Resident memory samples, "seconds KB" each.
samples=()

# glibc's allocator hands freed pages at the top of its heap back to the system and takes them
# again a moment later, and serves large blocks from maps it drops on free: resident memory then
# jumps between two levels a megabyte apart with no leak at all. With trimming off and a fixed
# map threshold, resident memory follows the heap's high-water mark, which only a leak (or a
# larger peak of real use) raises.
TEAPARTY_BIN=$bin GLIBC_TUNABLES=glibc.malloc.trim_threshold=1073741824:glibc.malloc.mmap_threshold=33554432 \
  start_teaparty

# A failure says how the program ended, if it did (fail in tests/e2e/lib.sh).
check_alive() { is_running || fail "$1"; }

panel_find
declare -A view_id
for v in Front Side Perspective; do view_id[$v]=$(wait_window "$v"); done
sleep 1  # the panel sizes itself to its contents

now_s() { awk -v t="$EPOCHREALTIME" -v s="$start" 'BEGIN { printf "%.1f", t - s }'; }

# --- Resident memory, sampled every 10 s between two actions ---------------------------------------
# A sample is read when the panel is back in its start layout, never in the middle of an action:
# an open rollout alone makes the panel window taller and the driver's buffers for it a megabyte
# or more larger, which a timer sampling at any moment would read as growth or shrinkage. So the
# due sample waits for the end of the action under way (at most a few seconds).
start=$EPOCHREALTIME
next_sample=0
take_sample() {
  local rss
  rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$TP_PID/status" 2>/dev/null || true)
  [ -n "$rss" ] || fail "teaparty was gone at the sample at $(now_s) s"
  samples+=("$(awk -v t="$(now_s)" 'BEGIN { printf "%d", t }') $rss")
}
# Takes the sample that is due, if one is, and schedules the next on the 10 s grid.
sample_if_due() {
  local t
  t=$(now_s)
  awk -v t="$t" -v n="$next_sample" 'BEGIN { exit !(t >= n) }' || return 0
  take_sample
  next_sample=$(awk -v t="$t" 'BEGIN { printf "%d", (int(t / 10) + 1) * 10 }')
}

# --- The panel's layout ---------------------------------------------------------------------------
# PX PY PW PH: the panel on the screen. HEADERS and ROWS: centres of the rollout headers and of the
# other bands at the right edge (arrows, buttons, "Quit" last). With "Environment" open, the last
# rows before "Quit" are "Sun Speed" and "Time"; "Toggle Moving Sun" and "Toggle Wireframe" lie
# one and two header pitches below "Time".
read_layout() {
  read -r PX PY PW PH <<<"$(panel_geometry)"
  read_panel_rows
  HEADERS=("${PANEL_HEADERS[@]}")
  ROWS=("${PANEL_ROWS[@]}")
  [ "${#ROWS[@]}" -gt 0 ] || fail "no \"Quit\" at the panel's right edge"
  QUIT_ROW=${ROWS[-1]}
  SUN_ROW= TIME_ROW= SPEED_ROW= WIRE_ROW=
  if [ "$(rollout_open Environment)" -eq 1 ]; then
    [ "${#ROWS[@]}" -ge 3 ] || fail "no \"Sun Speed\" and \"Time\" rows (right edge: ${bands[*]})"
    SPEED_ROW=${ROWS[-3]}
    TIME_ROW=${ROWS[-2]}
    SUN_ROW=$((TIME_ROW + PITCH))
    WIRE_ROW=$((TIME_ROW + 2 * PITCH))
  fi
  LAYOUT="${PW}x${PH} headers ${HEADERS[*]} rows ${ROWS[*]}"
}

# Every press on the panel passes here first: never on "Quit" or "Toggle Moving Sun".
press_guard() {
  local x=$1 y=$(($2 - PY)) half=$((PITCH / 2 + 2))
  [ "$x" -ge "$PX" ] && [ "$x" -lt $((PX + PW)) ] && [ "$y" -ge 0 ] && [ "$y" -lt "$PH" ] || return 0
  [ $((y > QUIT_ROW ? y - QUIT_ROW : QUIT_ROW - y)) -gt "$half" ] ||
    fail "refused to press at ($x, $2): the \"Quit\" button"
  [ -z "$SUN_ROW" ] || [ $((y > SUN_ROW ? y - SUN_ROW : SUN_ROW - y)) -gt "$half" ] ||
    fail "refused to press at ($x, $2): \"Toggle Moving Sun\""
}

toggle() {
  toggle_rollout "$1"
  read_layout
}

# The start: 4 headers ("View Controls", "Environment", "Park", "Tea party"); one pitch apart.
PITCH=23
read_layout
[ "${#HEADERS[@]}" -eq 4 ] || fail "${#HEADERS[@]} rollout headers at start-up, expected 4"
PITCH=$((HEADERS[1] - HEADERS[0]))
read_layout
START_LAYOUT=$LAYOUT
# The panel's metrics as glui/style.h sets them (kFieldWidth, kSpinnerArrowGap, kBallSize,
# kPadInFrameHeights); the rest is read from the panel.
FIELD=80                        # a spinner's value field
GAP=2                           # between the field and each arrow button
BALL=72                         # the rotation ball's diameter
FH=$((PITCH - 4))               # a control's height: rows are spaced 4 pixels apart
PAD=$((FH * 3 / 2))             # a translation pad's side
# The value fields start at one x for the whole panel: the first pixel of the "Time" row, from
# the left, in a run of one colour (not the background) at least 10 pixels long.
VALUE_X=$(window_png "$PANEL_ID" | image_bands png:- row "$TIME_ROW" | awk 'NR == 1 { print $2 }')
[ -n "$VALUE_X" ] || fail "no value field in the \"Time\" row"
DOWN_X=$((VALUE_X + FIELD + GAP + FH / 2))   # the arrows, each FH wide, follow the field
UP_X=$((DOWN_X + FH + GAP))
echo "soak: panel at $PX,$PY ${PW}x$PH; header pitch $PITCH; Sun Speed row $SPEED_ROW, Time $TIME_ROW," \
  "Toggle Moving Sun $SUN_ROW (never pressed), Toggle Wireframe $WIRE_ROW, Quit $QUIT_ROW (never pressed);" \
  "value fields at x $VALUE_X, arrows at $DOWN_X and $UP_X"

# The "Time" field of a fresh screenshot, as a digest of its pixels.
time_field() {
  window_png "$PANEL_ID" | convert png:- -crop "${FIELD}x$((FH - 4))+$VALUE_X+$((TIME_ROW - FH / 2 + 2))" +repage \
    -depth 8 rgb:- | md5sum | cut -d' ' -f1
}
# True when the "Time" field shows another value within 3 seconds: the sun still moves.
sun_moves() {
  local before i
  before=$(time_field)
  for i in 1 2 3 4 5 6; do
    sleep 0.5
    [ "$(time_field)" != "$before" ] && return 0
  done
  return 1
}
sun_moves || fail "the \"Time\" field does not move at the start"

# --- Random actions ------------------------------------------------------------------------------

# pick VAR CHOICE...: sets VAR to one of the choices. Random numbers are drawn in this shell
# only: bash reseeds RANDOM in every subshell, so a draw inside $(...) would not replay.
pick() {
  local -n pick_out=$1
  shift
  local pick_choices=("$@")
  pick_out=${pick_choices[RANDOM % ${#pick_choices[@]}]}
}
log_action() { echo "  $(now_s) s: $*"; }

# A drag as a user makes it: press, moves in steps of (dx, dy), release; with "fling" the
# release follows the last move at once, so that a rotation ball keeps spinning.
drag() {
  local x=$1 y=$2 dx=$3 dy=$4 steps=$5 how=${6:-}
  press_guard "$x" "$y"
  local args=(mousemove "$x" "$y" mousedown 1 sleep 0.1)
  local i
  for ((i = 0; i < steps; i++)); do args+=(mousemove_relative -- "$dx" "$dy" sleep 0.05); done
  [ "$how" = fling ] || args+=(sleep 0.3)
  args+=(mouseup 1)
  timeout 20 xdotool "${args[@]}" || fail "could not drag from ($x, $y)"
  sleep 0.3
}

spinner_row() { if [ "$1" = "Sun Speed" ]; then echo "$SPEED_ROW"; else echo "$TIME_ROW"; fi; }

# random_text VAR: sets VAR to text for a value field: numbers in and out of the range, and
# junk that the field must refuse.
random_text() {
  case $((RANDOM % 4)) in
    0) printf -v "$1" '%s' "$((RANDOM % 25)).$((RANDOM % 1000))" ;;
    1) printf -v "$1" '%s' "0.$((RANDOM % 600))" ;;
    2) pick "$1" "-$((RANDOM % 100))" "$RANDOM" "1e$((RANDOM % 9))" "-0" "24.0001" "0.0009" ;;
    3) pick "$1" abc nan inf -inf "1.2.3" "." "+" "0x1f" "12abc" "--5" "~!@#" "3,5" "" ;;
  esac
}

act_arrows() {
  local which dir x n i
  pick which "Sun Speed" Time
  pick dir down up
  n=$((1 + RANDOM % 6))
  if [ "$dir" = up ]; then x=$UP_X; else x=$DOWN_X; fi
  log_action "\"$which\" $dir arrow x$n"
  for ((i = 0; i < n; i++)); do press $((PX + x)) $((PY + $(spinner_row "$which"))); done
  park
}

# enter_value FIELD TEXT KEY: a click on the field, TEXT typed, then KEY (Return or Tab). Keys go
# to the window under the pointer (there is no window manager), so the pointer stays put.
enter_value() {
  press $((PX + VALUE_X + 40)) $((PY + $(spinner_row "$1")))
  sleep 0.2
  [ -z "$2" ] || timeout 20 xdotool type --delay 60 -- "$2" || fail "could not type '$2'"
  timeout 5 xdotool key "$3" || fail "could not press $3"
}

act_type() {
  local which text finish
  pick which "Sun Speed" Time
  random_text text
  pick finish Return Return Return Tab
  log_action "\"$which\" typed '$text' + $finish, then Escape"
  enter_value "$which" "$text" "$finish"
  # Refused text keeps its field open (marked) and a Tab opens the next one: Escape closes
  # either, and does nothing to a closed field.
  sleep 0.3
  timeout 5 xdotool key Escape || fail "could not press Escape"
  park
}

# The warm-up's tour of the day: "Time" set to night, dawn, noon, dusk and late evening, each
# in solid and in outline drawing, so that every lighting state the day brings (sun up or down,
# lamp on or off) has been drawn once in both styles before memory is compared. Mesa compiles
# a program for each new combination of GL state the first time it draws it and keeps it; left
# to the moving sun and random input, those first draws fall after the warm-up and read as
# growth.
day_tour() {
  local style hour
  for style in 1 2; do
    for hour in 2 7.5 12 19 22; do
      enter_value Time "$hour" Return
      sleep 0.4
    done
    act_wireframe
  done
  park
}

act_drag_value() {
  local which dx steps
  pick which "Sun Speed" Time
  dx=$((RANDOM % 21 - 10))
  steps=$((1 + RANDOM % 6))
  log_action "\"$which\" value dragged $((dx * steps)) pixels"
  drag $((PX + VALUE_X + 40)) $((PY + $(spinner_row "$which"))) "$dx" 0 "$steps"
  park
}

act_wireframe() {
  log_action "\"Toggle Wireframe\""
  click $((PX + 60)) $((PY + WIRE_ROW))
}

# A rollout opened, sometimes one inside it too, a few clicks on a shown arrow or button
# (not "Quit"), and all closed again in reverse order.
act_rollout() {
  local path parts label rows i n row x
  pick path "View Controls" "View Controls>Front View Control" "View Controls>Side View Control" \
    "Park" "Park>Tree" "Park>Lamp" "Park>Sun" "Tea party" "Tea party>Teapot" "Tea party>Teacup" \
    "Tea party>Teaspoon" "Environment"
  IFS='>' read -r -a parts <<<"$path"
  for label in "${parts[@]}"; do toggle "$label"; done
  n=$((RANDOM % 4))
  if [ "$n" -gt 0 ] && [ "${#ROWS[@]}" -gt 1 ]; then
    row=${ROWS[RANDOM % (${#ROWS[@]} - 1)]}
    pick x "$UP_X" "$DOWN_X"
    log_action "rollout $path opened; the band at y $row pressed x$n at x $x; closed"
    for ((i = 0; i < n; i++)); do press $((PX + x)) $((PY + row)); done
    park
  else
    log_action "rollout $path opened and closed"
  fi
  for ((i = ${#parts[@]} - 1; i >= 0; i--)); do toggle "${parts[i]}"; done
}

# "View Controls" and one view's control opened; its "Zoom" is the first band below its header,
# its pad the row below "Zoom", and for the Perspective view "Rotate" lies between the header
# and "Zoom", "Reset" is the band after "Zoom".
act_view_controls() {
  local view header zoom reset ball_x ball_y pad_x pad_y k i n x steps how what what_next
  pick view Perspective Perspective Front Side
  toggle "View Controls"
  toggle "$view View Control"
  header=${HEADERS[1]}
  [ "$view" = Perspective ] || header=$(rollout_row "$view View Control")
  zoom=$(printf '%s\n' "${ROWS[@]}" | awk -v h="$header" '$1 > h' | head -n 1)
  reset=$(printf '%s\n' "${ROWS[@]}" | awk -v z="$zoom" '$1 > z' | head -n 1)
  ball_x=$((PX + VALUE_X + BALL / 2)) ball_y=$((PY + (header + zoom) / 2))
  pad_x=$((PX + VALUE_X + PAD / 2)) pad_y=$((PY + zoom + FH / 2 + 4 + PAD / 2))
  what=()
  for ((k = 1 + RANDOM % 4; k > 0; k--)); do
    # Rotate (twice as likely), pad, Zoom arrows, Reset or a click on the ball; the Front and
    # Side view controls have only the pad and "Zoom".
    if [ "$view" = Perspective ]; then pick what_next ball ball pad zoom reset; else pick what_next pad zoom; fi
    case $what_next in
      ball)
        n=$((RANDOM % 2))
        steps=$((2 + RANDOM % 5))
        if [ "$n" -eq 1 ]; then how=fling; else how=; fi
        drag $((ball_x + RANDOM % 31 - 15)) $((ball_y + RANDOM % 31 - 15)) $((RANDOM % 9 - 4)) $((RANDOM % 9 - 4)) \
          "$steps" "$how"
        what+=("Rotate ${how:-dragged}") ;;
      pad)
        drag "$pad_x" "$pad_y" $((RANDOM % 11 - 5)) $((RANDOM % 11 - 5)) $((1 + RANDOM % 6))
        what+=("pad dragged") ;;
      zoom)
        n=$((1 + RANDOM % 4))
        for ((i = 0; i < n; i++)); do
          pick x "$UP_X" "$DOWN_X"
          press $((PX + x)) $((PY + zoom))
        done
        what+=("Zoom arrows x$n") ;;
      reset)
        if [ $((RANDOM % 2)) -eq 0 ]; then
          press $((PX + PW / 2)) $((PY + reset)); what+=("Reset")
        else
          press "$ball_x" "$ball_y"; what+=("Rotate clicked (stops a spin)")
        fi ;;
    esac
  done
  park
  log_action "$view View Control: $(printf '%s, ' "${what[@]}" | sed 's/, $//')"
  toggle "$view View Control"
  toggle "View Controls"
}

act_view_click() {
  local v x y w h button
  pick v Front Side Perspective
  read -r x y w h <<<"$(window_geometry "${view_id[$v]}")"
  pick button 1 1 2 3
  log_action "button $button clicked in \"$v\""
  timeout 10 xdotool mousemove $((x + RANDOM % w)) $((y + RANDOM % h)) mousedown "$button" sleep 0.1 mouseup "$button" ||
    fail "could not click in \"$v\""
  park
}

actions=(act_arrows act_type act_drag_value act_wireframe act_rollout act_view_controls act_view_click)
declare -A done_count
run_action() {
  check_alive "before $1"
  "$1"
  done_count[$1]=$((${done_count[$1]:-0} + 1))
  # Every action leaves the rollouts as it found them.
  [ "$LAYOUT" = "$START_LAYOUT" ] || fail "after $1 the panel reads '$LAYOUT', not '$START_LAYOUT'"
  check_alive "after $1"
  sample_if_due
}

echo "soak: warm-up (the first $warmup s): a tour of the day in both drawing styles, then one action of every kind:"
sample_if_due
day_tour
sample_if_due
log_action "day toured: \"Time\" 2, 7.5, 12, 19, 22 solid and in outlines"
for a in "${actions[@]}"; do run_action "$a"; done
primed=$(now_s)
echo "soak: every kind of action done by $primed s; random actions until $duration s:"
while awk -v t="$(now_s)" -v d="$duration" 'BEGIN { exit !(t < d) }'; do
  pick next "${actions[@]}"
  run_action "$next"
done
# What a first use allocates must fall inside the warm-up: on a slow machine the first action of
# every kind can end after the first minute, and the warm-up then lasts until it has.
if awk -v p="$primed" -v w="$warmup" 'BEGIN { exit !(p > w) }'; then
  echo "soak: the first action of every kind ended at $primed s: the warm-up lasts until then"
  warmup=$(awk -v p="$primed" 'BEGIN { printf "%d", int(p) + 1 }')
fi

# The last sample, at the full length (the last action may have ended just before it).
while awk -v t="$(now_s)" -v d="$duration" 'BEGIN { exit !(t < d) }'; do sleep 0.5; done
take_sample
check_alive "at the end"
# Slow actions leave few samples after the warm-up; the sun keeps moving and the views keep
# redrawing, so the missing ones are read on the 10 s grid with the panel left alone.
samples_after_warmup() {
  printf '%s\n' "${samples[@]}" | awk -v w="$warmup" '$1 >= w { n++ } END { print n + 0 }'
}
if [ "$(samples_after_warmup)" -lt 6 ]; then
  echo "soak: $(samples_after_warmup) samples after the warm-up; the rest are read with the panel idle"
  next_sample=$(awk -v t="$(now_s)" 'BEGIN { printf "%d", (int(t / 10) + 1) * 10 }')
  while [ "$(samples_after_warmup)" -lt 6 ]; do
    sleep 0.5
    check_alive "while sampling idle"
    sample_if_due
  done
fi

# --- After the run -------------------------------------------------------------------------------
counts=""
for a in "${actions[@]}"; do counts+=" ${a#act_}=${done_count[$a]:-0}"; done
echo "soak: actions:$counts"
# A field still being typed into (a Tab moves the typing on to the next field) shows its text,
# not the moving time; a click on the panel beside the fields ends the edit, as a user's would,
# and Escape one left open on refused text.
press $((PX + 30)) $((PY + TIME_ROW))
timeout 5 xdotool key Escape || fail "could not press Escape"
park
read_layout
[ "$LAYOUT" = "$START_LAYOUT" ] || fail "the panel reads '$LAYOUT' at the end, not '$START_LAYOUT'"
sun_moves || fail "the \"Time\" field no longer moves: \"Toggle Moving Sun\" was cleared"
echo "soak: at the end the panel has its start layout and the \"Time\" field still moves"

echo "soak: resident memory (VmRSS) every 10 s between actions; the first $warmup s are the warm-up:"
printf '%s\n' "${samples[@]}" |
  awk -v w="$warmup" '{ printf "  %5d s  %8.1f MB%s\n", $1, $2 / 1024, ($1 < w ? "  (warm-up)" : "") }'
read -r growth slope base last n <<<"$(awk -v w="$warmup" '
  function median3(a, b, c) { return a > b ? (b > c ? b : (a > c ? c : a)) : (a > c ? a : (b > c ? c : b)) }
  $1 >= w { n++; t = $1 / 3600; m[n] = $2 / 1024; st += t; sm += m[n]; stt += t * t; stm += t * m[n] }
  END { d = n * stt - st * st; slope = (d > 0 ? (n * stm - st * sm) / d : 0)
        if (n < 6) { printf "0 0 0 0 %d\n", n; exit }
        base = median3(m[1], m[2], m[3]); last = median3(m[n - 2], m[n - 1], m[n])
        printf "%.2f %.2f %.2f %.2f %d\n", last - base, slope, base, last, n }' < <(printf '%s\n' "${samples[@]}"))"
[ "$n" -ge 6 ] || fail "only $n samples after the warm-up, too few for a growth"
echo "soak: growth after the warm-up: $growth MB (median of the first three samples after it $base MB," \
  "of the last three $last MB)"
echo "soak: slope after the warm-up: $slope MB per hour (least squares over $n samples)"

# The end, as a user ends it: Escape in the "Front" window, which must exit with status 0.
type_keys "${view_id[Front]}" Escape
expect_exit 0 10
echo "soak: Escape in \"Front\" ended teaparty with status 0"

if [ -n "$max_growth" ]; then
  awk -v g="$growth" -v m="$max_growth" 'BEGIN { exit !(g > m) }' &&
    fail "resident memory grew $growth MB after the warm-up, more than $max_growth MB"
  echo "PASS: growth $growth MB after the warm-up, within $max_growth MB"
else
  echo "PASS: $minutes minutes without a crash"
fi
