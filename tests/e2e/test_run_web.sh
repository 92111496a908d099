#!/usr/bin/env bash
# test_run_web.sh - ./run.sh on a machine without a screen, used from a web browser, and what
# keeps that safe:
# - with port 6080 taken it serves on the next free port and says which;
# - a real browser (headless Chromium driven by Selenium, tests/e2e/web_browser.py) opens the
#   printed link, sees the four windows as the display shows them, clears "Toggle Moving Sun"
#   and clicks "Toggle Wireframe" through the page and sees the views turn to outlines; its
#   screenshot is kept;
# - every listening socket of the run is on loopback, and x11vnc has none at all; the password
#   is on no command line that ps shows; it sits in a file only the user can read;
# - a wrong password is refused, and so is a link right only in the first 8 characters, all
#   that classic VNC authentication compares;
# - Ctrl-C while the browser is connected: the page says it is disconnected, and nothing of the
#   run is left: no process, no socket, no password folder;
# - --listen with an address beyond loopback prints a warning and serves there.
#
# Every process the test or run.sh starts inherits a tag in its environment; that is how the
# test finds anything that outlives it, and ends it by pid. The browser has a tag of its own, so
# that it can outlive the run it watches.
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"
set -m  # run.sh gets a process group of its own, and SIGINT is not ignored in it

# The program the helpers watch (TP_PID, its output in TP_LOG) is run.sh itself; its output
# holds the secret, masked wherever a failure shows it.
E2E_PROGRAM=run.sh
E2E_LOG_SED='s/\(password\|token\)=[^&]*/\1=.../g'
e2e_begin --no-display
artifacts=${TEAPARTY_ARTIFACTS:-$TEAPARTY_SOURCE_DIR/out/test-artifacts}
browser_shot="$artifacts/run-web-browser.png"
work=$E2E_WORK
E2E_TAG="teaparty-run-web-test-$$-$RANDOM"
tag=$E2E_TAG
log=$TP_LOG
run_pid=

tagged() { tagged_pids "${1:-$tag}"; }
e2e_cleanup_hook() { stop_tagged_run "$run_pid" "$tag-browser"; }

# Listening TCP and UDP sockets of the processes $@, as ss shows them.
listening_of() {
  local pids
  pids=$(echo "$@" | tr ' ' '|')
  [ -n "$pids" ] || return 0
  ss -Hltunp | grep -E "pid=($pids)," || true
}

# The local address:port column of ss lines.
local_addresses() { awk '{print $5}'; }

# Starts ./run.sh with the options given, tagged, in a process group of its own; waits for its link.
start_run() {
  : >"$log"
  env -u DISPLAY TEAPARTY_SCREENSHOT="$work/screen.png" TEAPARTY_TEST_TAG="$tag" \
    GLUI_LAYOUT_FILE="$work/panel-layout" ./run.sh "$@" >"$log" 2>&1 </dev/null &
  run_pid=$!
  TP_PID=$run_pid
  eventually 280 "run.sh printed no link for a browser" grep -q "run.sh: open http://" "$log"
  link=$(sed -n 's/^run.sh: open \(http:[^ ]*\)$/\1/p' "$log" | head -n 1)
  [ -n "$link" ] || fail "the link line is not 'run.sh: open http://...'"
  display=$(sed -n 's/.*virtual display \(:[0-9]*\).*/\1/p' "$log" | head -n 1)
  port=$(sed -n 's|^http://[^/]*:\([0-9]*\)/.*|\1|p' <<<"$link")
  secret=$(sed -n 's/.*[#&]password=\([^&]*\).*/\1/p' <<<"$link")
  [ -n "$display" ] && [ -n "$port" ] || fail "no display or port in run.sh's output"
  # The display admits only holders of the run's cookie: the test's own looks at it too.
  XAUTHORITY=$(tagged_xauthority)
  [ -n "$XAUTHORITY" ] || fail "the viewer was given no display cookie (XAUTHORITY)"
  export XAUTHORITY
}

