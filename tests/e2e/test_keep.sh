#!/usr/bin/env bash
# test_keep.sh - the viewer keeps what it shows, as a user does it: scene options on the command
# line (bad ones refused before any window, with the snapshot tool's message and status 2), then
# values changed through the panel (typed, an arrow, a pad, the ball), Ctrl+S and Ctrl+P over
# the panel, and the saved scene rendered by teaparty-snapshot against the saved pictures and
# against the windows read from the screen. A folder that cannot be written to gets the note and
# no file; a save cut short leaves no file under a final name.
# Each check that fails is reported (record_failure) and the test goes on; the verdict comes at
# the end.
. "$(dirname "$0")/lib.sh"
: "${TEAPARTY_GOLDEN_COMPARE:?TEAPARTY_GOLDEN_COMPARE must name the golden_compare helper}"

find_snapshot
e2e_begin
work=$E2E_WORK
e2e_cleanup_hook() { chmod -R u+w "$work" 2>/dev/null; }
SNAP_TIMEOUT=300

# The panel's note now ("" for none).
note() { panel_layout | awk -F'|' '$1 == "note" { print $5 }'; }
note_starts() { [[ "$(note)" == "$1"* ]]; }
no_note() { [ -z "$(note)" ]; }

# Ctrl+LETTER with the pointer over the panel (keys go to the window under the pointer), then
# waits for a note starting with WANT and sets SAID to the whole note.
SAID=
key_over_panel() {
  local letter=$1 want=$2 x y
  read -r x y <<<"$(control_point "Toggle Wireframe")"
  timeout 5 xdotool mousemove "$((x + 40))" "$y" || fail "could not move the pointer over the panel"
  timeout 5 xdotool key "ctrl+$letter" || fail "could not press Ctrl+$letter"
  eventually 30 "Ctrl+$letter over the panel gave no note '$want...' (note: '$(note)')" note_starts "$want"
  SAID=$(note)
}

# A drag on a control, the pointer resting before the release so that the ball does not spin.
drag_control() {
  local name=$1 dx=$2 dy=$3 x y
  read -r x y <<<"$(control_point "$name")"
  timeout 10 xdotool mousemove "$x" "$y" mousedown 1 sleep 0.2 \
    mousemove "$((x + dx / 2))" "$((y + dy / 2))" sleep 0.2 mousemove "$((x + dx))" "$((y + dy))" sleep 0.6 \
    mouseup 1 || fail "could not drag \"$name\""
  park
}

# --- Bad command lines: the snapshot tool's message, status 2, and no window. DISPLAY is unset,
# so a viewer that went on to open its windows would end with GLUT's complaint and status 1.
printf 'time = 19\ntree-x 2\n' >"$work/bad.scene"
bad_lines=("--time 24.5" "--time" "--time --wireframe" "--wireframe=2" "--front-pan-and-crane 0.5"
  "--rotate 0,0,0,30" "--colour red" "-x" "picture.png" "--scene /nonexistent/teaparty.scene"
  "--scene $work/bad.scene" "--time 19 --scene $work/bad.scene --tree-x 2")
for line in "${bad_lines[@]}"; do
  read -ra words <<<"$line"
  status=0
  env -u DISPLAY timeout 60 "$TEAPARTY_BIN" "${words[@]}" >"$work/viewer.out" 2>"$work/viewer.err" || status=$?
  [ "$status" -eq 2 ] || record_failure "teaparty $line: status $status, expected 2 ($(cat "$work/viewer.err"))"
  [ ! -s "$work/viewer.out" ] || record_failure "teaparty $line: wrote to standard output"
  snap_status=0
  snap "${words[@]}" || snap_status=$?
  [ "$snap_status" -eq 2 ] || record_failure "teaparty-snapshot $line: status $snap_status, expected 2"
  want="teaparty: $(sed 's/^teaparty-snapshot: //' "$work/err.txt")"
  [ "$(cat "$work/viewer.err")" = "$want" ] ||
    record_failure "teaparty $line said '$(cat "$work/viewer.err")', expected '$want'"
