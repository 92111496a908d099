#!/usr/bin/env bash
# test_run_sh.sh - ./run.sh on a machine without a screen, as a new user meets it: it prints
# where its screenshot goes, the screenshot appears, readable by the user alone, and shows the
# four windows at their places under a window manager; the display refuses every client without
# the run's cookie (another user, and the user without it); keys typed into a panel field after
# a click reach it wherever the pointer then rests (an Escape over a view cancels the typing
# and does not end the viewer). Ctrl-C (SIGINT to its process group, as a terminal sends it)
# ends the viewer, the virtual display and the servers for the browser with nothing left
# running and nothing left on disk; so do a plain kill (SIGTERM) of run.sh alone, a hang-up
# (SIGHUP, the terminal or its ssh connection gone), SIGKILL (no trap runs: the port must be
# free again too), the viewer's own end (Escape in "Front"), and Ctrl-C while the display is
# still starting. With --no-web it starts no server and listens nowhere. It runs the viewer
# named by TEAPARTY_BIN (here a script that runs a copy of it, to tell it from ./build's).
#
# Every process run.sh starts inherits a tag in its environment; that is how the test finds
# anything that outlives it, and ends it by pid. run.sh's TMPDIR is a folder of the test's, so
# that whatever it leaves there is seen.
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
run_tmp="$work/tmp"
mkdir -p "$run_tmp" "$work/bin/real"
# The viewer as a copy elsewhere than ./build, so that the one running is known to be it, run
# through a script given as TEAPARTY_BIN. Under the sanitizers every program preloads the GL
# driver (LD_PRELOAD, see scripts/sanitize.sh), which costs each of them a good part of a
# second, on a busy machine seconds: only the viewer gets it here, not the test's own tools
# nor run.sh's.
viewer_exe="$work/bin/real/teaparty"
cp "${TEAPARTY_BIN:?TEAPARTY_BIN must name the viewer}" "$viewer_exe"
viewer_bin="$work/bin/teaparty"
printf '#!/bin/sh\nexec env %s "%s" "$@"\n' "${LD_PRELOAD:+LD_PRELOAD=\"$LD_PRELOAD\"}" "$viewer_exe" >"$viewer_bin"
chmod +x "$viewer_bin"
unset LD_PRELOAD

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

# Succeeds while a process of the run named $1 runs.
running_tagged() { [ -n "$(tagged_named "$1")" ]; }

# xdpyinfo on display $1 as the command $2... runs it (env, setpriv): succeeds if it gets in.
gets_in() {
  local display=$1
  shift
  "$@" timeout 10 xdpyinfo -display "$display" >/dev/null 2>&1
}

