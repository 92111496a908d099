#!/usr/bin/env bash
# test_snapshot_files.sh - what teaparty-snapshot does to what stands at its output names: a
# regular file is replaced and keeps its permissions; anything else (a folder, a FIFO, a device
# node, a symbolic link) is refused before rendering, and every file that stood there stays as
# it was; a name as long as the file system allows is written; the folders a run made are
# removed when it is refused or stopped, a signal after its last frame included.
# Each check that fails is reported (record_failure) and the test goes on, so that one run
# shows every problem; the verdict comes at the end.
. "$(dirname "$0")/lib.sh"

find_snapshot
e2e_begin --no-display
work=$E2E_WORK
touch "$work/a-file"
echo "the target's own text" >"$work/target"

# What stands at a path, to compare before and after: a link's target, a file's mode and
# contents, another thing's type and mode (a FIFO is never opened).
describe() {
  if [ -L "$1" ]; then
    echo "link to $(readlink "$1")"
  elif [ -f "$1" ]; then
    echo "file $(stat -c %a "$1") $(md5sum <"$1")"
  elif [ -e "$1" ]; then
    stat -c '%F %a' "$1"
  else
    echo nothing
  fi
}

# Puts a thing of the kind at the path.
plant() {
  case $1 in
    fifo) mkfifo "$2" ;;
    device) mknod "$2" c 1 3 ;;  # the null device's numbers
    link-to-stdout) ln -s /proc/self/fd/1 "$2" ;;
    link-to-file) ln -s "$work/target" "$2" ;;
    folder) mkdir "$2" && echo inner >"$2/inner" ;;
  esac
}