done
# The same check sees a window being opened: a good line ends in GLUT's complaint instead.
status=0
env -u DISPLAY timeout 60 "$TEAPARTY_BIN" --time 19 >/dev/null 2>"$work/viewer.err" || status=$?
{ [ "$status" -ne 0 ] && [ "$status" -ne 2 ]; } ||
  record_failure "teaparty --time 19 without a display: status $status, expected GLUT's failure"

# --- The round trip, the sun stopped by option and the values shown as given.
saves="$work/saves"
mkdir "$saves"
start_teaparty --moving-sun=0 --time 13 --save-dir "$saves"
wait_all_windows
panel_find
[ "$(control_shown Time)" = 13.000 ] || record_failure "--time 13: the panel shows Time $(control_shown Time)"
[ "$(control_shown "Toggle Moving Sun")" = 0 ] || record_failure "--moving-sun=0: the box shows $(control_shown "Toggle Moving Sun")"
# Typed, then an arrow.
type_into Time 15.5 Return
park
eventually 10 "typed 15.5 into Time, it shows $(control_shown Time)" control_field_is Time 5 same 15.500
click_control Time up
eventually 10 "the up arrow did not take Time to 15.6" control_field_is Time 5 same 15.600
# A pad and the ball.
open_rollout "View Controls"
open_rollout "Perspective View Control"
pan_before=$(control_shown "Perspective View Control>Pan and Crane")
drag_control "Perspective View Control>Pan and Crane" 30 -20
[ "$(control_shown "Perspective View Control>Pan and Crane")" != "$pan_before" ] || record_failure "the pad's drag changed nothing"
drag_control Rotate 25 10
[ "$(control_state Rotate)" = 0 ] || record_failure "the ball spins after a resting release"
close_rollout "View Controls"