# Ends run.sh with signal $1 to its whole process group, as a terminal's Ctrl-C does, and
# waits until it and everything it started are gone.
stop_run() {
  local signal=$1 deadline status
  kill "-$signal" -- "-$run_pid"
  wait_exit "$run_pid" 20 "run.sh still runs 20 s after SIG$signal"
  status=$EXIT_STATUS
  TP_PID=
  [ "$signal" != INT ] || [ "$status" -eq 130 ] || fail "run.sh ended with status $status after Ctrl-C, expected 130"
  run_pid=
  deadline=$((SECONDS + 10))
  while [ -n "$(tagged | grep -vx "$holder" || true)" ]; do
    [ "$SECONDS" -lt "$deadline" ] ||
      fail "left running after SIG$signal: $(ps -o pid=,args= -p "$(tagged | paste -sd,)" | cut -c1-120)"
    sleep 0.2
  done
}

# The password nowhere in the command lines of the machine's processes. ps writes to a file
# first: a search program given the password as an argument would itself show it to ps.
password_not_in_ps() {
  local when=$1 listing
  ps -eww -o pid=,args= >"$work/ps.txt"
  listing=$(<"$work/ps.txt")
  [ "${#secret}" -ge 16 ] || fail "the link's password has ${#secret} characters, expected at least 16"
  [[ "$listing" != *"$secret"* ]] || fail "the password is on a command line ps shows ($when)"
  [[ "$listing" != *"${secret:0:8}"* ]] || fail "the password's first 8 characters are on a command line ($when)"
  echo "ok: the password is on no command line in ps ($when; $(wc -l <"$work/ps.txt") processes)"
}

cd "$TEAPARTY_SOURCE_DIR"
mkdir -p "$artifacts"

# --- Port 6080 taken: the next free one, and said so ---------------------------------------------
# The test holds 6080 itself. When another program on the machine has it, it may let it go at any
# moment: the test then holds the first port after it that it can, and starts run.sh from there.
env TEAPARTY_TEST_TAG="$tag" /usr/bin/python3 -c '
import socket, time
s = socket.socket()
# A connection that just ended (TIME_WAIT) must not keep a port from the test.
s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
for port in range(6080, 6180):
    try:
        s.bind(("127.0.0.1", port))
        break
    except OSError:
        continue
s.listen(1)
print(port, flush=True)
time.sleep(900)' >"$work/holder.txt" 2>&1 &
holder=$!
for _ in $(seq 1 50); do [ -s "$work/holder.txt" ] && break; sleep 0.1; done
held=$(head -n 1 "$work/holder.txt")
[[ "$held" =~ ^[0-9]+$ ]] && [ -n "$(ss -Hltn "sport = :$held")" ] || fail "the test could not hold a port: $held"

if [ "$held" = 6080 ]; then start_run; else start_run --port "$held"; fi
[ "$port" -gt "$held" ] || fail "run.sh serves on port $port, and $held was taken"
grep -qx "run.sh: port $held is taken; the browser page is on port $port" "$log" ||
  fail "run.sh did not say that $held is taken and it uses $port"
echo "ok: $held taken, run.sh serves on $port and says so"

# --- Sockets, command lines, the password file ------------------------------------------------
websockify=$(tagged_named websockify)
x11vnc=$(tagged_named x11vnc)
[ -n "$websockify" ] && [ -n "$x11vnc" ] || fail "websockify ($websockify) and x11vnc ($x11vnc) are not both running"
# shellcheck disable=SC2046 # one pid per word
listening=$(listening_of $(tagged | grep -vx "$holder"))
[ -n "$listening" ] || fail "no listening socket of the run at all"
grep -q "127.0.0.1:$port " <<<"$listening" || fail "websockify does not listen on 127.0.0.1:$port: $listening"
beyond=$(local_addresses <<<"$listening" | grep -vE '^(127\.[0-9.]+|\[::1\]):[0-9]+$' || true)
[ -z "$beyond" ] || fail "listening beyond loopback: $beyond"
[ -z "$(listening_of "$x11vnc")" ] || fail "x11vnc listens on a network port: $(listening_of "$x11vnc")"
echo "ok: listening only on loopback: $(local_addresses <<<"$listening" | paste -sd' ')"

password_not_in_ps "while serving"

