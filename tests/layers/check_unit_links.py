#!/usr/bin/env python3
"""Each unit test executable links only what it tests.

unit_NAME_tests tests the folder NAME/. Its direct links (as CMake has them, from the file
tests/CMakeLists.txt generates) must be:
- at least one library of NAME/ (its module);
- besides, only libraries (ours or outside ones) that its module's libraries link, directly or
  through one another: the module's own dependencies, which its tests may include as well;
- the test helpers (googletest, and libdl for the rename faults' dlsym);
- and the few more that ALSO names below, each with its reason, with what those link.
Prints every breach (exit status 1 when there is any).

Usage: check_unit_links.py UNIT_LINKS_TXT [EXECUTABLE...] (default: every unit_*_tests target in it)
"""
import re
import sys

HELPERS = {"GTest::gtest", "GTest::gtest_main", "dl"}

# What a unit test executable may link beyond its module, and why.
ALSO = {
    "unit_app_tests": {"teaparty_snapshot_core": "the viewer's command line is read against teaparty-snapshot's"},
    "unit_site_tests": {"teaparty_viewer": "the page's address is read against the viewer's command line"},
    "unit_panel_tests": {"glui": "the panel is driven through the toolkit's drawing, as a user drives it",
                         "teaparty_render": "the panel fuzz moves the sun as the idle pass does"},
    "unit_options_tests": {"glui": "the option table is compared with the panel that start-up builds"},
    "unit_gl11_tests": {"teaparty_objects": "the layer's evaluator is held to objects/bezier_patch"},
}


def read_links(path):
    """target -> (folder, [direct links])"""
    targets = {}
    for line in open(path):
        parts = line.rstrip("\n").split("\t")
        if len(parts) != 3:
            continue
        name, folder, links = parts
        targets[name] = (folder, [link for link in re.split(r"[ ;]+", links) if link])
    return targets


def reach(targets, names):
    """Everything names link, directly or through one another (outside libraries included)."""
    seen, todo = set(), list(names)
    while todo:
        name = todo.pop()
        for link in targets.get(name, ("", []))[1]:
            if link not in seen:
                seen.add(link)
                todo.append(link)
    return seen


def check(targets, executable):
    breaches = []
    m = re.fullmatch(r"unit_(\w+)_tests", executable)
    if not m or executable not in targets:
        return [f"{executable}: not a unit test executable of this build"]
    folder = m.group(1)
    links = targets[executable][1]
    module = sorted({link for link in links if link in targets and targets[link][0] == folder})
    if not module:
        breaches.append(f"{executable} links no library of {folder}/ (it links {' '.join(links)})")
    also = ALSO.get(executable, {})
    for name in also:
        if name not in links:
            breaches.append(f"{executable} is allowed {name} ({also[name]}) but does not link it")
    allowed = set(module) | reach(targets, module) | set(also) | reach(targets, also) | HELPERS
    for link in links:
        if link not in allowed:
            breaches.append(f"{executable} links {link}, which neither {' nor '.join(module) or folder + '/'} "
                            "links nor a test needs (tests/layers/check_unit_links.py, ALSO)")
    return breaches


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    targets = read_links(sys.argv[1])
    executables = sys.argv[2:] or sorted(t for t in targets if re.fullmatch(r"unit_\w+_tests", t))
    if not executables:
        print(f"{sys.argv[1]} names no unit test executable")
        return 1
    breaches = [b for executable in executables for b in check(targets, executable)]
    for b in breaches:
        print(b)
    print(f"{len(executables)} unit test executables; {len(breaches)} breaches")
    return 1 if breaches else 0


if __name__ == "__main__":
    sys.exit(main())
