#!/usr/bin/env bash
# profile.sh - profiles idle passes of the real program (teaparty-bench --profile) and prints the
# top entries. Builds Release in ./build; without a display it runs on a private virtual one.
#   ./scripts/profile.sh [perf|callgrind] [passes] [-- more benchmark options, e.g. --mode cached]
# perf:      CPU samples of every thread (the main thread and Mesa's rasterizer threads), with
#            call stacks; prints where the time is spent (self) and the frame's routines with
#            everything they call (inclusive). Start-up is in the profile too but is short
#            next to the default 1000 passes.
# callgrind: instructions of the main thread only, counted inside the profiled passes alone;
#            exact and repeatable (slow: 40 passes by default).
set -euo pipefail
cd "$(dirname "$0")/.."
tool="${1:-perf}"
[ $# -gt 0 ] && shift
case "$tool" in
  perf) passes="${1:-1000}"; extra_pkg=linux-perf ;;
  callgrind) passes="${1:-40}"; extra_pkg=valgrind ;;
  *) echo "usage: $0 [perf|callgrind] [passes] [-- benchmark options]" >&2; exit 2 ;;
esac
[ $# -gt 0 ] && shift
[ "${1:-}" = "--" ] && shift
./scripts/install-deps.sh "$extra_pkg"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target teaparty-bench >/dev/null
bin="$PWD/build/teaparty-bench"
out="$PWD/out/profile"
mkdir -p "$out"

if [ -z "${DISPLAY:-}" ]; then
  # shellcheck source=scripts/xvfb.sh
  . ./scripts/xvfb.sh
  start_xvfb
  trap stop_xvfb EXIT
fi

# The frame's own routines, ours and the toolkits' they call, for the inclusive list.
frame_routines='display|render_view_frame|traverse|teapot|teacup|teaspoon|chains|posts|bench|trunk|branch|branch_2|leaves|light|sun|ground|sprout|sprout_2|pole|environment|glutSolid[A-Za-z]*|glutWire[A-Za-z]*|gluCylinder|fghDrawGeometry[A-Za-z]*|glutSwapBuffers|GLUI::[a-z_]+|GLUI_Master_Object::[a-z_]+|myGlutIdle|glutMainLoopEvent|ImGui_ImplOpenGL2_RenderDrawData|ImGui::NewFrame|ImGui::Render|fgSetWindow|glutSetWindow|gluNewQuadric|gluDeleteQuadric|malloc|free'

# Prints the first n lines of a report kept in a file (head on a pipe would end the report
# early with SIGPIPE, which pipefail turns into a failure).
top() { head -n "$1" "$2"; }

if [ "$tool" = perf ]; then
  data="$out/perf.data"
  perf record -q -F 999 --call-graph dwarf,16384 -o "$data" "$bin" --profile "$passes" --startups 0 "$@"
  perf report -i "$data" --no-children --sort dso --stdio -g none --percent-limit 0.2 2>/dev/null |
    grep -v '^#' | grep -v '^$' >"$out/by-library.txt" || true
  perf report -i "$data" --no-children --sort dso,sym --stdio -g none 2>/dev/null |
    grep -v '^#' | grep -v '^$' | grep -v '\] 0x0000' >"$out/named-self.txt" || true
  perf report -i "$data" --children --sort sym --stdio -g none 2>/dev/null |
    grep -v '^#' | grep -E "\] ($frame_routines)(\(|$| )" >"$out/frame-inclusive.txt" || true
  echo "== where the CPU time goes, all threads, by library (self) =="
  top 12 "$out/by-library.txt"
  echo "== named routines (self; Mesa's driver has no symbols) =="
  top 12 "$out/named-self.txt"
  echo "== the frame's routines with all they call (inclusive) =="
  top 30 "$out/frame-inclusive.txt"
else
  file="$out/callgrind.out"
  valgrind --tool=callgrind --callgrind-out-file="$file" --toggle-collect='*profiled_passes*' \
    "$bin" --profile "$passes" --warmup 10 --startups 0 "$@" 2>&1 | grep -E '^profile:' || true
  callgrind_annotate --inclusive=yes "$file" 2>/dev/null |
    grep -E "[?]:(\(anonymous namespace\)::)?($frame_routines)( |\()" >"$out/callgrind-inclusive.txt" || true
  callgrind_annotate "$file" 2>/dev/null | sed -n '/^Ir/,$p' >"$out/callgrind-self.txt" || true
  echo "== instructions of the main thread inside $passes passes (inclusive) =="
  top 30 "$out/callgrind-inclusive.txt"
  echo "== (self) =="
  sed -n '3,22p' "$out/callgrind-self.txt"
fi
