#!/usr/bin/env bash
# test_windows_golden.sh - the running viewer's three windows in their first seconds, read from
# the screen, against the start scene's reference pictures (tests/golden/start-*.png, drawn
# offscreen at the windows' size): the windows' own set-up (display mode, depth buffer, lights as
# the windows give them) must draw what the offscreen path draws. From 6 h to 7 h the picture
# does not change: the sky is black, the sun light has no strength and the lamp is lit. Only a
# window's first frame, which places the lights before its camera, differs; the screenshots are
# taken again for a few seconds until a later frame shows.
. "$(dirname "$0")/lib.sh"
: "${TEAPARTY_GOLDEN_COMPARE:?TEAPARTY_GOLDEN_COMPARE must name the golden_compare helper}"
out="$(dirname "$TEAPARTY_BIN")/golden-failures"

e2e_begin
shots=$E2E_WORK
start_teaparty
wait_all_windows

views="Front Side Perspective"
declare -A ids
for title in $views; do ids[$title]=$(wait_window "$title"); done

# Every window compared once per round; passes when a round finds all three within the noise.
deadline=$((SECONDS + 10))
while :; do
  is_running || fail "teaparty ended"
  report=""
  for title in $views; do
    name=${title,,}
    window_png "${ids[$title]}" >"$shots/$name.png"
    if ! why=$("$TEAPARTY_GOLDEN_COMPARE" "$TEAPARTY_SOURCE_DIR/tests/golden/start-$name.png" \
      "$shots/$name.png" "$shots/$name.diff.png" 2>&1); then
      report+="  \"$title\": $why"$'\n'
    fi
  done
  [ -z "$report" ] && break
  if [ "$SECONDS" -ge "$deadline" ]; then
    mkdir -p "$out"
    for title in $views; do
      name=${title,,}
      cp "$shots/$name.png" "$out/window-$name.actual.png"
      [ -f "$shots/$name.diff.png" ] && cp "$shots/$name.diff.png" "$out/window-$name.diff.png"
    done
    fail "the windows do not show the start scene's pictures:"$'\n'"$report""  screenshots and diffs: $out/window-*.png"
  fi
  sleep 0.5
done
expect_running 0
echo "PASS"
