#!/usr/bin/env python3
"""The longest functions of the project's C++ sources, longest first.

Usage: scripts/longest_functions.py [--most N] [--tests] [FOLDER...]
  FOLDER...  the folders to read (default: every folder with C++ sources, tests/ and build
             folders aside); --tests adds tests/.
  --most N   how many to list (default 15).

Prints one line a function: its length in lines (from the line that names it to its closing
brace), file:line and its name. A scan of the text, not a compiler: comments, strings and
characters are blanked first, then each brace at the level of a file, a namespace or a class is
taken as a function's body when the words before it end in a parameter list (and what may
follow one: const, override, noexcept, a trailing return type, a constructor's initializers).
Lambdas and local classes count as part of the function around them; a table that initializes
an array or an aggregate is no function.
"""
import os
import re
import sys

SKIPPED_FOLDERS = {"build", "tests", ".git"}
SOURCE_ENDINGS = (".cpp", ".cc", ".h")


def blanked(text):
    """text with comments, string and character literals (raw strings too) turned to blanks,
    newlines kept, so that offsets and line numbers stay those of the file."""
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
        elif c == 'R' and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            if not m:
                out.append(c)
                i += 1
                continue
            end = text.find(")" + m.group(1) + '"', i)
            j = n if end < 0 else end + len(m.group(1)) + 2
        elif c in "\"'":
            if c == "'" and i > 0 and text[i - 1].isalnum():  # a digit separator: 1'000
                out.append(c)
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            j = min(j + 1, n)
        else:
            out.append(c)
            i += 1
            continue
        out.append("".join(ch if ch == "\n" else " " for ch in text[i:j]))
        i = j
    return "".join(out)


# What may stand between a parameter list's ")" and the body's "{": qualifiers, a trailing
# return type, a constructor's initializers.
AFTER_PARAMETERS = re.compile(
    r"\s*(?:(?:const|override|final|noexcept(?:\s*\([^()]*\))?|volatile|&&|&|mutable|try)\s*)*"
    r"(?:->[^{};]*)?(?::.*)?$", re.S)
CONTAINER = re.compile(r"\b(namespace|extern\s+\"C\"|extern\s*$)|\b(class|struct|union)\b[^()=]*$", re.S)
INITIALIZER = "(a member initialized in braces)"
NOT_NAMES = {"if", "for", "while", "switch", "return", "sizeof", "decltype", "alignas", "catch"}


def function_header(words):
    """(name, the parameter list's closing offset) when words end as a function's header does."""
    depth, first = 0, None
    for i, c in enumerate(words):
        if c == "(":
            if depth == 0 and first is None:
                first = i
            depth += 1
        elif c == ")":
            depth -= 1
            if depth == 0 and first is not None:
                before = words[:first]
                if "=" in re.sub(r"operator\s*\S+$", "", before):
                    return None  # an initializer: a table, a lambda held in a variable
                m = re.search(r"((?:[\w~]+\s*::\s*)*(?:operator\s*[^\s(]+|[~\w]+))\s*$", before)
                if not m or m.group(1) in NOT_NAMES or not AFTER_PARAMETERS.fullmatch(words[i + 1:]):
                    return None
                if re.match(r"\s*:.*[\w>]\s*$", words[i + 1:], re.S):
                    return INITIALIZER  # a member's braces among a constructor's initializers
                name = re.sub(r"\s+", "", m.group(1))
                if re.fullmatch(r"[A-Z_][A-Z0-9_]{3,}", name):  # a macro's definition: TEST(Suite, Name)
                    name += re.sub(r"\s+", " ", words[first:i + 1])
                return name
    return None


def functions(path):
    """(first line, last line, name) of each function defined in the file."""
    text = blanked(open(path, encoding="utf-8", errors="replace").read())
    found = []
    # Each open scope: its kind ("container" for a file, namespace or class; "function"; "other")
    # and, for a function, where its header began.
    stack = [("container", 0, None)]
    start = 0  # where the words of the current statement began, at a container's level
    for m in re.finditer(r"[{};]", text):
        i = m.start()
        c = m.group()
        kind = stack[-1][0]
        if c == ";":
            if kind == "container":
                start = i + 1
            continue
        if c == "}":
            closed = ("container", 0, None)
            if len(stack) > 1:
                closed = stack.pop()
                if closed[0] == "function":
                    found.append((closed[1], text.count("\n", 0, i) + 1, closed[2]))
            if stack[-1][0] == "container" and closed[0] != "initializer":
                start = i + 1
            continue
        # "{"
        if kind != "container":
            stack.append(("other", 0, None))
            continue
        header = text[start:i]
        # Lines that are preprocessor directives belong to no statement.
        header = re.sub(r"^\s*#.*$", "", header, flags=re.M)
        words = header.strip()
        if CONTAINER.search(words):
            stack.append(("container", 0, None))
            start = i + 1
            continue
        name = function_header(words)
        if name == INITIALIZER:
            stack.append(("initializer", 0, None))
        elif name:
            offset = start + (len(header) - len(header.lstrip()))
            first = text.count("\n", 0, offset) + 1
            stack.append(("function", first, name))
        else:
            stack.append(("other", 0, None))
    return found


def source_files(root, folders):
    for folder in folders:
        for here, dirs, files in os.walk(os.path.join(root, folder)):
            dirs[:] = sorted(d for d in dirs if d not in SKIPPED_FOLDERS and not d.startswith("build"))
            for f in sorted(files):
                if f.endswith(SOURCE_ENDINGS):
                    yield os.path.join(here, f)


def main(argv):
    most, with_tests, folders = 15, False, []
    args = list(argv)
    while args:
        a = args.pop(0)
        if a == "--most":
            most = int(args.pop(0))
        elif a == "--tests":
            with_tests = True
        elif a in ("-h", "--help"):
            print(__doc__)
            return 0
        else:
            folders.append(a)
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    if not folders:
        folders = sorted(d for d in os.listdir(root)
                         if os.path.isdir(os.path.join(root, d)) and d not in SKIPPED_FOLDERS
                         and not d.startswith((".", "build")))
        if with_tests:
            folders.append("tests")
    rows = []
    for path in source_files(root, folders):
        for first, last, name in functions(path):
            rows.append((last - first + 1, os.path.relpath(path, root), first, name))
    rows.sort(key=lambda r: (-r[0], r[1], r[2]))
    for length, path, line, name in rows[:most]:
        print(f"{length:5d}  {path}:{line}  {name}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
