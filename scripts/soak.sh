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
# It fails (non-zero) when the program exits or crashes during the run, when an action did not
# change what it aimed at (see below), when the growth exceeds the limit, when the panel's size
# and rollouts are not the ones it started with after an action, when "Time" no longer moves
# (so "Toggle Moving Sun" was cleared), or when Escape in the "Front" window at the end does not
# end the program with status 0.
#
# The input: random actions on the panel's controls, found by name where the panel says it drew
# them (the layout it writes for tests), each leaving the rollouts as it found them, and each
# checked against what the panel shows afterwards: presses on the "Sun Speed" arrows (the value
# moves that way, or stays at the limit it is pushed against); numbers and junk typed into its
# field, then Return or Tab (a number is taken, clamped; junk leaves the value); drags along the
# field (the value follows); "Toggle Wireframe" (the box flips); rollouts opened and closed (the
# header shows it), with presses on an arrow of one of their spinners; "View Controls" and a
# view's control opened for drags on "Rotate" (it turns; some let go while moving, so that it
# spins), clicks on the ball (it stops), drags on "Pan and Crane" (its numbers change), "Zoom"
# arrows and "Reset" (the view's numbers and ball back to the start); clicks in the view windows
# (the panel shows the same). "Quit" and "Toggle Moving Sun" are never pressed: every press is
# checked against where the panel of the moment has them. The warm-up starts with a tour of the
# day in both drawing styles ("Time" typed, and shown), a tour of the panel (every rollout
# opened and closed) and one action of every kind, so that what a first use allocates (the
# driver's programs for each lighting state and for outlines, the panel's buffers for each
# rollout) falls inside it.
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

# --- The panel --------------------------------------------------------------------------------
# Controls are found, pressed and read through the layout the panel writes for tests
# (control_point, control_shown, ... in tests/e2e/lib.sh). PX PY: the panel's place on the
# screen, which never moves (there is no window manager); LAYOUT: its size and its rollouts'
# states, which every action must leave as it found them.
read_layout() {
  local w h
  read -r PX PY w h <<<"$(panel_geometry)"
  LAYOUT="${w}x$h $(shown_rollouts | paste -sd' ')"
}

# Every press on the panel passes here first: never on "Quit" or "Toggle Moving Sun", wherever
# the layout of the moment puts them.
press_guard() {
  local x=$1 y=$2 name rect x0 y0 x1 y1
  for name in Quit "Toggle Moving Sun"; do
    rect=$(panel_layout | awk -F'|' -v l="$name" '$3 == l { print $4 }')
    [ -n "$rect" ] || continue
    read -r x0 y0 x1 y1 <<<"$rect"
    if [ "$x" -ge $((PX + x0 - 2)) ] && [ "$x" -le $((PX + x1 + 2)) ] &&
      [ "$y" -ge $((PY + y0 - 2)) ] && [ "$y" -le $((PY + y1 + 2)) ]; then
      fail "refused to press at ($x, $y): \"$name\""
    fi
  done
}

read_layout
START_LAYOUT=$LAYOUT
echo "soak: panel at $PX,$PY: $LAYOUT; \"Quit\" and \"Toggle Moving Sun\" are never pressed"

# True when "Time" shows another value within 3 seconds: the sun still moves.
sun_moves() {
  local before i
  before=$(control_shown Time)
  for i in 1 2 3 4 5 6; do
    sleep 0.5
    [ "$(control_shown Time)" != "$before" ] && return 0
  done
  return 1
}
sun_moves || fail "\"Time\" does not move at the start"

# --- What each action must have changed -------------------------------------------------------
# Each action checks that what it aimed at changed as a user would expect, waiting up to 10 s
# for the panel to show it (every action and frame is slow on a loaded machine): a click or a
# drag that landed on nothing fails the soak.

# Succeeds when the clamped spinner NAME shows a value beyond BEFORE in direction DIR (up or
# down), or BEFORE itself when that was the limit it was pushed against.
moved_toward() {
  local name=$1 before=$2 dir=$3 now limits
  now=$(control_shown "$name")
  limits=$(control_limits "$name")
  awk -v b="$before" -v a="$now" -v d="$dir" -v lo="${limits% *}" -v hi="${limits#* }" 'BEGIN {
    if (d == "up") exit !(a + 0 > b + 0 || (a + 0 == b + 0 && b + 0 >= hi - 1e-6))
    exit !(a + 0 < b + 0 || (a + 0 == b + 0 && b + 0 <= lo + 1e-6)) }'
}
expect_moved() {
  eventually 10 "after $4, \"$1\" shows $(control_shown "$1"): not beyond $2 $3 (limits $(control_limits "$1"))" \
    moved_toward "$1" "$2" "$3"
}
# Waits until NAME shows TEXT.
expect_shown() {
  eventually 10 "after $3, \"$1\" shows '$(control_shown "$1")', not '$2'" control_field_is "$1" 5 same "$2"
}
# Waits until NAME shows something other than BEFORE.
expect_changed() {
  eventually 10 "after $3, \"$1\" still shows '$2'" control_field_is "$1" 5 differs "$2"
}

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

