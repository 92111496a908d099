#!/usr/bin/env bash
# test_redraw.sh - the views redraw by themselves: with nobody touching anything, the sky in an
# empty corner of the "Front" window changes as the scene time advances from dawn.
. "$(dirname "$0")/lib.sh"
e2e_begin
start_teaparty
wait_all_windows
id=$(wait_window Front)

# A window not drawn yet is black too, so the black sky counts only once the view shows the
# scene: the middle of the tree's crown (160, 150), green in the lamp's light.
deadline=$((SECONDS + 20))
until read -r r g b <<<"$(pixel_at "$id" 160 150)" && [ "$g" -gt $((r + 50)) ] && [ "$g" -gt "$b" ]; do
  [ "$SECONDS" -lt "$deadline" ] || fail "the Front window shows no crown at (160, 150) after 20s: \"$r $g $b\""
  is_running || fail "teaparty ended"
  sleep 0.2
done
# The top-left corner of the Front view is sky that neither the sun's path nor any object
# reaches. At the start time (6 h) the sky is black; light comes at dawn, after 7.2 h.
first=$(pixel_at "$id" 4 4)
[ "$first" = "0 0 0" ] || fail "the night sky at start-up is \"$first\", expected black"
deadline=$((SECONDS + 120))
while [ "$SECONDS" -lt "$deadline" ]; do
  is_running || fail "teaparty ended"
  now=$(pixel_at "$id" 4 4)
  if [ "$now" != "$first" ]; then
    read -r r _ <<<"$now"
    # Once the sun is up or just below the horizon the sky always has some red.
    [ "$r" -gt 0 ] || fail "the sky after dawn is \"$now\", expected some red"
    echo "ok: the sky went from \"$first\" to \"$now\" without any input"
    echo "PASS"
    exit 0
  fi
  sleep 1
done
fail "the Front window's sky stayed \"$first\" for 120s"
