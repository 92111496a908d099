#!/usr/bin/env bash
# test_lib.sh - the end-to-end helpers themselves: a helper's failure ends the script that
# called it wherever the call stands (its own shell, $(...) however deep, a pipeline, <(...),
# a condition, a local assignment), with the message, and the clean-up still runs; the pixel
# reader on a picture made for the purpose; finding and reading the panel's controls in a
# layout written for the purpose.
. "$(dirname "$0")/lib.sh"
e2e_begin --no-display
lib="$TEAPARTY_SOURCE_DIR/tests/e2e/lib.sh"

# --- Failures stop the caller ---------------------------------------------------------------
# Without a display the window's place cannot be read, so window_geometry fails.
# where the call stands | the line that calls it
while IFS='|' read -r where call; do
  script="$E2E_WORK/case.sh"
  cat >"$script" <<EOF
. "$lib"
e2e_begin --no-display
echo "\$E2E_WORK" >"$E2E_WORK/work-of-case"
outer() { local v; v=\$(window_geometry 0x7); echo "outer went on with '\$v'"; }
$call
echo "the script went on"
EOF
  rm -f "$E2E_WORK/work-of-case"
  status=0
  out=$(env -u DISPLAY bash "$script" 2>&1) || status=$?
  [ "$status" -eq 1 ] || fail "$where: exit status $status, expected 1 (output: $out)"
  [[ $out == *"FAIL: could not read the place of window 0x7"* ]] || fail "$where: no message (output: $out)"
  [[ $out != *"went on"* ]] || fail "$where: the caller went on (output: $out)"
  [ -s "$E2E_WORK/work-of-case" ] || fail "$where: the case did not start (output: $out)"
  [ ! -e "$(cat "$E2E_WORK/work-of-case")" ] || fail "$where: the clean-up did not run"
  echo "ok: a failure in $where ended the script with status 1"
done <<'EOF'
the script's own shell|window_geometry 0x7
$(...)|g=$(window_geometry 0x7); echo "went on with '$g'"
a here-string|read -r x y w h <<<"$(window_geometry 0x7)"; echo "went on with '$w'"
$(...) inside $(...)|v=$(outer); echo "went on with '$v'"
a pipeline|window_geometry 0x7 | cat; echo "went on after the pipe"
<(...)|mapfile -t lines < <(window_geometry 0x7); echo "went on with ${#lines[@]} lines"
a condition|if [ -n "$(window_geometry 0x7)" ]; then echo "went on, yes"; fi
a local assignment|f() { local g=$(window_geometry 0x7); echo "went on with '$g'"; }; f
a checked call|if ! window_geometry 0x7 >/dev/null; then echo "went on after the check"; fi
EOF

# A failure shows the program's last output through E2E_LOG_SED, which masks what must not be
# printed.
cat >"$E2E_WORK/masked.sh" <<EOF
. "$lib"
e2e_begin --no-display
E2E_LOG_SED='s/token=[^&]*/token=.../g'
echo "open http://localhost/#token=SECRET&x=1" >"\$TP_LOG"
fail "the check"
EOF
out=$(env -u DISPLAY bash "$E2E_WORK/masked.sh" 2>&1) || true
[[ $out == *"FAIL: the check"*"token=...&x=1"* && $out != *SECRET* ]] ||
  fail "the output on a failure is not shown masked: $out"
echo "ok: a failure shows the program's output through E2E_LOG_SED"

# --- Pixels ----------------------------------------------------------------------------------
# A column of 60 pixels: black, 12 red, 3 blue, 10 green, black again.
column="$E2E_WORK/column.png"
convert -size 1x5 xc:black -size 1x12 xc:red -size 1x3 xc:blue -size 1x10 xc:lime -size 1x30 xc:black \
  -append "$column"

# pixel | expected "R G B"
while read -r y r g b; do
  got=$(image_pixel "$column" 0 "$y")
  [ "$got" = "$r $g $b" ] || fail "pixel (0, $y): '$got', expected '$r $g $b'"
done <<'EOF'
0 0 0 0
5 255 0 0
17 0 0 255
29 0 255 0
EOF
echo "ok: pixels read as R G B"

# --- The panel's layout -----------------------------------------------------------------------
# Two shown "Zoom" spinners, a rollout, a checkbox and a rollout scrolled out of the 255-pixel
# window, as the panel writes them.
cat >"$E2E_WORK/layout" <<'EOF'
rollout||View Controls|8 8 296 29||1|-|-|-
spinner|Perspective View Control|Zoom|159 40 239 61|0.000|-|241 40 262 61|264 40 285 61|-5 5
spinner|Front View Control|Zoom|159 90 239 111|1.500|-|241 90 262 111|264 90 285 111|-5 5
checkbox||Toggle Wireframe|8 120 29 141|1|-|-|-|-
rollout||Below|8 260 296 281||0|-|-|-|-
EOF
# the call | its output, or FAIL: and the start of the message
while IFS='|' read -r call want; do
  cat >"$E2E_WORK/case.sh" <<EOF
. "$lib"
e2e_begin --no-display
PANEL_LAYOUT="$E2E_WORK/layout"
panel_geometry() { echo "100 200 304 255"; }
$call
EOF
  got=$(env -u DISPLAY bash "$E2E_WORK/case.sh" 2>&1) || true
  [[ $got == "$want"* ]] || fail "$call: '$got', expected '$want'"
done <<'EOF'
control_shown "Front View Control>Zoom"|1.500
control_limits "Perspective View Control>Zoom"|-5 5
control_state "View Controls"|1
control_shown "Toggle Wireframe"|1
control_point "Front View Control>Zoom" up|374 300
control_point "Toggle Wireframe"|118 330
control_shown Zoom|FAIL: more than one "Zoom" on the panel: name its rollout
control_shown "Side View Control>Zoom"|FAIL: no control "Side View Control>Zoom" on the panel
control_point "Toggle Wireframe" up|FAIL: "Toggle Wireframe" has no up on the panel
control_point Below|FAIL: "Below" lies outside the panel's 304x255 window (at 8 260 296 281): close a rollout first
EOF
echo "ok: controls found by label or rollout and label, read, and placed on the screen"
echo "PASS"