# N presses on the DIR (up or down) arrow of spinner NAME; it must have moved that way. Sets
# MOVED to "BEFORE to AFTER".
press_arrows() {
  local name=$1 dir=$2 n=$3 before i
  before=$(control_shown "$name")
  for ((i = 0; i < n; i++)); do press_control "$name" "$dir"; done
  expect_moved "$name" "$before" "$dir" "$n presses on its $dir arrow"
  MOVED="$before to $(control_shown "$name")"
}

# random_text VAR: sets VAR to text for a value field: numbers in and out of the range, and
# junk that the field must refuse.
random_text() {
  case $((RANDOM % 4)) in
    0) printf -v "$1" '%s' "$((RANDOM % 25)).$((RANDOM % 1000))" ;;
    1) printf -v "$1" '%s' "0.$((RANDOM % 600))" ;;
    2) pick "$1" "-$((RANDOM % 100))" "$RANDOM" "1e$((RANDOM % 9))" "-0" "24.0001" "0.0009" ;;
    3) pick "$1" abc nan inf -inf "1.2.3" "." "+" "12abc" "--5" "~!@#" "3,5" "" ;;
  esac
}

act_arrows() {
  local dir n
  pick dir down up
  n=$((1 + RANDOM % 6))
  press_arrows "Sun Speed" "$dir" "$n"
  log_action "\"Sun Speed\" $dir arrow x$n: $MOVED"
  park
}

# A number typed into "Sun Speed" is taken, clamped to its limits; junk is refused and the
# field keeps its value; nothing typed leaves the value as it was.
act_type() {
  local text finish before expected limits
  random_text text
  pick finish Return Return Return Tab
  before=$(control_shown "Sun Speed")
  limits=$(control_limits "Sun Speed")
  expected=$(awk -v t="$text" -v lo="${limits% *}" -v hi="${limits#* }" -v b="$before" 'BEGIN {
    if (t !~ /^-?[0-9]+(\.[0-9]*)?(e[0-9]+)?$/) { print b; exit }
    v = t + 0; if (v < lo) v = lo; if (v > hi) v = hi; printf "%.3f\n", v }')
  log_action "\"Sun Speed\" typed '$text' + $finish, then Escape: $before to $expected"
  # Refused text keeps its field open (marked) and a Tab opens the next one: Escape closes
  # either, and does nothing to a closed field.
  type_into "Sun Speed" "$text" "$finish" Escape
  park
  expect_shown "Sun Speed" "$expected" "'$text' typed and $finish"
}

# The warm-up's tour of the day: "Time" set to night, dawn, noon, dusk and late evening, each
# in solid and in outline drawing, so that every lighting state the day brings (sun up or down,
# lamp on or off) has been drawn once in both styles before memory is compared. Mesa compiles
# a program for each new combination of GL state the first time it draws it and keeps it; left
# to the moving sun and random input, those first draws fall after the warm-up and read as
# growth. Each hour typed must show, give or take what the moving sun has added since.
day_tour() {
  local style hour
  for style in 1 2; do
    for hour in 2 7.5 12 19 22; do
      type_into Time "$hour" Return
      eventually 10 "\"Time\" shows $(control_shown Time) after $hour was typed" time_near "$hour"
      sleep 0.4
    done
    act_wireframe
  done
  park
}
# Whether "Time" shows HOUR or at most an hour past it (the sun moves on; the day wraps at 24).
time_near() {
  awk -v t="$(control_shown Time)" -v h="$1" 'BEGIN { d = t - h; if (d < 0) d += 24; exit !(d <= 1) }'
}

