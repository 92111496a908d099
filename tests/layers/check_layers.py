#!/usr/bin/env python3
"""The libraries as docs/layers.md draws them, against the build and the #includes.

Checks, and prints every breach it finds (exit status 1 when there is any):
- each folder's CMakeLists.txt lists its files by name (no GLOB, no variables, no REMOVE_ITEM),
  and every .cpp of the folder is in one of its targets;
- the link table in docs/layers.md is what the CMakeLists.txt files link, library by library,
  the outside libraries included, and the drawing above it puts each library on its layer;
- every link points to the same layer or a lower one, and no libraries link each other, however
  indirectly;
- every #include "folder/file.h" of a library's files is its own or one of a library it links
  directly (a header two libraries define, SHARED_HEADERS, of either), and every link is used
  by an #include.

Usage: check_layers.py [SOURCE_DIR] (default: the project root above this file).
"""
import os
import re
import sys

# Headers whose declarations two libraries define: the toolkit's interface is one header, as
# GLUI's is; its control tree defines the controls and the panels' tree, its drawing library the
# panels' frames, input and windows. Including it uses whichever of them the includer links.
# The toolkit's window-system seam has one backend a platform: freeglut's, and the page's; what
# is plain GLUT in them (glui/window_system_glut.cpp) is compiled into each.
SHARED_HEADERS = {"glui/glui.h": ["teaparty_glui_tree", "glui"], "glui/glui_internal.h": ["teaparty_glui_tree", "glui"],
                  "glui/window_system.h": ["glui_freeglut", "glui_page"],
                  "glui/window_system_glut.h": ["glui_freeglut", "glui_page"]}


def library_folders(root):
    """The folders the top CMakeLists.txt adds, in its order; tests/ is not checked here."""
    text = open(os.path.join(root, "CMakeLists.txt")).read()
    return [args[0] for args in cmake_commands(text, "add_subdirectory") if args[0] != "tests"]


def cmake_commands(text, name):
    """The argument lists of every call of the command name, comments removed."""
    text = re.sub(r"#[^\n]*", "", text)
    return [args.split() for args in re.findall(r"\b" + name + r"\s*\(([^)]*)\)", text)]


def read_build(root, folders, breaches):
    """targets: name -> {folder, sources, links, outside}; owner: 'folder/file.cpp' -> target."""
    targets, owner = {}, {}
    for folder in folders:
        path = os.path.join(root, folder, "CMakeLists.txt")
        if not os.path.exists(path):
            breaches.append(f"{folder}/: no CMakeLists.txt")
            continue
        text = open(path).read()
        for word in ("GLOB", "REMOVE_ITEM"):
            if re.search(r"\b" + word + r"\b", re.sub(r"#[^\n]*", "", text)):
                breaches.append(f"{folder}/CMakeLists.txt: uses {word}; list the files by name")
        for command in ("add_library", "add_executable"):
            for args in cmake_commands(text, command):
                name, files = args[0], [a for a in args[1:] if a not in ("STATIC", "SHARED", "OBJECT")]
                if any("$" in f for f in files):
                    breaches.append(f"{folder}/CMakeLists.txt: {name} takes its files from a variable")
                targets[name] = {"folder": folder, "sources": [], "links": set(), "outside": set()}
                for f in files:
                    if not os.path.exists(os.path.join(root, folder, f)):
                        breaches.append(f"{folder}/CMakeLists.txt: {name} lists {f}, which is not there")
                    targets[name]["sources"].append(f"{folder}/{f}")
                    owner[f"{folder}/{f}"] = name
        for cpp in sorted(os.listdir(os.path.join(root, folder))):
            if cpp.endswith(".cpp") and f"{folder}/{cpp}" not in owner:
                breaches.append(f"{folder}/{cpp} is in no target of {folder}/CMakeLists.txt")
    for folder in folders:
        path = os.path.join(root, folder, "CMakeLists.txt")
        if not os.path.exists(path):
            continue
        for args in cmake_commands(open(path).read(), "target_link_libraries"):
            name = args[0]
            if name not in targets:
                breaches.append(f"{folder}/CMakeLists.txt links {name}, which no folder defines")
                continue
            for item in args[1:]:
                if item in ("PUBLIC", "PRIVATE", "INTERFACE"):
                    continue
                if "::" in item:
                    targets[name]["outside"].add(item.split("::")[1])
                else:
                    targets[name]["links"].add(item)
    for name, t in targets.items():
        for link in t["links"]:
            if link not in targets:
                breaches.append(f"{name} links {link}, which no folder defines")
    return targets, owner


