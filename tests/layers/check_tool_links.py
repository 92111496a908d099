#!/usr/bin/env python3
"""teaparty-snapshot reads the scene's options from the panel's control tree alone.

The tree (teaparty_glui_tree) links no window system and no Dear ImGui, so the tool, which
renders offscreen with no X server, carries neither the toolkit's drawing nor its windows:
no libX11 among the shared libraries it needs, and none of Dear ImGui's functions, the
toolkit's frames or its window-system seam among its own symbols. (libglut stays for now:
the view windows' routines and the GLUT solids are GLUT's by name, and the tool draws
through them.)

Usage: check_tool_links.py PROGRAM
"""
import re
import subprocess
import sys

REFUSED_LIBRARIES = [r"libX11\.so", r"libimgui"]
# Demangled names defined in the program that only the toolkit's drawing side has.
REFUSED_SYMBOLS = [r"^ImGui::", r"^glui_ws::", r"^GLUI::run_frame\(", r"^GLUI_Master_Object::create_glui\("]


def needed(program):
    out = subprocess.run(["readelf", "-d", program], capture_output=True, text=True, check=True).stdout
    return re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", out)


def defined_symbols(program):
    out = subprocess.run(["nm", "-C", "--defined-only", program], capture_output=True, text=True,
                         check=True).stdout
    names = []
    for line in out.splitlines():
        parts = line.split(None, 2)
        if len(parts) == 3:
            names.append(parts[2])
    return names


def main():
    program = sys.argv[1]
    breaches = []
    libraries = needed(program)
    if not libraries:
        breaches.append(f"{program}: readelf names no shared library at all (not a program?)")
    for pattern in REFUSED_LIBRARIES:
        breaches += [f"{program} needs {lib}" for lib in libraries if re.search(pattern, lib)]
    symbols = defined_symbols(program)
    if not any(s.startswith("GLUI_Spinner::") for s in symbols):
        breaches.append(f"{program}: no GLUI_Spinner code in it; the check would prove nothing")
    for pattern in REFUSED_SYMBOLS:
        found = sorted({s for s in symbols if re.search(pattern, s)})
        breaches += [f"{program} holds {s}" for s in found[:5]]
        if len(found) > 5:
            breaches.append(f"... and {len(found) - 5} more like {pattern}")
    for b in breaches:
        print(b)
    print(f"{program}: needs {', '.join(libraries)}; {len(breaches)} breaches")
    return 1 if breaches else 0


if __name__ == "__main__":
    sys.exit(main())
