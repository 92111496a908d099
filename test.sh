#!/usr/bin/env bash
# test.sh - installs what is missing, builds, and runs every test through ctest on a virtual display.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh test
./scripts/build.sh
cd build
# Two at a time: the unit, golden and offscreen GL tests need no display; the tests that open
# GL windows share one private Xvfb display under a lock, and the end-to-end tests each run
# alone (tests/CMakeLists.txt). The display must not reset between two test programs (a
# program connecting during a reset fails to open it).
xvfb-run -a -s "-screen 0 1400x1000x24 -noreset" ctest --output-on-failure -j2 "$@"