key_over_panel s "Scene saved: "
scene=${SAID#Scene saved: }
[[ "$scene" =~ ^$saves/teaparty-[0-9]{8}-[0-9]{6}\.scene$ ]] || record_failure "Ctrl+S wrote '$scene'"
[ -f "$scene" ] || fail "Ctrl+S: no file at '$scene'"
grep -qx "time = 15.6" "$scene" || record_failure "the saved scene lacks 'time = 15.6': $(grep '^time' "$scene")"
grep -qx "moving-sun = 0" "$scene" || record_failure "the saved scene lacks 'moving-sun = 0'"
grep -qx "perspective-pan-and-crane = 0,0" "$scene" && record_failure "the pad's values were not saved"
grep -qx "rotate = 0,1,0,0" "$scene" && record_failure "the ball's turn was not saved"

key_over_panel p "Views saved: "
folder=${SAID#Views saved: }
folder=${folder%/}
[[ "$folder" =~ ^$saves/teaparty-[0-9]{8}-[0-9]{6}$ ]] || record_failure "Ctrl+P wrote '$folder'"
[ "$(ls -A "$folder" | tr '\n' ' ')" = "front.png perspective.png side.png teaparty.scene " ] ||
  record_failure "Ctrl+P's folder holds: $(ls -A "$folder")"
cmp -s "$scene" "$folder/teaparty.scene" || record_failure "the scene beside the pictures differs from Ctrl+S's"
[ "$(ls -A "$saves" | grep -c '^\.')" -eq 0 ] || record_failure "hidden files left in the save folder: $(ls -A "$saves")"

# The pictures: the windows' size, what the windows show on the screen, what the tool renders
# from the saved scene (within the golden tolerance).
snap --scene "$folder/teaparty.scene" --size 400 --out "$work/rendered" ||
  record_failure "teaparty-snapshot --scene: $(cat "$work/err.txt")"
for title in Front Side Perspective; do
  name=${title,,}
  size=$(identify -format '%wx%h' "$folder/$name.png" 2>/dev/null || true)
  [ "$size" = 400x400 ] || record_failure "$name.png is '$size', the window 400x400"
  window_png "$(wait_window "$title")" >"$work/screen-$name.png"
  why=$("$TEAPARTY_GOLDEN_COMPARE" "$folder/$name.png" "$work/screen-$name.png" "$work/screen-$name.diff.png" 2>&1) ||
    record_failure "$name.png against the \"$title\" window: $why"
  why=$("$TEAPARTY_GOLDEN_COMPARE" "$folder/$name.png" "$work/rendered/$name.png" "$work/rendered-$name.diff.png" 2>&1) ||
    record_failure "$name.png against teaparty-snapshot's render of the saved scene: $why"
done
# The note goes by itself; the viewer goes on.
eventually 30 "the note stays: '$(note)'" no_note
expect_running 0
stop_teaparty

# A refused save: the note says why (SAID) and no file at all is left in DIR.
refused_save() {
  local letter=$1 want=$2 dir=$3
  key_over_panel "$letter" "$want"
  [ -z "$(ls -A "$dir")" ] || record_failure "Ctrl+$letter into $dir left: $(ls -A "$dir")"
}

# --- A read-only save folder. root writes anywhere, so as root the viewer runs without the
# capabilities that let it.
ro="$work/read-only"
mkdir "$ro"
chmod 555 "$ro"
runner=()
[ "$(id -u)" -ne 0 ] || runner=(setpriv --inh-caps=-dac_override,-dac_read_search
  --bounding-set=-dac_override,-dac_read_search --)
if "${runner[@]}" touch "$ro/probe" 2>/dev/null; then fail "could not make a read-only folder to test with"; fi
start_program "${runner[@]}" "$TEAPARTY_BIN" --moving-sun=0 --save-dir "$ro"
panel_find
refused_save s "Scene not saved: " "$ro"
[[ "$SAID" == *"'$ro/teaparty-"*".scene': Permission denied" ]] || record_failure "Ctrl+S into a read-only folder said '$SAID'"
refused_save p "Views not saved: " "$ro"
[[ "$SAID" == *"Permission denied" ]] || record_failure "Ctrl+P into a read-only folder said '$SAID'"
expect_running 0
stop_teaparty

# --- Saves cut short by the file size limit: the scene file fits, a picture does not. With the
# limit's signal ignored the write fails and the note says so, and nothing is left behind, not
# even hidden; with the signal's default the viewer is killed in the middle of the save, and no
# file stands under a final name.
small="$work/small"
mkdir "$small"
# shellcheck disable=SC2016
start_program bash -c 'ulimit -f 12; trap "" XFSZ; exec "$@"' limited "$TEAPARTY_BIN" --moving-sun=0 --time 13 --save-dir "$small"
panel_find
refused_save p "Views not saved: " "$small"
[[ "$SAID" == *"'$small/teaparty-"*"/front.png': File too large" ]] || record_failure "Ctrl+P past the size limit said '$SAID'"
key_over_panel s "Scene saved: "
[ "$(ls -A "$small" | wc -l)" -eq 1 ] || record_failure "after a refused and a good save: $(ls -A "$small")"
expect_running 0
stop_teaparty

killed="$work/killed"
mkdir "$killed"
# shellcheck disable=SC2016
MESA_SHADER_CACHE_DISABLE=true start_program bash -c 'ulimit -f 12; exec "$@"' limited "$TEAPARTY_BIN" --moving-sun=0 --time 13 --save-dir "$killed"
panel_find
read -r x y <<<"$(control_point "Toggle Wireframe")"
timeout 5 xdotool mousemove "$((x + 40))" "$y" key ctrl+p || fail "could not press Ctrl+P"
wait_exit "$TP_PID" 30 "the viewer lived past the file size limit"
TP_PID=
[ "$EXIT_STATUS" -ne 0 ] || record_failure "the viewer killed by the size limit ended with status 0"
[ -z "$(ls "$killed")" ] || record_failure "a save cut short left under a final name: $(ls "$killed")"

e2e_verdict
