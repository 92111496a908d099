#!/usr/bin/env bash
# test_snapshot_scenes.sh - teaparty-snapshot's scene files and films as a user runs them: the
# example scenes render, --save-scene alone writes only the scene, bad scene files and bad
# films are refused before anything is written (exit 2, FILE:LINE: for files), a DISPLAY
# that cannot be opened changes nothing (no display is used), and a write failing in the middle of a
# film, or a film stopped by a signal, leaves no file under a final name and no temporary file
# behind.
# Each check that fails is reported (record_failure) and the test goes on, so that one run
# shows every problem; the verdict comes at the end.
. "$(dirname "$0")/lib.sh"

find_snapshot
e2e_begin --no-display
work=$E2E_WORK
# Some cases leave read-only folders behind, which the clean-up must still remove.
e2e_cleanup_hook() { chmod -R u+w "$work" 2>/dev/null; }

# snap (tests/e2e/lib.sh) runs the tool for at most SNAP_TIMEOUT seconds; its output goes to
# $work/out.txt and $work/err.txt.
SNAP_TIMEOUT=300

# --- The example scenes render: three pictures each, each different from the start scene.
snap --size 64 --out "$work/start" || record_failure "start scene: $(cat "$work/err.txt")"
for scene in "$TEAPARTY_SOURCE_DIR"/examples/*.scene; do
  name=$(basename "$scene" .scene)
  if ! snap --scene "$scene" --size 64 --out "$work/ex-$name"; then
    record_failure "$name: exit status $?: $(cat "$work/err.txt")"
    continue
  fi
  for view in front side perspective; do
    [ -f "$work/ex-$name/$view.png" ] || { record_failure "$name wrote no $view.png"; continue; }
    cmp -s "$work/ex-$name/$view.png" "$work/start/$view.png" && record_failure "$name: $view is the start scene's"
  done
done
[ -n "$(ls "$TEAPARTY_SOURCE_DIR"/examples/*.scene 2>/dev/null)" ] || record_failure "no example scenes"

# --- --save-scene alone writes the scene and nothing else; read back, it renders the options.
mkdir "$work/save"
if snap --teapot-x 2 --rotate 0,1,0,30 --time 15 --save-scene "$work/save/tea.scene"; then
  [ "$(ls -A "$work/save")" = "tea.scene" ] || record_failure "--save-scene alone left: $(ls -A "$work/save")"
  grep -qx "$work/save/tea.scene" "$work/out.txt" || record_failure "--save-scene did not print its path"
  grep -qx "teapot-x = 2" "$work/save/tea.scene" || record_failure "saved scene lacks 'teapot-x = 2'"
  snap --scene "$work/save/tea.scene" --size 64 --out "$work/from-file" || record_failure "saved scene: $(cat "$work/err.txt")"
  snap --teapot-x 2 --rotate 0,1,0,30 --time 15 --size 64 --out "$work/from-options" || record_failure "options render"
  for view in front side perspective; do
    cmp -s "$work/from-file/$view.png" "$work/from-options/$view.png" ||
      record_failure "$view from the saved scene differs from the options' render"
  done
  # Options after --scene win over the file.
  snap --scene "$work/save/tea.scene" --teapot-x 2.5 --save-scene "$work/save/later.scene"
  grep -qx "teapot-x = 2.5" "$work/save/later.scene" || record_failure "an option after --scene did not win"
else
  record_failure "--save-scene alone: $(cat "$work/err.txt")"
fi
# A scene file whose folder cannot be made: refused as --out is (exit 2), before rendering,
# and the output folder the run would have made is not left behind.
touch "$work/a-file"
status=0
snap --save-scene "$work/a-file/x.scene" --out "$work/unsaved" || status=$?
[ "$status" -eq 2 ] || record_failure "unwritable --save-scene: exit status $status, expected 2"
grep -q "^teaparty-snapshot: --save-scene: cannot write to '$work/a-file': Not a directory" "$work/err.txt" ||
  record_failure "unwritable --save-scene said: $(cat "$work/err.txt")"
[ ! -e "$work/unsaved" ] || record_failure "unwritable --save-scene: left $work/unsaved"
# Missing folders for the scene file are made, as for --out.
snap --time 9 --save-scene "$work/new/deep/s.scene" || record_failure "--save-scene into new folders: $(cat "$work/err.txt")"
grep -qx "time = 9" "$work/new/deep/s.scene" 2>/dev/null || record_failure "--save-scene into new folders wrote no scene"

# "-" and /dev/stdout write the scene to standard output as a stream, and no file.
for name in - /dev/stdout; do
  (cd "$work/new" && snap --time 9 --save-scene "$name") || record_failure "--save-scene $name: $(cat "$work/err.txt")"
  grep -qx "time = 9" "$work/out.txt" || record_failure "--save-scene $name printed no scene"
  [ ! -e "$work/new/-" ] || record_failure "--save-scene $name wrote a file named -"
done

# A scene file that begins with a UTF-8 byte-order mark (as some editors save) reads as any other.
printf '\xef\xbb\xbftime = 5\nteapot-x = 1\n' >"$work/bom.scene"
snap --scene "$work/bom.scene" --save-scene "$work/bom-read.scene" || record_failure "BOM: $(cat "$work/err.txt")"
grep -qx "time = 5" "$work/bom-read.scene" 2>/dev/null || record_failure "BOM: the first line was not read"

# A film of one frame is written, and says on stderr that it is a still.
while IFS='|' read -r args; do
  status=0
  # shellcheck disable=SC2086  # the arguments are split on purpose
  snap $args --view front --size 16 --out "$work/one-frame" || status=$?
  [ "$status" -eq 0 ] || record_failure "[$args] exit status $status: $(cat "$work/err.txt")"
  grep -q "one frame" "$work/err.txt" || record_failure "[$args] did not say the film has one frame: $(cat "$work/err.txt")"
  [ -f "$work/one-frame/front.webp" ] || record_failure "[$args] wrote no film"
done <<'EOF2'
--frames 1
--from 5 --to 6 --step 2
EOF2

# --- Bad scene files and bad films: exit 2, one line naming the problem, nothing written.
printf 'time = 5\nteapot-q = 1\n' >"$work/unknown.scene"
printf '# tea\n\ntime = soon\n' >"$work/not-a-number.scene"
printf 'teapot-size = 6\n' >"$work/out-of-range.scene"
printf 'time 5\n' >"$work/no-equals.scene"
printf 'ti\0me = 5\n' >"$work/nul.scene"
mkdir "$work/a-folder.scene"
# Over the size limit, with nothing but comments; a line over the length limit; a bad first
# line followed by more than the size limit (reading stops at the bad line).
head -c 1100000 /dev/zero | tr '\0' '#' | fold -w 100 >"$work/huge.scene"
{ printf '# '; head -c 5000 /dev/zero | tr '\0' x; printf '\n'; } >"$work/long-line.scene"
{ printf 'bogus\n'; cat "$work/huge.scene"; } >"$work/bad-then-huge.scene"
# A scene file that cannot be read by whoever runs the tool (root reads any file: it is run
# as nobody then, with an output folder nobody can write to).
printf 'time = 5\n' >"$work/unreadable.scene"
chmod 000 "$work/unreadable.scene"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  chmod 777 "$work"
fi
# arguments (output folder and --save-scene added) | text the message must contain
while IFS='|' read -r args expected; do
  out="$work/bad"
  rm -rf "$out" "$work/bad.scene"
  status=0
  # shellcheck disable=SC2086  # the arguments are split on purpose
  # Endless files (/dev/zero, /dev/urandom) must end in a refusal, not in memory or time. Under
  # AddressSanitizer, which reserves terabytes of address space for itself, the bound is its own
  # resident-memory limit instead.
  (if [ -n "${ASAN_OPTIONS:-}" ]; then export ASAN_OPTIONS="$ASAN_OPTIONS:hard_rss_limit_mb=4000"; else ulimit -v 4000000; fi &&
    SNAP_TIMEOUT=60 snap $args --out "$out" --save-scene "$work/bad.scene") || status=$?
  message=$(cat "$work/err.txt")
  [ "$status" -eq 2 ] || record_failure "[$args] exit status $status, expected 2"
  [ "$(wc -l <"$work/err.txt")" -eq 1 ] || record_failure "[$args] message is not one line: $message"
  [[ "$message" == *"$expected"* ]] || record_failure "[$args] message '$message' does not name '$expected'"
  [ ! -e "$out" ] || record_failure "[$args] created $out"
  [ ! -e "$work/bad.scene" ] || record_failure "[$args] wrote the scene file"
done <<EOF
--scene $work/unknown.scene|$work/unknown.scene:2: unknown name 'teapot-q'
--scene $work/not-a-number.scene|$work/not-a-number.scene:3: time: 'soon' is not a number
--scene $work/out-of-range.scene|$work/out-of-range.scene:1: teapot-size: 6 is outside 0.5 to 5
--scene $work/no-equals.scene|$work/no-equals.scene:1: 'time 5' is not a 'name = value' line
--scene $work/missing.scene|$work/missing.scene: cannot read it: No such file or directory
--scene $work/a-folder.scene|$work/a-folder.scene: cannot read it: it is a folder
--scene $work/nul.scene|$work/nul.scene:1: unknown name 'ti\x00me'
--scene $work/huge.scene|$work/huge.scene: larger than 1 MB
--scene $work/long-line.scene|$work/long-line.scene:1: longer than 4096 characters
--scene $work/bad-then-huge.scene|$work/bad-then-huge.scene:1: 'bogus' is not a 'name = value' line
--scene /dev/zero|/dev/zero:1: longer than 4096 characters
--scene /dev/urandom|/dev/urandom:
--scene /proc/self/mem|/proc/self/mem: cannot read it: Input/output error
--frames 10001|--frames: 10001 is outside 1 to 10000
--step 0.001|more than 10000 frames
--step 0|--step: 0 is not more than 0 hours
--step -2|--step: -2 is not more than 0 hours
--from 25|--from: 25 is outside 0 to 24
--to -1|--to: -1 is outside 0 to 24
--time 0x10|--time: '0x10' is not a number
--size 0x100|--size: '0x100' is not a whole number
-t 5|unknown option '-t'
EOF

# A scene file that cannot be read by whoever runs the tool: root reads any file, so it is then
# run as nobody.
printf 'time = 5\n' >"$work/unreadable.scene"
chmod 000 "$work/unreadable.scene"
as_user=()
[ "$(id -u)" -ne 0 ] || as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
chmod 711 "$work"
status=0
timeout 60 "${as_user[@]}" "$SNAP" --scene "$work/unreadable.scene" --save-scene /nonexistent/x.scene \
  >"$work/out.txt" 2>"$work/err.txt" || status=$?
[ "$status" -eq 2 ] && grep -q "$work/unreadable.scene: cannot read it: Permission denied" "$work/err.txt" ||
  record_failure "unreadable scene file: exit status $status: $(cat "$work/err.txt")"

# --- A DISPLAY that cannot be opened changes nothing: the tool uses no display, says nothing
# about it and starts nothing.
tag="teaparty-snapshot-test-$$-$RANDOM"
status=0
DISPLAY=:4987 TEAPARTY_TEST_TAG="$tag" timeout 120 "$SNAP" --view front --time 14 --size 64 \
  --out "$work/fallback" >"$work/out.txt" 2>"$work/err.txt" || status=$?
[ "$status" -eq 0 ] || record_failure "unreachable DISPLAY: exit status $status: $(cat "$work/err.txt")"
[ ! -s "$work/err.txt" ] || record_failure "unreachable DISPLAY: stderr was: $(cat "$work/err.txt")"
[ -f "$work/fallback/front.png" ] || record_failure "unreachable DISPLAY: no front.png"
left=$(tagged_pids "$tag")
[ -z "$left" ] || record_failure "unreachable DISPLAY: processes left running: $left"

# --- A film that fails to write in its middle. Night frames compress far better than day
# frames, so a file-size limit between the two lets the first frames of a film from night
# into day be written and the first day frame fail; the process ignores SIGXFSZ, as a full
# disk would not send one.
snap --tile --size 160 --time 2 --out "$work/night" && snap --tile --size 160 --time 14 --out "$work/day" ||
  record_failure "night or day still: $(cat "$work/err.txt")"
night=$(stat -c %s "$work/night/tiled.png")
day=$(stat -c %s "$work/day/tiled.png")
limit_kb=$(((night + day) / 2 / 1024))
if [ "$night" -lt $((limit_kb * 1024)) ] && [ "$day" -gt $(((limit_kb + 1) * 1024)) ]; then
  mkdir "$work/film" "$work/frames"
  status=0
  (trap '' XFSZ && ulimit -f "$limit_kb" && exec timeout 300 "$SNAP" --tile --size 160 --from 2 --to 14 --frames 7 \
    --frames-dir "$work/frames" --out "$work/film" >"$work/out.txt" 2>"$work/err.txt") || status=$?
  [ "$status" -eq 1 ] || record_failure "film over the size limit: exit status $status: $(cat "$work/err.txt")"
  grep -q "could not write '$work/frames/tiled-000" "$work/err.txt" ||
    record_failure "film over the size limit said: $(cat "$work/err.txt")"
  [ -z "$(ls -A "$work/film")$(ls -A "$work/frames")" ] ||
    record_failure "a failed film left files: $(ls -A "$work/film" "$work/frames")"
else
  record_failure "night ($night bytes) and day ($day bytes) stills are too close in size for the write-failure test"
fi

# --- Stopped in the middle of a film (SIGTERM, as a service manager or a closing terminal
# sends it): nothing under a final name, no temporary file left, the folders the run made
# removed, and the program ends by the signal. The signal is sent once the first frame has been
# written under its temporary name.
"$SNAP" --size 64 --from 0 --to 24 --frames 3000 --frames-dir "$work/stopped/frames" --out "$work/stopped/film" \
  >"$work/out.txt" 2>"$work/err.txt" &
pid=$!
for _ in $(seq 1 600); do
  [ -n "$(ls -A "$work/stopped/frames" 2>/dev/null)" ] && break
  sleep 0.1
done
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
[ "$status" -eq 143 ] || record_failure "stopped film: exit status $status, expected 143 (SIGTERM): $(cat "$work/err.txt")"
grep -q "interrupted at frame" "$work/err.txt" || record_failure "stopped film said: $(cat "$work/err.txt")"
[ ! -e "$work/stopped" ] || record_failure "a stopped film left: $(find "$work/stopped" | head)"

# Killed outright (SIGKILL: nothing can clean up): still no file under a final name, only
# hidden temporary ones.
mkdir "$work/killed" "$work/killed-frames"
"$SNAP" --size 64 --from 0 --to 24 --frames 3000 --frames-dir "$work/killed-frames" --out "$work/killed" \
  >"$work/out.txt" 2>"$work/err.txt" &
pid=$!
for _ in $(seq 1 600); do
  [ "$(ls -A "$work/killed-frames" | wc -l)" -ge 3 ] && break
  sleep 0.1
done
kill -KILL "$pid"
wait "$pid" || true
[ -n "$(ls -A "$work/killed-frames")" ] || record_failure "killed film: no frame was written before the kill"
[ -z "$(ls "$work/killed")$(ls "$work/killed-frames")" ] ||
  record_failure "a killed film left files under final names: $(ls "$work/killed" "$work/killed-frames" | head)"

e2e_verdict
