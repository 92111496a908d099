#!/usr/bin/env bash
# sanitize.sh - builds the program and the whole test suite with AddressSanitizer (with its
# leak checker) and UndefinedBehaviorSanitizer in build-asan, then runs every test through
# ctest on a virtual display. Any report fails the test that caused it: UBSan does not
# recover, ASan halts, and LeakSanitizer turns a leak into a non-zero exit status.
# Usage: scripts/sanitize.sh [ctest arguments, e.g. -L gl or -R '[Pp]anel']: ctest matches -R
# case-sensitively, so -R panel finds e2e.test_panel but not unit.PanelFuzz.*.
# Env: SANITIZE_BUILD_DIR (default build-asan).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
./scripts/install-deps.sh

dir=${SANITIZE_BUILD_DIR:-build-asan}
sanitizers="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
# -O1 keeps the instrumented build and its tests quick enough for CI; -g gives readable stacks.
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Debug -DTEAPARTY_WERROR="${TEAPARTY_WERROR:-OFF}" \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
  -DCMAKE_CXX_FLAGS="$sanitizers" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$dir" -j"$(nproc)"

# Suppressions cover only what is proven to be inside Mesa, freeglut or X (see each file).
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Mesa unloads its driver at exit, before the leak check, which then could not name the
# driver's frames (they read "<unknown module>") and its suppression would never match.
# Preloading keeps it mapped; ASan need not come first, as the instrumented programs link it.
driver=$(find /usr/lib/*/dri -name swrast_dri.so 2>/dev/null | head -n 1)
if [ -n "$driver" ]; then
  export LD_PRELOAD="$driver${LD_PRELOAD:+ $LD_PRELOAD}"
  ASAN_OPTIONS="$ASAN_OPTIONS:verify_asan_link_order=0"
fi

cd "$dir"
"$root/scripts/xvfb.sh" run ctest --output-on-failure "$@"
