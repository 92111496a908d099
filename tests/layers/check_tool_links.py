#!/usr/bin/env python3
"""teaparty-snapshot links no window system: it renders offscreen with no X server.

It reads the scene's options from the panel's control tree alone (teaparty_glui_tree, no
window system, no Dear ImGui), draws through render's and objects' drawing, which call no GLUT
(the view windows' GLUT side is a library of its own), and GL's functions come from libOpenGL,
not GLX. So neither the shared libraries it needs (readelf's NEEDED) nor any they need in turn
(ldd) are GLUT, X or GLX, and none of Dear ImGui's functions, the toolkit's frames, its
window-system seam or GLUT's functions are among its own symbols or those it takes from others.

Usage: check_tool_links.py PROGRAM
"""
import os
import re
import subprocess
import sys

REFUSED_LIBRARIES = [r"libglut\.so", r"libX11\.so", r"libX11-xcb\.so", r"libxcb", r"libGLX\.so", r"libGL\.so",
                     r"libimgui"]
# Demangled names defined in the program that only the toolkit's drawing side has.
REFUSED_SYMBOLS = [r"^ImGui::", r"^glui_ws::", r"^GLUI::run_frame\(", r"^GLUI_Master_Object::create_glui\("]
# Names the program takes from a shared library that only a window system gives.
REFUSED_IMPORTS = [r"^glut", r"^glX", r"^X[A-Z]"]


def needed(program):
    out = subprocess.run(["readelf", "-d", program], capture_output=True, text=True, check=True).stdout
    return re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", out)


def loaded(program):
    """Every shared library the program loads, those the needed ones need included (ldd).
    Without LD_PRELOAD: the sanitizer pass preloads Mesa's driver, whose own needs are not the
    program's."""
    env = {k: v for k, v in os.environ.items() if k != "LD_PRELOAD"}
    out = subprocess.run(["ldd", program], capture_output=True, text=True, check=True, env=env).stdout
    return sorted({line.split()[0] for line in out.splitlines() if line.strip() and "=>" in line})


def imported_symbols(program):
    out = subprocess.run(["nm", "-D", "--undefined-only", program], capture_output=True, text=True,
                         check=True).stdout
    return [line.split()[-1].split("@")[0] for line in out.splitlines() if line.strip()]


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
    everything = loaded(program)
    if not set(libraries) <= set(everything):
        breaches.append(f"{program}: ldd does not list all it needs ({', '.join(everything)}); the check would prove nothing")
    for pattern in REFUSED_LIBRARIES:
        breaches += [f"{program} needs {lib}" for lib in libraries if re.search(pattern, lib)]
        breaches += [f"{program} loads {lib} (through what it needs)" for lib in everything
                     if re.search(pattern, lib) and lib not in libraries]
    imports = imported_symbols(program)
    if not any(s.startswith("gl") for s in imports):
        breaches.append(f"{program}: takes no GL function from a library; the check would prove nothing")
    for pattern in REFUSED_IMPORTS:
        found = sorted({s for s in imports if re.search(pattern, s)})
        breaches += [f"{program} calls {s}" for s in found[:5]]
        if len(found) > 5:
            breaches.append(f"... and {len(found) - 5} more like {pattern}")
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