passwd_file=$(tr '\0' '\n' <"/proc/$x11vnc/cmdline" | grep -A1 -x -- -passwdfile | tail -n 1 || true)
web_dir=${passwd_file%/*}
[ -f "$passwd_file" ] || fail "x11vnc's password file '$passwd_file' does not exist"
[ "$(stat -c '%a %u' "$passwd_file")" = "600 $(id -u)" ] || fail "password file: mode and owner $(stat -c '%a %u' "$passwd_file")"
[ "$(stat -c '%a %u' "$web_dir")" = "700 $(id -u)" ] || fail "password folder: mode and owner $(stat -c '%a %u' "$web_dir")"
[ "$(head -n 1 "$passwd_file")" = "$secret" ] || fail "the password file does not hold the link's password"
echo "ok: the password (${#secret} characters) is in $passwd_file, mode 600, in a folder of mode 700"

# --- The browser --------------------------------------------------------------------------------
# Refused: the right token with a wrong password (x11vnc says no); a password and token right in
# the first 8 characters only (x11vnc alone would let it in; websockify says no).
wrong="WRONG${secret:5}"
short=${secret:0:8}
for ((i = 8; i < ${#secret}; i++)); do
  if [ "${secret:i:1}" = A ]; then short+=B; else short+=A; fi
done
base=${link%%#*}
printf '%s\n%s\t%s\n%s\t%s\n' "$link" \
  "password check failed" "$base#password=$wrong&path=websockify?token=$secret" \
  "Failed to connect to server" "$base#password=$short&path=websockify?token=$short" >"$work/links"
rm -f "$browser_shot"
TEAPARTY_TEST_TAG="$tag-browser" timeout 300 /usr/bin/python3 -u "$TEAPARTY_SOURCE_DIR/tests/e2e/web_browser.py" \
  --display "$display" --screenshot "$browser_shot" --layout "$work/panel-layout" --stay 60 <"$work/links" >"$work/browser.log" 2>&1 &
browser=$!
browser_failed() {
  local status=0
  wait "$browser" || status=$?
  sed 's/^/browser: /' "$work/browser.log"
  fail "the browser's checks failed (status $status; screenshot: $browser_shot)"
}
# Waits until the browser prints the line $1, or fails if it ends first.
browser_says() {
  local deadline=$((SECONDS + 240))
  until grep -q "$1" "$work/browser.log"; do
    kill -0 "$browser" 2>/dev/null || browser_failed
    [ "$SECONDS" -lt "$deadline" ] || fail "the browser did not get to \"$1\""
    sleep 0.5
  done
}
# Once the page shows the screen, websockify relays a connection: the command lines are looked
# at again then.
browser_says "first full picture"
password_not_in_ps "with the browser connected"
browser_says "staying connected"
rm -f "$work/links"
[ -s "$browser_shot" ] || fail "no browser screenshot at $browser_shot"

# --- Ctrl-C with the browser connected: nothing left ------------------------------------------
stop_run INT
status=0
wait "$browser" || status=$?
sed 's/^/browser: /' "$work/browser.log"
[ "$status" -eq 0 ] || fail "the browser's checks failed (status $status; screenshot: $browser_shot)"
echo "ok: the browser's screenshot: $browser_shot"
[ ! -e "$web_dir" ] || fail "the password folder $web_dir is left after Ctrl-C"
# Other programs on the machine may take the freed port at once: only a listener of the run counts.
for pid in $(ss -Hltnp "sport = :$port" | grep -o 'pid=[0-9]*' | cut -d= -f2); do
  ! grep -qsz "^TEAPARTY_TEST_TAG=$tag\$" "/proc/$pid/environ" || fail "port $port still has a listener of the run after Ctrl-C: pid $pid"
done
echo "ok: after Ctrl-C no process of the run, no password folder, nothing on port $port"
kill "$holder" 2>/dev/null || true
wait "$holder" 2>/dev/null || true
holder=

# --- --listen beyond loopback: a warning ----------------------------------------------------------
start_run --listen 0.0.0.0
grep -q "run.sh: WARNING: serving on 0.0.0.0, not only on this machine" "$log" ||
  fail "no warning for --listen 0.0.0.0"
websockify=$(tagged_named websockify)
grep -q "0.0.0.0:$port " <<<"$(listening_of "$websockify")" || fail "websockify does not listen on 0.0.0.0:$port"
x11vnc=$(tagged_named x11vnc)
[ -n "$x11vnc" ] && [ -z "$(listening_of "$x11vnc")" ] || fail "x11vnc listens on a network port with --listen"
echo "ok: --listen 0.0.0.0 warns, serves there, and x11vnc still listens on no network port"
stop_run TERM
echo "PASS"
