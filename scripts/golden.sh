#!/usr/bin/env bash
# golden.sh - checks the golden pictures (tests/golden/), or with --update remakes them.
#   ./scripts/golden.sh             each scene's three views against its references
#   ./scripts/golden.sh --update    writes the references that changed and says by how much
# --update rewrites only pictures that differ beyond the test's noise tolerance, and lists
# each as NEW, CHANGED (with the count of differing pixels and the largest difference),
# "within the noise, kept" or "unchanged". Look at every changed picture before committing it.
# Builds in ./build (Release); without a display it runs on a private virtual one.
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-}" in
  --update) export TEAPARTY_GOLDEN_UPDATE=1 ;;
  "") ;;
  *) echo "usage: scripts/golden.sh [--update]" >&2; exit 2 ;;
esac
./scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target golden_tests >/dev/null
bin="$PWD/build/tests/golden_tests"

if [ -z "${DISPLAY:-}" ]; then
  # shellcheck source=scripts/xvfb.sh
  . ./scripts/xvfb.sh
  start_xvfb
  trap stop_xvfb EXIT
fi
status=0
"$bin" --gtest_brief=1 || status=$?
if [ -n "${TEAPARTY_GOLDEN_UPDATE:-}" ]; then
  echo "golden: review with 'git status tests/golden' and open each changed picture;"
  echo "        'git checkout tests/golden' drops the new ones"
fi
exit "$status"
