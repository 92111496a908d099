#!/usr/bin/env bash
# test.sh - installs what is missing, builds, and runs every test through ctest on a virtual display.
# Usage: ./test.sh [--quick] [ctest arguments]. --quick leaves out the long cases (ctest label
# "long": the soak and run.sh's many runs); without it everything runs, as CI runs it.
set -euo pipefail
cd "$(dirname "$0")"
quick=()
if [ "${1:-}" = --quick ]; then
  quick=(-LE long)
  shift
fi
./scripts/install-deps.sh test
./scripts/build.sh
cd build
# Two at a time: the unit, golden and offscreen GL tests need no display; the tests that open
# GL windows share one private Xvfb display under a lock, and the end-to-end tests each run
# alone on displays of their own (tests/CMakeLists.txt).
../scripts/xvfb.sh run ctest --output-on-failure -j2 ${quick[@]+"${quick[@]}"} "$@"
