#!/usr/bin/env bash
# test_run_sh.sh - ./run.sh on a machine without a screen, as a new user meets it: it prints
# where its screenshot goes, the screenshot appears and shows the four windows, and Ctrl-C
# (SIGINT to its process group, as a terminal sends it) ends the viewer, the virtual display
# and the servers for the browser with nothing left running and the run's password folder
# gone; so do a plain kill (SIGTERM) of run.sh alone, a hang-up (SIGHUP, the terminal or its ssh
# connection gone) and the viewer's own end (Escape in "Front"). With --no-web it starts no
# server and listens nowhere.
#
# Every process run.sh starts inherits a tag in its environment; that is how the test finds
# anything that outlives it, and ends it by pid.
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"
set -m  # run.sh gets a process group of its own, and SIGINT is not ignored in it

# The program the helpers watch (TP_PID, its output in TP_LOG) is run.sh itself.
E2E_PROGRAM=run.sh
e2e_begin --no-display
work=$E2E_WORK
E2E_TAG="teaparty-run-sh-test-$$-$RANDOM"
tag=$E2E_TAG
shot="$work/screen.png"
log=$TP_LOG
run_pid=

tagged() { tagged_pids; }
e2e_cleanup_hook() { stop_tagged_run "$run_pid"; }

# The window titled $2 on display $1: "x y width height", or nothing while there is none.
geometry() { xwininfo_geometry -display "$1" -name "$2"; }
window_on() { [ -n "$(geometry "$1" "$2")" ]; }

# Percentage of pixels of a w x h area at (x, y) of a screenshot that differ from the same
# area at (rx, ry), a part of the screen that no window covers.
differs_from_root() {
  local image=$1 x=$2 y=$3 w=$4 h=$5 rx=$6 ry=$7 differing
  convert "$image" -crop "${w}x${h}+$x+$y" +repage "$work/area.png"
  convert "$image" -crop "${w}x${h}+$rx+$ry" +repage "$work/bare.png"
  differing=$(compare -metric AE "$work/area.png" "$work/bare.png" null: 2>&1 || true)
  echo $((${differing%%.*} * 100 / (w * h)))
}

# Listening TCP and UDP sockets of the run's processes, as ss shows them.
tagged_listening() {
  local pids
  pids=$(tagged | paste -sd'|')
  [ -n "$pids" ] || return 0
  ss -Hltunp | grep -E "pid=($pids)," || true
}

# One run of ./run.sh with options $3, stopped by $1 sent to $2: a signal to the "group" (Ctrl-C
# in a terminal signals the whole foreground process group) or to the "script" alone (kill aimed
# at run.sh), or "escape" to the "viewer": Escape typed into its "Front" window ends it.
run_case() {
  local signal=$1 target=$2 options=$3 display x y w h percent status deadline title web_dir front vnc
  rm -f "$shot"
  : >"$log"
  # shellcheck disable=SC2086 # the options are words
  env -u DISPLAY TEAPARTY_SCREENSHOT="$shot" TEAPARTY_TEST_TAG="$tag" ./run.sh $options >"$log" 2>&1 </dev/null &
  run_pid=$!
  TP_PID=$run_pid

  # It says where the screenshot goes (after building, if ./build is not up to date).
  eventually 280 "run.sh never printed the screenshot path $shot" grep -qsF "$shot" "$log"
  display=$(sed -n 's/.*virtual display \(:[0-9]*\).*/\1/p' "$log" | head -n 1)
  [ -n "$display" ] || fail "run.sh did not say which display it uses"

  # The screenshot appears, of the whole virtual screen.
  eventually 30 "no screenshot at $shot" test -s "$shot"
  [ "$(identify -format '%w x %h' "$shot")" = "1400 x 1000" ] || fail "the screenshot is not the whole 1400 x 1000 screen"

  # Four windows on the display, and each visibly on the screenshot: its area looks unlike the
  # bare screen. A screenshot older than the windows would fail, so look at a fresh one.
  for title in Front Side Perspective Control; do
    eventually 20 "no window \"$title\" on $display" window_on "$display" "$title"
  done
  sleep 4
  cp "$shot" "$work/now.png"
  for title in Front Side Perspective Control; do
    read -r x y w h <<<"$(geometry "$display" "$title")"
    [ -n "$h" ] || fail "window \"$title\" on $display went away"
    w=$((w < 380 ? w : 380))
    h=$((h < 380 ? h : 380))
    # (470, 430) to (870, 830) lies between the view windows and left of the panel.
    percent=$(differs_from_root "$work/now.png" "$x" "$y" "$w" "$h" $((470 + x % 2)) $((430 + y % 2)))
    [ "$percent" -ge 10 ] || fail "\"$title\" at ($x, $y) is not on the screenshot ($percent% differs from the bare screen)"
  done

  # The servers for the browser: both running, with the run's password folder; or none at all.
  web_dir=
  if [[ " $options " == *" --no-web "* ]]; then
    ! grep -q "run.sh: open" "$log" || fail "run.sh --no-web printed a link: $(grep "run.sh: open" "$log" | cut -c1-40)..."
    [ -z "$(tagged_named x11vnc)$(tagged_named websockify)" ] || fail "run.sh --no-web started a server"
    [ -z "$(tagged_listening)" ] || fail "run.sh --no-web listens: $(tagged_listening)"
  else
    eventually 30 "run.sh printed no link for a browser" grep -q "run.sh: open http://" "$log"
    [ -n "$(tagged_named websockify)" ] || fail "no websockify running"
    vnc=$(tagged_named x11vnc)
    [ -n "$vnc" ] || fail "no x11vnc running"
    web_dir=$(tr '\0' '\n' <"/proc/$vnc/cmdline" | grep -A1 -x -- -passwdfile | tail -n 1 || true)
    web_dir=${web_dir%/*}
    [ -d "$web_dir" ] || fail "x11vnc's password folder '$web_dir' does not exist"
  fi

  # Stopped: run.sh ends, and everything it started is gone.
  case "$target" in
    group) kill "-$signal" -- "-$run_pid" ;;
    script) kill "-$signal" "$run_pid" ;;
    viewer)
      front=$(DISPLAY=$display wait_window Front 10)
      DISPLAY=$display type_keys "$front" Escape
      ;;
  esac
  wait_exit "$run_pid" 20 "run.sh still runs 20 s after $signal to the $target"
  status=$EXIT_STATUS
  TP_PID=
  case "$signal" in
    INT) [ "$status" -eq 130 ] || fail "run.sh ended with status $status after Ctrl-C, expected 130" ;;
    escape) [ "$status" -eq 0 ] || fail "run.sh ended with status $status after the viewer ended with Escape, expected 0" ;;
    *) [ "$status" -ne 0 ] || fail "run.sh ended with status 0 after SIG$signal" ;;
  esac
  deadline=$((SECONDS + 10))
  while [ -n "$(tagged)" ]; do
    if [ "$SECONDS" -ge "$deadline" ]; then
      fail "left running after $signal to the $target: $(ps -o pid=,args= -p "$(tagged | paste -sd,)")"
    fi
    sleep 0.2
  done
  [ -z "$web_dir" ] || [ ! -e "$web_dir" ] || fail "the password folder $web_dir is left after $signal to the $target"
  run_pid=
}

cd "$TEAPARTY_SOURCE_DIR"
# how it is stopped | sent to | run.sh's options
while read -r signal target options; do
  run_case "$signal" "$target" "$options"
done <<'EOF'
INT group
TERM script
HUP group
escape viewer
INT group --no-web
EOF
echo "PASS"
