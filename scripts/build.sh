#!/usr/bin/env bash
# build.sh - configures and builds teaparty (Release) in ./build.
# Usage: scripts/build.sh [TARGET...]: only those targets (./run.sh builds only the viewer, so
# a first look does not wait for the tests and the benchmark); everything when none is named.
# Env: BUILD_TYPE (default Release); TEAPARTY_WERROR=ON makes warnings errors (CI's build).
# As many compile jobs as this machine has processors for us (nproc, which counts only those
# the process may run on).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}" -DTEAPARTY_WERROR="${TEAPARTY_WERROR:-OFF}" >/dev/null
if [ $# -gt 0 ]; then
  cmake --build build -j"$(nproc)" --target "$@"
else
  cmake --build build -j"$(nproc)"
fi