# The warm-up's tour of the panel: every rollout opened once and closed again. The first time a
# rollout opens, the panel's buffers and the driver's grow to hold what it shows and keep that
# size (half a megabyte and more for some); left to the random actions, first openings after
# the warm-up read as growth.
panel_tour() {
  local group subs sub
  for group in "View Controls:Perspective View Control,Front View Control,Side View Control" \
    "Park:Tree,Lamp,Sun" "Tea party:Teapot,Teacup,Teaspoon"; do
    toggle_rollout "${group%%:*}"
    IFS=',' read -r -a subs <<<"${group#*:}"
    for sub in "${subs[@]}"; do
      toggle_rollout "$sub"
      toggle_rollout "$sub"
    done
    toggle_rollout "${group%%:*}"
  done
  toggle_rollout Environment
  toggle_rollout Environment
}

# A drag along the "Sun Speed" field, at least 12 pixels one way: the value follows it.
act_drag_value() {
  local dx steps before dir x y
  pick dx -10 -8 -6 -4 4 6 8 10
  steps=$((3 + RANDOM % 4))
  if [ "$dx" -gt 0 ]; then dir=up; else dir=down; fi
  before=$(control_shown "Sun Speed")
  read -r x y <<<"$(control_point "Sun Speed")"
  drag "$x" "$y" "$dx" 0 "$steps"
  park
  expect_moved "Sun Speed" "$before" "$dir" "a drag of $((dx * steps)) pixels"
  log_action "\"Sun Speed\" value dragged $((dx * steps)) pixels: $before to $(control_shown "Sun Speed")"
}

act_wireframe() {
  local before
  log_action "\"Toggle Wireframe\""
  before=$(control_shown "Toggle Wireframe")
  click_control "Toggle Wireframe"
  expect_changed "Toggle Wireframe" "$before" "a click"
}

