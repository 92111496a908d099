#!/usr/bin/env bash
# test_install_deps.sh - what scripts/install-deps.sh asks apt for, by group, and what run.sh
# installs and builds: `run` is the viewer and its browser access, without the browser and the
# input tools only the tests use; `test` (the default) is all of it; the package lists come
# after apt-get update. run.sh installs the run group; with TEAPARTY_BIN it runs that viewer
# with its arguments and installs and builds nothing.
#
# dpkg, apt-get, sudo and cmake are stand-ins on PATH that write what they were asked to a log:
# dpkg knows no package, so that everything counts as missing, and apt-get's install fails, so
# that nothing is installed.
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"
e2e_begin --no-display
work=$E2E_WORK
calls="$work/calls.log"
mkdir -p "$work/stubs"
for tool in dpkg apt-get sudo cmake; do
  cat >"$work/stubs/$tool" <<EOF
#!/usr/bin/env bash
echo "$tool \$*" >>"$calls"
case "$tool \${1:-}" in
  "sudo "*) exec "\$@" ;;
  "apt-get update") exit 0 ;;
esac
exit 1
EOF
  chmod +x "$work/stubs/$tool"
done
stubbed() { PATH="$work/stubs:$PATH" "$@"; }

# The packages of the apt-get install call in the log, one a line, sorted.
installed() { sed -n 's/^apt-get install .*--no-install-recommends //p' "$calls" | tr ' ' '\n' | sort; }

only_tests="chromium chromium-driver python3-selenium xdotool"
for_running="xvfb xauth openbox x11-utils imagemagick iproute2 x11vnc websockify novnc freeglut3-dev cmake g++"

# Runs the command (stand-ins on PATH), which must fail once apt cannot install; then checks
# that apt-get update came first and that the install asked for each of WANT and none of SKIP.
expect_install() {
  local what=$1 want=$2 skip=$3 p
  shift 3
  : >"$calls"
  if (cd "$TEAPARTY_SOURCE_DIR" && stubbed "$@" >"$work/out.txt" 2>&1); then
    fail "$what: succeeded though apt could not install anything"
  fi
  [ "$(grep '^apt-get' "$calls" | head -n 1 | cut -d' ' -f1-2)" = "apt-get update" ] ||
    fail "$what: apt-get update did not come first: $(grep '^apt-get' "$calls" | cut -c1-80)"
  [ -n "$(installed)" ] || fail "$what: nothing was asked of apt-get install: $(cat "$work/out.txt")"
  for p in $want; do installed | grep -qx -- "$p" || fail "$what: does not install $p"; done
  for p in $skip; do ! installed | grep -qx -- "$p" || fail "$what: installs $p, which only the tests use"; done
  echo "ok: $what installs $(installed | wc -l) packages"
}

expect_install "install-deps.sh run" "$for_running" "$only_tests" ./scripts/install-deps.sh run
expect_install "install-deps.sh test" "$for_running $only_tests" "" ./scripts/install-deps.sh test
expect_install "install-deps.sh (no group)" "$for_running $only_tests" "" ./scripts/install-deps.sh
expect_install "install-deps.sh test valgrind" "$for_running $only_tests valgrind" "" ./scripts/install-deps.sh test valgrind
expect_install "install-deps.sh valgrind" "$for_running $only_tests valgrind" "" ./scripts/install-deps.sh valgrind
expect_install "run.sh" "$for_running" "$only_tests" env -u TEAPARTY_BIN ./run.sh --no-web
! grep -q '^cmake' "$calls" || fail "run.sh built though it could not install what the build needs"

# TEAPARTY_BIN: that program, with the viewer's arguments, run from where run.sh was called;
# nothing installed, nothing built.
cat >"$work/viewer" <<EOF
#!/usr/bin/env bash
echo "viewer \$*" >>"$calls"
EOF
chmod +x "$work/viewer"
# TEAPARTY_BIN as given | what run.sh must print or run ("viewer ARGS" in the log, or its message)
while read -r bin want; do
  : >"$calls"
  status=0
  (cd "$work" && DISPLAY=:99 TEAPARTY_BIN="$bin" stubbed "$TEAPARTY_SOURCE_DIR/run.sh" -- -sync -gldebug \
    >"$work/out.txt" 2>&1) || status=$?
  case "$want" in
    viewer*)
      [ "$status" -eq 0 ] || fail "run.sh with TEAPARTY_BIN=$bin: status $status: $(cat "$work/out.txt")"
      [ "$(cat "$calls")" = "$want" ] || fail "run.sh with TEAPARTY_BIN=$bin: expected only '$want', got: $(cat "$calls")"
      ;;
    *)
      [ "$status" -eq 2 ] || fail "run.sh with TEAPARTY_BIN=$bin: status $status, expected 2"
      grep -qF "$want" "$work/out.txt" || fail "run.sh with TEAPARTY_BIN=$bin: no '$want' in: $(cat "$work/out.txt")"
      [ ! -s "$calls" ] || fail "run.sh with TEAPARTY_BIN=$bin: ran $(cat "$calls")"
      ;;
  esac
  echo "ok: TEAPARTY_BIN=$bin: $want"
done <<EOF
$work/viewer viewer -sync -gldebug
viewer viewer -sync -gldebug
$work/none run.sh: TEAPARTY_BIN names no program that can be run: $work/none
$work run.sh: TEAPARTY_BIN names no program that can be run: $work
EOF
echo "PASS"
