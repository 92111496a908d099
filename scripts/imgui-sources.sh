#!/usr/bin/env bash
# imgui-sources.sh - Dear ImGui 1.86's sources (with its OpenGL 3 / WebGL 2 backend) for the
# WebAssembly build, from Debian's own source package, unpacked into DIR/imgui-1.86.
# Usage: scripts/imgui-sources.sh DIR (the web build's folder). apt runs with a sources list,
# package lists and cache of its own under DIR, so the system's apt configuration is neither
# read for this nor changed; the archive is the one the system's own lists name.
set -euo pipefail
dir=$(mkdir -p "$1" && cd "$1" && pwd)
out="$dir/imgui-1.86"
[ -f "$out/backends/imgui_impl_opengl3.cpp" ] && exit 0

apt_dir="$dir/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/source"
# The mirror the system already uses (deb822 or one-line lists), Debian's own when none is found.
mirror=$(grep -hoE 'https?://[^ ]+/debian/?( |$)' /etc/apt/sources.list /etc/apt/sources.list.d/*.list \
           /etc/apt/sources.list.d/*.sources 2>/dev/null | grep -v security | head -n1 | tr -d ' ' || true)
mirror=${mirror:-http://deb.debian.org/debian}
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] ${mirror%/} bookworm main" \
  >"$apt_dir/sources.list"
apt=(apt-get -q -o Dir::Etc::SourceList="$apt_dir/sources.list" -o Dir::Etc::SourceParts=/dev/null
     -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache" -o Debug::NoLocking=1
     -o APT::Sandbox::User="$(id -un)")
"${apt[@]}" update >/dev/null
(cd "$apt_dir/source" && "${apt[@]}" source --download-only imgui=1.86+ds-1 >/dev/null)
rm -rf "$out.partial" && mkdir -p "$out.partial"
tar -xJf "$apt_dir/source/imgui_1.86+ds.orig.tar.xz" -C "$out.partial" --strip-components=1
[ -f "$out.partial/backends/imgui_impl_opengl3.cpp" ] || { echo "imgui-sources: no OpenGL 3 backend in the package" >&2; exit 1; }
rm -rf "$out" && mv "$out.partial" "$out"