# The display refuses clients without the run's cookie, and the cookie and the screenshot are
# the user's alone. Each refusal is set against a client with the cookie, which gets in.
check_access() {
  local display=$1 auth=$2 dir nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups env -i)
  gets_in "$display" env XAUTHORITY="$auth" || fail "a client with the run's cookie $auth cannot open $display"
  dir=${auth%/*}
  [ "$(stat -c '%a %u' "$auth")" = "600 $(id -u)" ] || fail "the cookie $auth: mode and owner $(stat -c '%a %u' "$auth")"
  [ "$(stat -c '%a %u' "$dir")" = "700 $(id -u)" ] || fail "the cookie's folder $dir: mode and owner $(stat -c '%a %u' "$dir")"
  [ "$(stat -c '%a' "$shot")" = 600 ] || fail "the screenshot $shot has mode $(stat -c '%a' "$shot"), expected 600"
  ! gets_in "$display" env -u XAUTHORITY HOME="$work" || fail "the display $display lets in a client without the cookie"
  if [ "$(id -u)" -eq 0 ]; then
    ! gets_in "$display" "${nobody[@]}" || fail "the display $display lets in another user (nobody)"
    ! gets_in "$display" "${nobody[@]}" XAUTHORITY="$auth" || fail "another user (nobody) gets in with the cookie's file"
    ! "${nobody[@]}" cat "$shot" >/dev/null 2>&1 || fail "another user (nobody) can read the screenshot $shot"
  fi
}

# Keys typed into the "Time" field after a click on it reach it with the pointer resting over
# the "Front" view: 13 and Return set it; 5 and Escape cancel, and the viewer goes on. Without a
# window manager the keys went to the window under the pointer, and that Escape ended the viewer.
check_typing() {
  local x y w h keys text key
  panel_find 30
  read -r x y w h <<<"$(window_geometry "$(wait_window Front)")"
  click_control "Toggle Moving Sun"
  for keys in "13 Return" "5 Escape"; do
    read -r text key <<<"$keys"
    press_control Time
    timeout 10 xdotool mousemove $((x + w / 2)) $((y + h / 2)) sleep 0.3 type --delay 80 "$text" ||
      fail "could not type $text"
    timeout 10 xdotool key "$key" || fail "could not press $key"
    park
    eventually 10 "after $text and $key typed with the pointer over \"Front\" the \"Time\" field shows $(control_shown Time), not 13.000" \
      control_field_is Time 5 same 13.000
    # The panel has taken the key: had it gone to the view, the viewer would have ended first.
    [ -n "$(tagged_named teaparty)" ] || fail "the viewer ended after $text and $key were typed with the pointer over \"Front\""
  done
  echo "ok: keys typed into \"Time\" reach it with the pointer over \"Front\"; Escape there cancels the typing"
}

# One run of ./run.sh with options $5 ("-": none), stopped by $1 sent to $2 once it is at $3
# ("ready": the windows up; "starting": its virtual display's server just started; "shooting":
# a screenshot is being taken): a signal to
# the "group" (Ctrl-C in a terminal signals the whole foreground process group) or to the
# "script" alone (kill aimed at run.sh), or "escape" to the "viewer": Escape typed into its
# "Front" window ends it. $4 names further checks while it runs: "typing" (check_typing) or "-".
run_case() {
  local signal=$1 target=$2 moment=$3 checks=$4 options=$5
  local display x y w h gx gy percent status deadline title web_dir='' front vnc port='' auth viewer pid what
  [ "$options" != - ] || options=
  rm -f "$shot"
  : >"$log"
  # shellcheck disable=SC2086 # the options are words
  env -u DISPLAY -u XAUTHORITY TMPDIR="$run_tmp" TEAPARTY_BIN="$viewer_bin" TEAPARTY_SCREENSHOT="$shot" \
    TEAPARTY_TEST_TAG="$tag" ./run.sh $options >"$log" 2>&1 </dev/null &
  run_pid=$!
  TP_PID=$run_pid

  if [ "$moment" != ready ]; then
    # As soon as the program runs: a coarser wait would find it done already.
    case "$moment" in starting) what=Xvfb ;; shooting) what=import ;; esac
    deadline=$((SECONDS + 120))
    until running_tagged "$what"; do
      [ "$SECONDS" -lt "$deadline" ] || fail "run.sh started no $what (waited 120s)"
      sleep 0.02
    done
  else
    # It says where the screenshot goes, and runs TEAPARTY_BIN's viewer with a display cookie.
    eventually 120 "run.sh never printed the screenshot path $shot" grep -qsF "$shot" "$log"
    display=$(sed -n 's/.*virtual display \(:[0-9]*\).*/\1/p' "$log" | head -n 1)
    [ -n "$display" ] || fail "run.sh did not say which display it uses"
    eventually 20 "no viewer running" running_tagged teaparty
    viewer=$(tagged_named teaparty)
    [ "$(readlink "/proc/$viewer/exe")" = "$viewer_exe" ] ||
      fail "run.sh runs $(readlink "/proc/$viewer/exe"), not TEAPARTY_BIN's $viewer_exe"
    auth=$(tagged_xauthority)
    [ -n "$auth" ] && [ -f "$auth" ] || fail "the viewer was given no display cookie (XAUTHORITY='$auth')"
    export DISPLAY=$display XAUTHORITY=$auth

    # The screenshot appears, of the whole virtual screen.
    eventually 30 "no screenshot at $shot" test -s "$shot"
    [ "$(identify -format '%w x %h' "$shot")" = "1400 x 1000" ] || fail "the screenshot is not the whole 1400 x 1000 screen"

    # Four windows on the display, each at the place the viewer gives it (a window manager's
    # frame may hold it a few pixels further right and down), and each visibly on the
    # screenshot: its area looks unlike the bare screen. A screenshot older than the windows
    # would fail, so look at a fresh one.
    for title in Front Side Perspective Control; do
      eventually 20 "no window \"$title\" on $display" window_on "$display" "$title"
    done
    # A screenshot taken after the windows were seen, not one older than them.
    touch "$work/windows-seen"
    eventually 20 "no screenshot of $display was taken after its windows appeared" test "$shot" -nt "$work/windows-seen"
    cp "$shot" "$work/now.png"
    while read -r title gx gy; do
      read -r x y w h <<<"$(geometry "$display" "$title")"
      [ -n "$h" ] || fail "window \"$title\" on $display went away"
      [ "$x" -ge "$gx" ] && [ "$x" -le $((gx + 8)) ] && [ "$y" -ge "$gy" ] && [ "$y" -le $((gy + 40)) ] ||
        fail "\"$title\" is at ($x, $y), not at its place ($gx, $gy)"
      w=$((w < 380 ? w : 380))
      h=$((h < 380 ? h : 380))
      # (470, 430) to (870, 830) lies between the view windows and left of the panel.
      percent=$(differs_from_root "$work/now.png" "$x" "$y" "$w" "$h" $((470 + x % 2)) $((430 + y % 2)))
      [ "$percent" -ge 10 ] || fail "\"$title\" at ($x, $y) is not on the screenshot ($percent% differs from the bare screen)"
    done <<'PLACES'
Front 10 10
Side 450 10
Perspective 50 470
Control 900 50
PLACES
    timeout 10 xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || fail "no window manager runs on $display"
    check_access "$display" "$auth"

    # The servers for the browser: both running, with the run's password folder; or none at all.
    if [[ " $options " == *" --no-web "* ]]; then
      ! grep -q "run.sh: open" "$log" || fail "run.sh --no-web printed a link: $(grep "run.sh: open" "$log" | cut -c1-40)..."
      [ -z "$(tagged_named x11vnc)$(tagged_named websockify)" ] || fail "run.sh --no-web started a server"
      [ -z "$(tagged_listening)" ] || fail "run.sh --no-web listens: $(tagged_listening)"
    else
      eventually 30 "run.sh printed no link for a browser" grep -q "run.sh: open http://" "$log"
      port=$(sed -n 's|^run.sh: open http://[^/]*:\([0-9]*\)/.*|\1|p' "$log" | head -n 1)
      [ -n "$port" ] || fail "no port in run.sh's link"
      [ -n "$(tagged_named websockify)" ] || fail "no websockify running"
      vnc=$(tagged_named x11vnc)
      [ -n "$vnc" ] || fail "no x11vnc running"
      web_dir=$(tr '\0' '\n' <"/proc/$vnc/cmdline" | grep -A1 -x -- -passwdfile | tail -n 1 || true)
      web_dir=${web_dir%/*}
      [ -d "$web_dir" ] || fail "x11vnc's password folder '$web_dir' does not exist"
    fi
    [ "$checks" != typing ] || check_typing
  fi

  # Stopped: run.sh ends, and everything it started is gone.
  case "$target" in
    group) kill "-$signal" -- "-$run_pid" ;;
    script) kill "-$signal" "$run_pid" ;;
    viewer)
      front=$(wait_window Front 10)
      type_keys "$front" Escape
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
  [ -z "$(ls -A "$run_tmp")" ] || fail "left in run.sh's TMPDIR after $signal to the $target: $(ls -A "$run_tmp")"
  [ ! -e "$shot.tmp.png" ] || fail "the screenshot's temporary file is left after $signal to the $target"
  # Other programs on the machine may take the freed port at once: only a listener of the run counts.
  if [ -n "$port" ]; then
    for pid in $(ss -Hltnp "sport = :$port" | grep -o 'pid=[0-9]*' | cut -d= -f2); do
      ! grep -qsz "^TEAPARTY_TEST_TAG=$tag\$" "/proc/$pid/environ" ||
        fail "port $port still has a listener of the run after $signal to the $target"
    done
  fi
  unset DISPLAY XAUTHORITY
  run_pid=
  echo "ok: $signal to the $target ($moment${options:+, $options}): nothing of the run is left"
}

cd "$TEAPARTY_SOURCE_DIR"
# how it is stopped | sent to | when | further checks | run.sh's options
while read -r signal target moment checks options; do
  run_case "$signal" "$target" "$moment" "$checks" "$options"
done <<'EOF'
INT    group  ready    -      -
TERM   script ready    typing -
HUP    group  ready    -      -
escape viewer ready    -      -
KILL   script ready    -      -
INT    group  ready    -      --no-web
INT    group  starting -      --no-web
INT    group  shooting -      --no-web
EOF
echo "PASS"
