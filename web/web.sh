# web.sh - sourced helpers that serve the virtual X display to a web browser with Debian's
# packages: x11vnc shares the display, websockify serves the noVNC web client and relays the
# page's WebSocket to x11vnc.
#
# What protects the session:
# - x11vnc listens on no TCP port at all, only on a Unix socket in a private folder (mode 0700,
#   from mktemp -d): nothing but websockify, run by the same user, reaches it.
# - websockify listens on WEB_LISTEN (127.0.0.1 unless the caller asks otherwise) and relays a
#   WebSocket only when its URL carries this run's token, the whole secret, compared in full.
# - x11vnc asks for the same secret as its VNC password. Classic VNC authentication (DES) uses
#   only the first 8 characters of a password, so on its own it would hold no more than an
#   8-character password: it is the second lock here, the token is the first.
# - The secret (24 characters, 144 bits from /dev/urandom) is made afresh for each run. It
#   lives only in files of the private folder (x11vnc's password file, websockify's token file,
#   and websockify's log, which records each WebSocket's URL) and never on a command line that
#   ps shows; the folder goes when the run ends. The link carries it after '#', which the
#   browser keeps to itself: the page's own request does not send it.
# - There is no TLS: on 127.0.0.1 the traffic never leaves the machine, and an ssh tunnel
#   encrypts it on its way to another one.
#
# - The display itself admits only holders of its cookie (XAUTHORITY, see scripts/xvfb.sh):
#   x11vnc is given it through the environment, like every client of the run.
#
# start_web: DISPLAY names the display; WEB_LISTEN (default 127.0.0.1) and WEB_PORT_FIRST
#   (default 6080) say where to serve; the private folder is made in WEB_TMPDIR (default TMPDIR
#   or /tmp). Sets WEB_PORT, WEB_URL, WEB_HOST (the address as the link shows it: an IPv6 one
#   in brackets) and WEB_DIR (the private folder). When the caller defines child_exec, each
#   server's child process runs `child_exec PROGRAM ARG...` instead of `exec PROGRAM ARG...`
#   (see scripts/xvfb.sh).
# stop_web: ends both servers and removes the private folder.
# shellcheck shell=bash disable=SC2034 # WEB_PORT and WEB_URL are set for the caller

WEB_X11VNC_PID=
WEB_WEBSOCKIFY_PID=
WEB_DIR=
WEB_PORT=
WEB_URL=
WEB_HOST=
# This script's folder, where ended.js is, whatever folder the caller goes to later (not
# through $(...), which would drop the newlines the folder's name may end in).
WEB_SCRIPTS=${BASH_SOURCE[0]%/*}
[ "$WEB_SCRIPTS" != "${BASH_SOURCE[0]}" ] || WEB_SCRIPTS=.
[[ "$WEB_SCRIPTS" == /* ]] || WEB_SCRIPTS=$PWD/$WEB_SCRIPTS
# How many ports after the first one start_web tries when they are taken.
WEB_PORT_TRIES=20
# The page's pace and picture quality, together: x11vnc's milliseconds between looks at the
# screen, and noVNC's JPEG quality (0 to 9) and zlib level (0 to 9) in the link. Measured with
# scripts/bench_vnc.py: at least 30 pictures a second within 1 MB/s (docs/browser.md).
WEB_X11VNC_WAIT=18
WEB_QUALITY=1
WEB_COMPRESSION=2

web_fail() {
  echo "web.sh: $*" >&2
  stop_web
  return 1
}

# Run in a server's child process: its program through the caller's child_exec, if any.
web_exec() {
  if declare -F child_exec >/dev/null; then child_exec "$@"; else exec "$@"; fi
}

# True when ADDR can be reached only from this machine.
web_is_loopback() {
  case "$1" in
    127.* | localhost | ::1 | "[::1]") return 0 ;;
    *) return 1 ;;
  esac
}

# The last lines of a server's log, with the secret masked, for a message about its failure.
web_log_tail() {
  [ -f "$1" ] || return 0
  tail -n 5 "$1" | sed 's/token=[^&'"'"' ]*/token=.../g' >&2
}

# Waits up to $2 seconds for the process $1 to listen on TCP port $3; fails if it ends first.
web_wait_listening() {
  local pid=$1 limit=$2 port=$3 deadline
  deadline=$((SECONDS + limit))
  while kill -0 "$pid" 2>/dev/null; do
    ss -Hltnp "sport = :$port" 2>/dev/null | grep -q "pid=$pid," && return 0
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
  return 1
}

# Makes FOLDER the page's folder: noVNC's files (in NOVNC) by links, and its vnc.html with
# ended.js (beside this script) loaded after noVNC's own scripts.
web_page() {
  local novnc=$1 folder=$2 entry
  mkdir -m 700 -- "$folder" || return 1
  for entry in "$novnc"/*; do
    [ "${entry##*/}" = vnc.html ] || ln -s -- "$entry" "$folder/" || return 1
  done
  cp -- "$WEB_SCRIPTS/ended.js" "$folder/teaparty-ended.js" || return 1
  sed 's|</head>|    <script src="teaparty-ended.js"></script>\n</head>|' "$novnc/vnc.html" >"$folder/vnc.html" &&
    grep -q teaparty-ended.js "$folder/vnc.html"
}

