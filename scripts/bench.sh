#!/usr/bin/env bash
# bench.sh - builds teaparty's frame benchmark (Release, in ./build) and runs it: idle passes of
# the real program timed side by side with clear-and-swap and a cached replay of the scene.
# Without a display it runs on a private virtual one. Arguments go to the benchmark:
#   ./scripts/bench.sh --rounds 80      (see ./build/teaparty-bench --help)
# The last line printed is the summary:
#   pass_ms=... floor_ratio=... cached_ratio=... panel_share=... startup_ms=... peak_rss_mb=...
#   film_frame_ms=... film_render_ms=... film_encode_ms=... film_render_ratio=... snapshot_startup_ms=...
#   gltf_ms=... gltf_bytes=... gltf_still_ratio=... gltf_export_ms=...
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target teaparty-bench >/dev/null
bin="$PWD/build/teaparty-bench"

if [ -n "${DISPLAY:-}" ]; then
  exec "$bin" "$@"
fi
# shellcheck source=scripts/xvfb.sh
. ./scripts/xvfb.sh
start_xvfb
trap stop_xvfb EXIT
"$bin" "$@"