# A rollout opened, sometimes one inside it too, a few presses on an arrow of one of its
# spinners, and all closed again in reverse order; opening and closing wait for the header to
# show its new state.
act_rollout() {
  local path parts label spinners name dir n i
  pick path "View Controls" "View Controls>Front View Control" "View Controls>Side View Control" \
    "Park" "Park>Tree" "Park>Lamp" "Park>Sun" "Tea party" "Tea party>Teapot" "Tea party>Teacup" \
    "Tea party>Teaspoon" "Environment"
  IFS='>' read -r -a parts <<<"$path"
  for label in "${parts[@]}"; do toggle_rollout "$label"; done
  label=${parts[-1]}
  mapfile -t spinners < <(panel_layout | awk -F'|' -v p="$label" '$1 == "spinner" && $2 == p { print p ">" $3 }')
  n=$((RANDOM % 4))
  if [ "$n" -gt 0 ] && [ "${#spinners[@]}" -gt 0 ] && [ "$label" != Environment ]; then
    name=${spinners[RANDOM % ${#spinners[@]}]}
    pick dir up down
    press_arrows "$name" "$dir" "$n"
    log_action "rollout $path opened; \"$name\" $dir arrow x$n: $MOVED; closed"
    park
  else
    log_action "rollout $path opened and closed"
  fi
  for ((i = ${#parts[@]} - 1; i >= 0; i--)); do toggle_rollout "${parts[i]}"; done
}

# "View Controls" and one view's control opened, a few actions on its controls, each checked,
# and both closed again.
act_view_controls() {
  local view k i n what_next how steps dx dy before x y zoom pan ball dir what
  pick view Perspective Perspective Front Side
  toggle_rollout "View Controls"
  toggle_rollout "$view View Control"
  zoom="$view View Control>Zoom" pan="$view View Control>Pan and Crane" ball="Perspective View Control>Rotate"
  what=()
  for ((k = 1 + RANDOM % 4; k > 0; k--)); do
    # Rotate (twice as likely), pad, Zoom arrows, Reset or a click on the ball; the Front and
    # Side view controls have only the pad and "Zoom".
    if [ "$view" = Perspective ]; then pick what_next ball ball pad zoom reset; else pick what_next pad zoom; fi
    case $what_next in
      ball)
        steps=$((2 + RANDOM % 5))
        if [ $((RANDOM % 2)) -eq 1 ]; then how=fling; else how=; fi
        dx=$((RANDOM % 9 - 4)) dy=$((RANDOM % 9 - 4))
        [ "$dx" -ne 0 ] || [ "$dy" -ne 0 ] || dx=3
        before=$(control_shown "$ball")
        read -r x y <<<"$(control_point "$ball")"
        drag $((x + RANDOM % 31 - 15)) $((y + RANDOM % 31 - 15)) "$dx" "$dy" "$steps" "$how"
        expect_changed "$ball" "$before" "a drag on it"
        what+=("Rotate ${how:-dragged}") ;;
      pad)
        steps=$((1 + RANDOM % 6))
        dx=$((RANDOM % 11 - 5)) dy=$((RANDOM % 11 - 5))
        [ "$dx" -ne 0 ] || [ "$dy" -ne 0 ] || dy=-2
        before=$(control_shown "$pan")
        read -r x y <<<"$(control_point "$pan")"
        drag "$x" "$y" "$dx" "$dy" "$steps"
        expect_changed "$pan" "$before" "a drag of ($((dx * steps)), $((dy * steps))) on its pad"
        what+=("pad dragged") ;;
      zoom)
        n=$((1 + RANDOM % 4))
        pick dir up down
        press_arrows "$zoom" "$dir" "$n"
        what+=("Zoom $dir x$n: $MOVED") ;;
      reset)
        if [ $((RANDOM % 2)) -eq 0 ]; then
          press_control "Reset"
          expect_shown "$ball" "1.000 0.000 0.000 0.000 1.000 0.000 0.000 0.000 1.000" "Reset"
          expect_shown "$zoom" 0.000 "Reset"
          expect_shown "$pan" "0.000 0.000" "Reset"
          [ "$(control_state "$ball")" = 0 ] || fail "\"Rotate\" still spins after Reset"
          what+=("Reset")
        else
          press_control "$ball"
          eventually 10 "\"Rotate\" still spins after a click on it" control_field_is "$ball" 6 same 0
          before=$(control_shown "$ball")
          sleep 0.5
          [ "$(control_shown "$ball")" = "$before" ] || fail "\"Rotate\" still turns after a click on it"
          what+=("Rotate clicked (stops a spin)")
        fi ;;
    esac
  done
  park
  log_action "$view View Control: $(printf '%s, ' "${what[@]}" | sed 's/, $//')"
  toggle_rollout "$view View Control"
  toggle_rollout "View Controls"
}

# What the panel shows but for "Time" (which the sun moves).
panel_values() { panel_layout | awk -F'|' '$3 != "Time" { print $3 "=" $5 }'; }

# A click in a view window changes nothing on the panel.
act_view_click() {
  local v x y w h button before
  pick v Front Side Perspective
  read -r x y w h <<<"$(window_geometry "${view_id[$v]}")"
  pick button 1 1 2 3
  log_action "button $button clicked in \"$v\""
  before=$(panel_values)
  timeout 10 xdotool mousemove $((x + RANDOM % w)) $((y + RANDOM % h)) mousedown "$button" sleep 0.1 mouseup "$button" ||
    fail "could not click in \"$v\""
  park
  [ "$(panel_values)" = "$before" ] || fail "a click in \"$v\" changed the panel: $(diff <(echo "$before") <(panel_values) | tr '\n' ' ')"
}

actions=(act_arrows act_type act_drag_value act_wireframe act_rollout act_view_controls act_view_click)
declare -A done_count
# Waits up to 10 s for the panel to be back to its start size and rollouts (a resize follows a
# rollout closing by a frame or two); fails naming WHAT when it is not.
expect_start_layout() {
  local deadline=$((SECONDS + 10))
  read_layout
  while [ "$LAYOUT" != "$START_LAYOUT" ]; do
    check_alive "$1"
    [ "$SECONDS" -lt "$deadline" ] || fail "$1 the panel reads '$LAYOUT', not '$START_LAYOUT'"
    sleep 0.3
    read_layout
  done
}
run_action() {
  check_alive "before $1"
  "$1"
  done_count[$1]=$((${done_count[$1]:-0} + 1))
  # Every action leaves the rollouts as it found them.
  expect_start_layout "after $1"
  check_alive "after $1"
  sample_if_due
}

echo "soak: warm-up (the first $warmup s): a tour of the day in both drawing styles, one of the panel's rollouts, then one action of every kind:"
sample_if_due
day_tour
sample_if_due
log_action "day toured: \"Time\" 2, 7.5, 12, 19, 22 solid and in outlines"
panel_tour
expect_start_layout "after the tour of the panel"
sample_if_due
log_action "panel toured: every rollout opened and closed"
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
read -r tx0 ty0 _ ty1 <<<"$(control_field Time 4)"
press $((PX + tx0 / 2)) $((PY + (ty0 + ty1) / 2))
timeout 5 xdotool key Escape || fail "could not press Escape"
park
expect_start_layout "at the end"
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