start_web() {
  # Base 10 whatever the zeros in front: "07100" is port 7100, "0080" port 80.
  local listen=${WEB_LISTEN:-127.0.0.1} port=$((10#${WEB_PORT_FIRST:-6080})) secret host bind last
  local novnc=/usr/share/novnc
  [ -f "$novnc/vnc.html" ] || web_fail "no noVNC web client in $novnc (the novnc package)" || return 1

  WEB_DIR=$(mktemp -d "${WEB_TMPDIR:-${TMPDIR:-/tmp}}/teaparty-web.XXXXXX") || web_fail "no private folder" || return 1
  chmod 700 "$WEB_DIR"
  # websockify's token file is read a line at a time and split at colons.
  [[ "$WEB_DIR" != *[[:cntrl:]:]* ]] ||
    web_fail "the private folder's path holds a colon or a control character, which websockify cannot read: $(printf %q "$WEB_DIR")" || return 1
  # Base64 of 18 random bytes: 24 characters, all of them safe in a URL once + and / are swapped.
  secret=$(head -c 18 /dev/urandom | base64 | tr '+/' '-_')
  [ ${#secret} -eq 24 ] || web_fail "could not make a password from /dev/urandom" || return 1
  # printf is a shell builtin: the secret reaches the files without appearing on a command line.
  (
    umask 077
    printf '%s\n' "$secret" >"$WEB_DIR/passwd"
    printf '%s: unix_socket:%s\n' "$secret" "$WEB_DIR/vnc.sock" >"$WEB_DIR/tokens"
  ) || web_fail "could not write the password files in $WEB_DIR" || return 1

  # -rfbport 0 and -rfbportv6 -1 turn off both TCP listeners (x11vnc's IPv6 one is otherwise on
  # by default, on every address). Not -localhost: it turns away the Unix socket's clients too.
  # -forever -shared: the page can be reloaded, or opened in a second browser. The servers run
  # with umask 077, so that their sockets and logs are the user's alone.
  # -defer 0 -wait $WEB_X11VNC_WAIT: the page asks for its next picture only once the last has
  # come, and x11vnc's own pauses (20 ms before sending, 20 between looks at the screen) held it
  # below 30 pictures a second while the viewer draws far more; see docs/browser.md.
  (umask 077 && web_exec x11vnc -display "$DISPLAY" -unixsock "$WEB_DIR/vnc.sock" -rfbport 0 -rfbportv6 -1 \
    -noipv6 -passwdfile "$WEB_DIR/passwd" -forever -shared -defer 0 -wait "$WEB_X11VNC_WAIT" \
    -o "$WEB_DIR/x11vnc.log" \
    </dev/null >/dev/null 2>&1) &
  WEB_X11VNC_PID=$!
  for _ in $(seq 1 200); do
    [ -S "$WEB_DIR/vnc.sock" ] && break
    kill -0 "$WEB_X11VNC_PID" 2>/dev/null || break
    sleep 0.1
  done
  if ! [ -S "$WEB_DIR/vnc.sock" ] || ! kill -0 "$WEB_X11VNC_PID" 2>/dev/null; then
    web_log_tail "$WEB_DIR/x11vnc.log"
    web_fail "x11vnc did not start on $DISPLAY" || return 1
  fi

  # The page served: noVNC's own, with web/ended.js added (what the page says once the run has
  # ended), in a folder of the run's that links to the rest of noVNC's files.
  web_page "$novnc" "$WEB_DIR/page" || web_fail "could not make the page's folder in $WEB_DIR" || return 1

  bind=$listen
  [[ "$bind" == *:* && "$bind" != \[* ]] && bind="[$bind]"
  last=$((port + WEB_PORT_TRIES - 1))
  while [ "$port" -le "$last" ]; do
    if ! ss -Hltn "sport = :$port" 2>/dev/null | grep -q .; then
      (umask 077 && web_exec websockify --web "$WEB_DIR/page" --token-plugin TokenFile \
        --token-source "$WEB_DIR/tokens" "$bind:$port" </dev/null >"$WEB_DIR/websockify.log" 2>&1) &
      WEB_WEBSOCKIFY_PID=$!
      web_wait_listening "$WEB_WEBSOCKIFY_PID" 20 "$port" && break
      if kill -0 "$WEB_WEBSOCKIFY_PID" 2>/dev/null || ! grep -q "Address already in use" "$WEB_DIR/websockify.log"; then
        web_log_tail "$WEB_DIR/websockify.log"
        web_fail "websockify did not start on $bind:$port" || return 1
      fi
      # Taken between the look and the bind: on to the next port.
      wait "$WEB_WEBSOCKIFY_PID" 2>/dev/null || true
      WEB_WEBSOCKIFY_PID=
    fi
    port=$((port + 1))
  done
  [ -n "$WEB_WEBSOCKIFY_PID" ] ||
    web_fail "ports $((10#${WEB_PORT_FIRST:-6080})) to $last on $listen are all taken" || return 1

  WEB_PORT=$port
  WEB_HOST=$bind
  case "$listen" in
    0.0.0.0 | :: | "[::]") host=$(hostname) ;;
    *) host=$bind ;;
  esac
  WEB_URL="http://$host:$port/vnc.html?autoconnect=1&resize=scale&quality=$WEB_QUALITY&compression=$WEB_COMPRESSION#password=$secret&path=websockify?token=$secret"
}

# Ends the process $1 (a child of this shell): SIGTERM, and SIGKILL if it has not ended within
# $2 seconds. x11vnc, told to end while a page is connected, can hang for good in its own
# clean-up (seen: stuck on a lock, run.sh waiting on it after Ctrl-C); nothing it leaves needs
# it, since its socket is in the private folder, removed after.
web_end() {
  local pid=$1 deadline=$((SECONDS + $2))
  kill "$pid" 2>/dev/null || true
  while kill -0 "$pid" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

stop_web() {
  local pid
  for pid in "$WEB_WEBSOCKIFY_PID" "$WEB_X11VNC_PID"; do
    [ -z "$pid" ] || web_end "$pid" 3
  done
  WEB_WEBSOCKIFY_PID=''
  WEB_X11VNC_PID=''
  [ -z "$WEB_DIR" ] || rm -rf "$WEB_DIR"
  WEB_DIR=
}
