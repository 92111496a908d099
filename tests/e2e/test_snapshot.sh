#!/usr/bin/env bash
# test_snapshot.sh - teaparty-snapshot as a user runs it: the sky it renders at noon and at
# night, wireframe against solid, the size and views it writes, every kind of bad input
# (exit 2, a message naming the problem, nothing written), and that it renders with no X
# server at all: none started, none connected to, whether DISPLAY is unset or names a server
# that resets itself between clients.
# Each check that fails is reported (record_failure) and the test goes on, so that one run
# shows every problem; the verdict comes at the end.
. "$(dirname "$0")/lib.sh"

find_snapshot
e2e_begin --no-display
work=$E2E_WORK

# snap (tests/e2e/lib.sh) runs the tool for at most 120 s; its output goes to $work/out.txt and
# $work/err.txt.

# Whether two "r g b" triples agree within 2 per channel (8-bit rounding of the sky colour).
close_to() {
  local a b
  read -r -a a <<<"$1"
  read -r -a b <<<"$2"
  for i in 0 1 2; do
    local d=$((a[i] - b[i]))
    [ "${d#-}" -le 2 ] || return 1
  done
}

# --- The sky in an empty corner of the Front view: the day cycle's colour at that hour.
# time | expected sky, 8-bit: (0.72, 0.7, 1) at 14 h, black at 2 h
while read -r time r g b; do
  out="$work/sky-$time"
  status=0
  snap --view front --time "$time" --size 100 --out "$out" || status=$?
  if [ "$status" -ne 0 ]; then
    record_failure "--time $time: exit status $status: $(cat "$work/err.txt")"
    continue
  fi
  [ -f "$out/front.png" ] || { record_failure "--time $time wrote no front.png"; continue; }
  for corner in "1 1" "98 1"; do
    got=$(image_pixel "$out/front.png" $corner)
    close_to "$got" "$r $g $b" || record_failure "--time $time: corner ($corner) is ($got), expected ($r $g $b)"
  done
done <<'EOF'
14 184 178 255
2 0 0 0
EOF

# --- Wireframe draws outlines: a clearly different picture from the solid one.
snap --view front --time 14 --size 200 --out "$work/solid" || record_failure "solid render: $(cat "$work/err.txt")"
snap --view front --time 14 --size 200 --wireframe --out "$work/wire" || record_failure "wireframe render: $(cat "$work/err.txt")"
if [ -f "$work/solid/front.png" ] && [ -f "$work/wire/front.png" ]; then
  differing=$(compare -metric AE "$work/solid/front.png" "$work/wire/front.png" null: 2>&1 || true)
  [ "${differing%%.*}" -gt 2000 ] 2>/dev/null ||
    record_failure "wireframe and solid differ in only '$differing' of 40000 pixels"
fi

# --- All views at a given size: three files of that size, named after the views, paths printed.
if snap --size 64 --time 11 --out "$work/all"; then
  for view in front side perspective; do
    file="$work/all/$view.png"
    if [ ! -f "$file" ]; then record_failure "--view all wrote no $view.png"; continue; fi
    [ "$(identify -format '%w %h' "$file")" = "64 64" ] || record_failure "$view.png is not 64 x 64"
    grep -qx "$file" "$work/out.txt" || record_failure "the path of $view.png was not printed"
  done
  [ "$(find "$work/all" -type f | wc -l)" -eq 3 ] || record_failure "--view all left other files: $(ls -a "$work/all")"
else
  record_failure "--view all: $(cat "$work/err.txt")"
fi

# --- Bad input: exit 2, one line naming the problem, nothing written (not even the folder).
touch "$work/a-file"
# arguments (the output folder is added) | text the message must contain
while IFS='|' read -r args expected; do
  out="$work/bad"
  rm -rf "$out"
  status=0
  # shellcheck disable=SC2086  # the arguments are split on purpose
  snap $args --out "$out" || status=$?
  message=$(cat "$work/err.txt")
  [ "$status" -eq 2 ] || record_failure "[$args] exit status $status, expected 2"
  [ "$(wc -l <"$work/err.txt")" -eq 1 ] || record_failure "[$args] message is not one line: $message"
  [[ "$message" == *"$expected"* ]] || record_failure "[$args] message '$message' does not name '$expected'"
  [ ! -e "$out" ] || record_failure "[$args] created $out"
  [ ! -s "$work/out.txt" ] || record_failure "[$args] printed output: $(cat "$work/out.txt")"
