#!/usr/bin/env bash
# install-deps.sh - installs the Debian packages that teaparty needs, by group:
#   install-deps.sh run [PACKAGE...]   building and running the viewer, on a display or on a
#                                      virtual one served to a web browser (what ./run.sh needs)
#   install-deps.sh web [PACKAGE...]   building the page: the viewer as WebAssembly, served as
#                                      static files (what ./run.sh --wasm needs)
#   install-deps.sh [test] [PACKAGE...] all of that and what only the tests use (what ./test.sh
#                                      and the reliability scripts need; the default)
# Extra packages for one script are named after the group: install-deps.sh test valgrind.
# Fast when everything is present: dpkg is asked first, apt only when something is missing.
set -euo pipefail

run_packages=(
  cmake g++ pkg-config
  # the man pages and completions are made from the programs' --help at build time
  python3
  freeglut3-dev libglu1-mesa-dev libgl1-mesa-dev libx11-dev
  # teaparty-snapshot and the golden tests render through EGL's surfaceless platform: no X
  libegl-dev libegl-mesa0
  # the OpenGL 1.1 layer of the browser build draws with OpenGL ES 3, and is tested on it natively
  libgles-dev
  # the build configures the tests too, so their framework comes with it
  libimgui-dev libstb-dev libgtest-dev libwebp-dev fonts-dejavu-core
  # the virtual display: its server, its cookie, a window manager, screenshots, port checks
  xvfb xauth openbox x11-utils imagemagick iproute2
  # the virtual display served to a web browser
  x11vnc websockify novnc
)
web_packages=(
  cmake
  # Emscripten compiles the same sources to WebAssembly; its optimiser needs Debian's acorn
  emscripten node-acorn
  # Dear ImGui's sources come from Debian's source package (scripts/imgui-sources.sh)
  apt xz-utils debian-archive-keyring
  # the site is served on loopback by Python's own static server
  python3
  # GLUT's bitmap fonts for the page, made at build time from the X11 core fonts freeglut's
  # own were made from (8x13, Helvetica 12)
  xfonts-base xfonts-75dpi
)
test_packages=(
  xdotool
  # the end-to-end tests: pytest drives the programs, Pillow reads their pictures
  python3-pytest python3-pil
  # a real browser driven through the page
  chromium chromium-driver python3-selenium
  # and this, to see that teaparty-snapshot touches no X server
  strace
  # the glTF files checked by tools we did not write: F3D renders them, Node runs Khronos'
  # validator (the npm packages themselves go into the build folder: scripts/npm-tools.sh)
  f3d nodejs
  # every shell script of the project checked (tests/lint/check_shell_scripts.sh)
  shellcheck
  # the installed tree and the Debian package: cpack's dependency search (dpkg-shlibdeps,
  # file), the checkers of packages, desktop entries, metainfo and man pages
  dpkg-dev file lintian desktop-file-utils appstream man-db
  # the zsh completions, driven in zsh itself
  zsh
)

group='test'
case "${1:-}" in
  run | web | test) group=$1; shift ;;
esac
case "$group" in
  run) packages=("${run_packages[@]}") ;;
  web) packages=("${web_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${web_packages[@]}" "${test_packages[@]}") ;;
esac
# Debian packages npm apart from nodejs; a Node.js installed from elsewhere brings its own.
[ "$group" != test ] || command -v npm >/dev/null 2>&1 || packages+=(npm)
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "install-deps: installing ${missing[*]}" >&2
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then sudo=(sudo); else
    echo "install-deps: not root and no sudo; please install: ${missing[*]}" >&2; exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
if ! { "${sudo[@]}" apt-get update -qq && "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null; }; then
  still=()
  for p in "${missing[@]}"; do dpkg -s "$p" >/dev/null 2>&1 || still+=("$p"); done
  echo "install-deps: could not install: ${still[*]}" >&2
  exit 1
fi
