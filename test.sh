#!/usr/bin/env bash
# test.sh - installs what is missing, builds, and runs every test through ctest on a virtual display.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh test
./scripts/build.sh
cd build
# Two at a time: the unit, golden and offscreen GL tests need no display; the tests that open
# GL windows share one private Xvfb display under a lock, and the end-to-end tests each run
# alone on displays of their own (tests/CMakeLists.txt).
../scripts/xvfb.sh run ctest --output-on-failure -j2 "$@"