# --- Anything but a regular file at a final name is refused (exit 2) before rendering: the
# thing, the target of a link and the files beside it stay as they were, nothing is written.
# what stands there | its name in the folder D | options (D is the folder) | reason in the message
while IFS='|' read -r kind name args reason; do
  if [ "$kind" = device ] && [ "$(id -u)" -ne 0 ]; then continue; fi  # only root makes device nodes
  dir="$work/d"
  rm -rf "$dir"
  mkdir "$dir"
  echo OLD >"$dir/front.png"
  plant "$kind" "$dir/$name"
  before=$(for f in "$dir"/* "$dir"/.[!.]* "$work/target"; do [ -e "$f" ] || [ -L "$f" ] && echo "$f: $(describe "$f")"; done)
  status=0
  # shellcheck disable=SC2086  # the arguments are split on purpose
  snap ${args//D/$dir} || status=$?
  after=$(for f in "$dir"/* "$dir"/.[!.]* "$work/target"; do [ -e "$f" ] || [ -L "$f" ] && echo "$f: $(describe "$f")"; done)
  label="[$kind at $name]"
  [ "$status" -eq 2 ] || record_failure "$label exit status $status, expected 2: $(cat "$work/err.txt")"
  grep -q "'$dir/$name'.*$reason" "$work/err.txt" || record_failure "$label said: $(cat "$work/err.txt")"
  [ "$before" = "$after" ] || record_failure "$label changed the folder: before: $before; after: $after"
  [ ! -s "$work/out.txt" ] || record_failure "$label printed: $(cat "$work/out.txt")"
done <<'EOF'
folder|side.png|--size 16 --out D|is a folder
fifo|side.png|--size 16 --out D|not a regular file
device|side.png|--size 16 --out D|not a regular file
link-to-stdout|side.png|--size 16 --out D|a symbolic link
link-to-file|side.png|--size 16 --out D|a symbolic link
folder|front.webp|--view front --size 16 --frames 2 --out D|is a folder
folder|front-0002.png|--view front --size 16 --frames 2 --frames-dir D --out D/film|is a folder
fifo|s.scene|--save-scene D/s.scene|not a regular file
device|s.scene|--save-scene D/s.scene|not a regular file
link-to-stdout|s.scene|--save-scene D/s.scene|a symbolic link
EOF

# --- A regular file is replaced, and keeps its permissions.
dir="$work/kept"
mkdir "$dir"
echo OLD >"$dir/front.png"
echo OLD >"$dir/s.scene"
chmod 600 "$dir/front.png"
chmod 640 "$dir/s.scene"
snap --view front --size 16 --out "$dir" --save-scene "$dir/s.scene" || record_failure "over 600 files: $(cat "$work/err.txt")"
for f in front.png:600 s.scene:640; do
  name=${f%:*}
  [ "$(stat -c %a "$dir/$name")" = "${f#*:}" ] || record_failure "$name: mode $(stat -c %a "$dir/$name"), was ${f#*:}"
  echo OLD | cmp -s - "$dir/$name" && record_failure "$name was not replaced"
done

# --- A name as long as the file system allows (255 bytes) is written: the temporary name
# beside it must be short.
long=$(head -c 249 /dev/zero | tr '\0' n).scene
snap --save-scene "$work/$long" || record_failure "a 255-byte name: $(cat "$work/err.txt")"
[ -f "$work/$long" ] || record_failure "a 255-byte name was not written"

# --- Refused after the output folders were made: the folders the run made are gone, the
# ones that stood before stay.
mkdir "$work/stood"
mkdir "$work/stood/front-0001.png"
# options | what must be gone
while IFS='|' read -r args gone; do
  status=0
  # shellcheck disable=SC2086  # the arguments are split on purpose
  snap ${args//W/$work} || status=$?
  [ "$status" -eq 2 ] || record_failure "[$args] exit status $status, expected 2"
  [ ! -e "$work/$gone" ] || record_failure "[$args] left $work/$gone"
  [ -d "$work/stood/front-0001.png" ] || record_failure "[$args] removed a folder that stood before"
done <<'EOF'
--frames 2 --out W/made/a/b --frames-dir W/a-file|made
--frames 2 --out W/made/a/b --frames-dir W/a-file/x|made
--view front --frames 2 --out W/made/a --frames-dir W/stood|made
--view front --frames 2 --out W/stood/made --frames-dir W/stood|stood/made
EOF

# --- A signal after the last frame, while the outputs are put into place: the run ends by the
# signal, with nothing written and the folders it made removed. A small preloaded library
# holds the tool (SIGSTOP) at its first rename into the output folders, when every frame and
# the film are written under temporary names; the signal is sent while it is held.
cat >"$work/hold.c" <<'EOF'
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
int rename(const char* from, const char* to) {
  static int held;
  const char* prefix = getenv("HOLD_AT_RENAME_INTO");
  if (!held && prefix && strncmp(to, prefix, strlen(prefix)) == 0) {
    held = 1;
    raise(SIGSTOP);
  }
  int (*real)(const char*, const char*) = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "rename");
  return real(from, to);
}
EOF
if cc -shared -fPIC -o "$work/hold.so" "$work/hold.c" -ldl; then
  out="$work/late"
  HOLD_AT_RENAME_INTO="$out/" LD_PRELOAD="$work/hold.so" "$SNAP" --tile --size 64 --from 0 --to 1 --frames 3 \
    --frames-dir "$out/frames" --out "$out/film" >"$work/out.txt" 2>"$work/err.txt" &
  pid=$!
  held=0
  for _ in $(seq 1 1200); do
    state=$(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null || echo gone)
    [ "$state" = T ] && held=1 && break
    [ "$state" = gone ] || [ "$state" = Z ] && break
    sleep 0.1
  done
  if [ "$held" -eq 1 ]; then
    [ "$(ls -A "$out/frames" | wc -l)" -ge 3 ] || record_failure "held before every frame was written: $(ls -A "$out/frames")"
    # The kernel gives a process's signal to any of its threads that does not block it: were
    # one of the driver's or the encoder's threads open to it, the main thread could finish
    # putting the files into place before that thread noted the stop (a race, seen in CI).
    # Held here, the main thread blocks the stop signals too, so every thread must.
    for task in /proc/"$pid"/task/*; do
      blocked=$(awk '/^SigBlk:/ { print $2 }' "$task/status" 2>/dev/null || true)
      [ -z "$blocked" ] || [ $((0x$blocked & 0x4003)) -eq $((0x4003)) ] ||
        record_failure "thread $(cat "$task/comm") lets SIGINT, SIGHUP or SIGTERM through (SigBlk $blocked)"
    done
    kill -TERM "$pid"
    kill -CONT "$pid"
  else
    record_failure "the tool was never held at a rename: $(cat "$work/err.txt")"
  fi
  status=0
  wait "$pid" || status=$?
  [ "$status" -eq 143 ] || record_failure "a signal after the last frame: exit status $status, expected 143: $(cat "$work/err.txt")"
  [ ! -e "$out" ] || record_failure "a signal after the last frame left: $(find "$out" | head)"
else
  record_failure "could not build the library that holds the tool at a rename"
fi

e2e_verdict
