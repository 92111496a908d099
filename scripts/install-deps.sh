#!/usr/bin/env bash
# install-deps.sh - installs the Debian packages that building, running and testing teaparty need.
# Fast when everything is present: dpkg is asked first, apt only when something is missing.
set -euo pipefail

packages=(
  cmake g++ pkg-config
  freeglut3-dev libglu1-mesa-dev libgl1-mesa-dev libx11-dev
  # teaparty-snapshot and the golden tests render through EGL's surfaceless platform: no X
  libegl-dev libegl-mesa0
  libimgui-dev libstb-dev libgtest-dev libwebp-dev fonts-dejavu-core
  xvfb xauth xdotool x11-utils imagemagick iproute2
  # run.sh serves its virtual display to a web browser with these
  x11vnc websockify novnc
  # only the tests use these: a real browser driven through the page
  chromium chromium-driver python3-selenium
  # and this, to see that teaparty-snapshot touches no X server
  strace
)
# Extra tools for the reliability and benchmark scripts, asked for by name: install-deps.sh valgrind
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
