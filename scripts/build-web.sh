#!/usr/bin/env bash
# build-web.sh - builds the page (the viewer as WebAssembly) in ./build/web, installing what is
# missing first; the site, a folder of static files, is ./build/web/www.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh web
emcmake cmake -S . -B build/web -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}" >/dev/null
cmake --build build/web -j"${JOBS:-$(nproc)}" --target teaparty_site