def read_docs(root, breaches):
    """The link table (name -> layer, folder, links, outside), and the drawing checked against it."""
    text = open(os.path.join(root, "docs", "layers.md")).read()
    blocks = re.findall(r"```(\w*)\n(.*?)```", text, re.S)
    table = {}
    for kind, body in blocks:
        if kind != "links":
            continue
        for line in body.splitlines():
            if not line.strip():
                continue
            m = re.match(r"(\d)\s+(\S+)\s+(\S+)/\s*(?:->([^\[]*))?(?:\[([^\]]*)\])?\s*$", line)
            if not m:
                breaches.append(f"docs/layers.md: cannot read the link line {line!r}")
                continue
            layer, name, folder, links, outside = m.groups()
            table[name] = {"layer": int(layer), "folder": folder, "links": set((links or "").split()),
                           "outside": set((outside or "").split())}
    if not table:
        breaches.append("docs/layers.md: no ```links block")
        return table
    # The drawing: its lines that begin with a layer's number name that layer's libraries.
    drawn, layers = {}, {}
    for kind, body in blocks:
        if kind == "text":
            for line in body.splitlines():
                m = re.match(r"\s*(\d)\s", line)
                if m:
                    names = [w for w in re.findall(r"[A-Za-z0-9_-]+", line) if w in table]
                    drawn.setdefault(int(m.group(1)), set()).update(names)
    for name, entry in table.items():
        layers.setdefault(entry["layer"], set()).add(name)
    for layer in sorted(set(drawn) | set(layers)):
        if drawn.get(layer, set()) != layers.get(layer, set()):
            breaches.append(f"docs/layers.md: the drawing's layer {layer} shows "
                            f"{sorted(drawn.get(layer, []))}, the link table {sorted(layers.get(layer, []))}")
    return table


def compare_links(targets, table, breaches):
    for name in sorted(set(targets) | set(table)):
        if name not in table:
            breaches.append(f"docs/layers.md: {name} ({targets[name]['folder']}/) is not in the link table")
            continue
        if name not in targets:
            breaches.append(f"docs/layers.md: {name} is in the link table, but no CMakeLists.txt defines it")
            continue
        t, e = targets[name], table[name]
        if t["folder"] != e["folder"]:
            breaches.append(f"docs/layers.md: {name} is in {t['folder']}/, not {e['folder']}/")
        for what in ("links", "outside"):
            if t[what] != e[what]:
                breaches.append(f"docs/layers.md: {name} {what}: CMake {sorted(t[what])}, "
                                f"docs {sorted(e[what])}")


def check_direction(targets, table, breaches):
    def reaches(start, goal):
        seen, todo = set(), [start]
        while todo:
            for n in targets.get(todo.pop(), {}).get("links", ()):
                if n == goal:
                    return True
                if n not in seen:
                    seen.add(n)
                    todo.append(n)
        return False

    for name, t in targets.items():
        for link in t["links"]:
            if name in table and link in table and table[link]["layer"] > table[name]["layer"]:
                breaches.append(f"{name} (layer {table[name]['layer']}) links {link}, "
                                f"a layer above it ({table[link]['layer']})")
            if reaches(link, name):
                breaches.append(f"{name} and {link} link each other (a cycle)")


def included_targets(root, folders, targets, owner, breaches):
    """Each target's #included project headers, resolved to the targets that define them."""
    defined_in = {}  # 'folder/file.h' -> target
    for path, name in owner.items():
        defined_in[path[:-len(".cpp")] + ".h"] = name
    single = {}
    for name, t in targets.items():
        single.setdefault(t["folder"], []).append(name)

    def owner_of(header):
        """The .cpp's library, else the folder's one library, else the library named after the
        folder (render/render.h is teaparty_render's, beside teaparty_view_windows)."""
        if header in defined_in:
            return defined_in[header]
        folder = header.split("/")[0]
        names = [n for n in single.get(folder, []) if not n.startswith("teaparty-") and n != "teaparty"]
        if len(names) == 1:
            return names[0]
        return f"teaparty_{folder}" if f"teaparty_{folder}" in names else None

    uses = {name: set() for name in targets}
    for folder in folders:
        for file in sorted(os.listdir(os.path.join(root, folder))):
            if not file.endswith((".cpp", ".h")):
                continue
            path = f"{folder}/{file}"
            users = [owner[path]] if path in owner else [owner_of(path)]
            if users == [None]:
                users = single.get(folder, [])  # a header of its own in a folder of several targets
            text = open(os.path.join(root, path)).read()
            for header in re.findall(r'^\s*#\s*include\s+"([^"]+)"', text, re.M):
                if "/" not in header:
                    breaches.append(f"{path}: #include \"{header}\" names no folder")
                    continue
                if not os.path.exists(os.path.join(root, header)):
                    breaches.append(f"{path}: #include \"{header}\" is not in the project")
                    continue
                if header.split("/")[0] not in folders:
                    breaches.append(f"{path}: #include \"{header}\" is from outside the libraries")
                    continue
                providers = SHARED_HEADERS.get(header) or [owner_of(header)]
                if providers == [None]:
                    breaches.append(f"{path}: no one library of {header.split('/')[0]}/ holds {header}")
                    continue
                if not any(u == p or p in targets[u]["links"] for u in users for p in providers):
                    breaches.append(f"{path}: #include \"{header}\" of {' or '.join(providers)}, which "
                                    f"{' or '.join(users)} does not link")
                for u in users:
                    uses[u].update(p for p in providers if p == u or p in targets[u]["links"])
    for name, t in targets.items():
        for link in sorted(t["links"] - uses[name]):
            breaches.append(f"{name} links {link} but none of its files includes a header of it")


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.dirname(
        os.path.abspath(__file__))))
    breaches = []
    folders = library_folders(root)
    targets, owner = read_build(root, folders, breaches)
    table = read_docs(root, breaches)
    compare_links(targets, table, breaches)
    check_direction(targets, table, breaches)
    included_targets(root, folders, targets, owner, breaches)
    for b in breaches:
        print(b)
    print(f"{len(targets)} targets in {len(folders)} folders; {len(breaches)} breaches")
    return 1 if breaches else 0


if __name__ == "__main__":
    sys.exit(main())
