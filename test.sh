#!/usr/bin/env bash
# test.sh - installs what is missing, builds, and runs every test through ctest on a virtual display.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
./scripts/build.sh
cd build
# Tests open real GL windows: run them one at a time on a private Xvfb display, which must not
# reset between two test programs (a program connecting during a reset fails to open it).
xvfb-run -a -s "-screen 0 1400x1000x24 -noreset" ctest --output-on-failure "$@"