done <<'EOF'
--time 3x|--time: '3x' is not a number
--time nan|--time: 'nan' is not a number
--time inf|--time: 'inf' is not a number
--time 24.5|--time: 24.5 is outside 0 to 24
--time -1|--time: -1 is outside 0 to 24
--leaves-width 0.4|--leaves-width: 0.4 is outside 0.5 to 5
--teapot-size 6|--teapot-size: 6 is outside 0.5 to 5
--ground-height 2.6|--ground-height: 2.6 is outside -0.5 to 2.5
--sun-distance 4|--sun-distance: 4 is outside 5 to 20
--front-zoom -5.5|--front-zoom: -5.5 is outside -5 to 5
--view top|--view: unknown view 'top'
--size 10|--size: 10 is outside
--size 12x|--size: '12x' is not a whole number
--time|--time needs a value
--colour red|unknown option '--colour'
--from 24 --to 0|--from 24 and --to 0 are the same time of day
--step 1e-300|in steps of 1e-300 h
EOF

# Values are quoted in messages shortened, with control characters escaped: the message stays
# one short line, and nothing typed reaches the terminal as a control sequence.
long=$(head -c 100000 /dev/zero | tr '\0' 7)
# argument (printf %b escapes; LONG is 100000 digits) | text the message must contain
while IFS='|' read -r value expected; do
  value=$(printf '%b' "$value")
  value=${value//LONG/$long}
  status=0
  snap --time "$value" --out "$work/bad" || status=$?
  message=$(cat "$work/err.txt")
  [ "$status" -eq 2 ] || record_failure "[--time $expected] exit status $status, expected 2"
  [ "$(wc -l <"$work/err.txt")" -eq 1 ] || record_failure "[--time $expected] message is not one line: $message"
  [ "$(wc -c <"$work/err.txt")" -lt 400 ] || record_failure "[--time $expected] message of $(wc -c <"$work/err.txt") bytes"
  tr -d '\n' <"$work/err.txt" >"$work/err-line.txt"
  LC_ALL=C grep -q '[[:cntrl:]]' "$work/err-line.txt" && record_failure "[--time $expected] control characters in: $message"
  [[ "$message" == *"$expected"* ]] || record_failure "[--time $expected] message '$message' does not hold '$expected'"
done <<'EOF'
1\033[31mred|'1\x1b[31mred' is not a number
two\nlines|'two\nlines' is not a number
LONGx|'7777777777
LONG|is outside 0 to 24
EOF

# An output folder that cannot be written: under a file, inside /proc. Nothing appears.
while IFS='|' read -r folder expected; do
  status=0
  snap --view front --out "$folder" || status=$?
  message=$(cat "$work/err.txt")
  [ "$status" -eq 2 ] || record_failure "--out $folder: exit status $status, expected 2"
  [[ "$message" == *"cannot write to '$folder'"*"$expected"* ]] || record_failure "--out $folder: message '$message'"
  [ "$folder" = "$work/a-file" ] || [ ! -e "$folder" ] || record_failure "--out $folder: created it"
done <<EOF
$work/a-file/pictures|Not a directory
$work/a-file|Not a directory
/proc/teaparty-snapshot-test|
EOF
[ -f "$work/a-file" ] && [ ! -s "$work/a-file" ] || record_failure "the file in the way was changed"
# A read-only folder. Root writes into any folder whatever its mode, so as root (as CI runs) the
# tool runs as the unprivileged "nobody", with no display of ours (its authority file is root's).
readonly_folder="$work/ro/read-only"
mkdir -p "$readonly_folder" && chmod 755 "$work/ro" && chmod 555 "$readonly_folder"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chmod o+x "$work"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups env -u DISPLAY -u XAUTHORITY HOME="$work/ro")
fi
status=0
timeout 120 "${as_user[@]}" "$SNAP" --view front --out "$readonly_folder" >"$work/out.txt" 2>"$work/err.txt" || status=$?
[ "$status" -eq 2 ] && [ -z "$(ls -A "$readonly_folder")" ] &&
  [[ "$(cat "$work/err.txt")" == *"cannot write to '$readonly_folder'"* ]] ||
  record_failure "read-only folder${as_user:+ (as nobody)}: status $status: $(cat "$work/err.txt")"

# --- No X server used. The tool renders in a context of its own: with DISPLAY unset it must
# start nothing and write the picture; with DISPLAY naming a server that resets itself whenever
# its last client leaves (Xvfb without -noreset, as CI scripts often start it), many runs in a
# row must all succeed and none may connect to it. strace lists every connect and exec of the
# tool and anything it starts.
# Runs the tool under strace into $work/$1 with DISPLAY as given in $2 (empty: unset); checks
# its status, its picture, and that it connected to no X socket and started no program.
traced_snap() {
  local name=$1 display=$2 status=0
  # LeakSanitizer cannot run under ptrace; the sanitizer pass checks leaks in every other run.
  local -a env_args=(-u DISPLAY ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0")
  [ -z "$display" ] || env_args=(DISPLAY="$display" "${env_args[@]:2}")
  env "${env_args[@]}" timeout 120 strace -f -qq -e trace=connect,execve -o "$work/$name.trace" \
    "$SNAP" --view front --time 14 --size 100 --out "$work/$name" >"$work/out.txt" 2>"$work/err.txt" || status=$?
  [ "$status" -eq 0 ] || { record_failure "$name: exit status $status: $(cat "$work/err.txt")"; return; }
  [ ! -s "$work/err.txt" ] || record_failure "$name: messages: $(cat "$work/err.txt")"
  if [ -f "$work/$name/front.png" ]; then
    close_to "$(image_pixel "$work/$name/front.png" 1 1)" "184 178 255" || record_failure "$name: wrong sky"
  else
    record_failure "$name: no front.png"
  fi
  local x_connects programs
  x_connects=$(grep -E 'connect\(.*(X11-unix|sin_port=htons\(60[0-9][0-9]\))' "$work/$name.trace" || true)
  [ -z "$x_connects" ] || record_failure "$name: connected to an X server: $x_connects"
  programs=$(grep -c 'execve(' "$work/$name.trace" || true)
  [ "$programs" -eq 1 ] || record_failure "$name: started other programs: $(grep 'execve(' "$work/$name.trace" | tail -n +2)"
}

command -v strace >/dev/null || fail "strace is missing (scripts/install-deps.sh installs it)"
traced_snap unset ""

# Where EGL has no driver to give a context (glvnd pointed at none), one line and status 1.
status=0
env -u DISPLAY __EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent/egl-vendor.json timeout 120 "$SNAP" --view front \
  --out "$work/no-egl" >"$work/out.txt" 2>"$work/err.txt" || status=$?
[ "$status" -eq 1 ] || record_failure "no EGL driver: exit status $status, expected 1"
[ "$(wc -l <"$work/err.txt")" -eq 1 ] && grep -q "cannot render offscreen: EGL" "$work/err.txt" ||
  record_failure "no EGL driver: message '$(cat "$work/err.txt")'"
[ ! -e "$work/no-egl/front.png" ] || record_failure "no EGL driver: wrote front.png"

# A server of our own that resets (no -noreset), found by the number it reports.
numfile="$work/resetting-display"
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$numfile" >/dev/null 2>&1 &
resetting_pid=$!
e2e_cleanup_hook() { kill "$resetting_pid" 2>/dev/null || true; }
eventually 20 "the resetting Xvfb did not report its display" grep -q '[0-9]' "$numfile"
resetting=":$(tr -dc 0-9 <"$numfile")"
for run in $(seq 1 12); do traced_snap "resetting-$run" "$resetting"; done

e2e_verdict
