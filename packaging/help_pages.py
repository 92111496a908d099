"""help_pages.py - a program's man page and bash completion, made at build time from its own
--help. Every program's help is laid out by one writer (cli/help_layout.h) from its table of
options, so its shape is fixed and read back here without guessing: the usage line first;
entries at column 2 that start with "-", their words after two or more blanks or on the lines
indented under them; one-line paragraphs ending in ":" are headings; any other lines are
paragraphs. Made from that, the pages and completions name exactly the options --help does.

Usage: help_pages.py man PROGRAM TEMPLATE OUT VERSION DATE
         the man page: TEMPLATE with @VERSION@, @DATE@, @DESCRIPTION@ (the help before its
         first entry), @OPTIONS@ (the rest), @SCENE@ (the scene options as scene-file lines)
       help_pages.py bash PROGRAM OUT
         the bash completion of PROGRAM (named after its file)
       help_pages.py zsh PROGRAM OUT
         the zsh completion of PROGRAM (one _arguments line per option)
       help_pages.py options FILE
         the options a man page or completion made here names, one a line (for tests)
"""
import re
import subprocess
import sys
from pathlib import Path

ENTRY = re.compile(r"^  (-\S.*?)(?: {2,}(\S.*))?$")
OPTION_NAME = re.compile(r"(?:^|[\s,])(--?[a-z][a-z0-9-]*)")
# The paragraph that opens the scene's options in the help of the programs that take them.
SCENE_START = "Scene: "
# What a value's name in --help says it is, for completion; the options whose files have a
# kind of their own complete to those files (and folders, to reach them).
FOLDER_VALUES = {"DIR"}
FILE_VALUES = {"FILE", "PATH"}
FILE_PATTERNS = {"--scene": ["*.scene"], "--gltf": ["*.glb", "*.gltf"]}


def help_of(program):
    """What program --help prints, run with the system's PATH alone."""
    return subprocess.run([program, "--help"], check=True, capture_output=True, text=True,
                          env={"PATH": "/usr/bin:/bin"}).stdout


def parse(text):
    """(usage line, blocks): each block ("entry", left, words), ("heading", text) or
    ("paragraph", text), in order."""
    lines = text.split("\n")
    blocks = []
    current = None  # [kind, left or text, words, lines]

    def close():
        nonlocal current
        if current and current[0] == "paragraph":
            one_line_heading = current[3] == 1 and current[1].endswith(":")
            blocks.append(("heading", current[1][:-1]) if one_line_heading else ("paragraph", current[1]))
        elif current:
            blocks.append(("entry", current[1], current[2].strip()))
        current = None

    for line in lines[1:]:
        entry = ENTRY.match(line)
        indent = len(line) - len(line.lstrip(" "))
        if not line.strip():
            close()
        elif entry:
            close()
            current = ["entry", entry.group(1), entry.group(2) or "", 1]
        elif current and current[0] == "entry" and indent >= 8:
            current[2] += " " + line.strip()
        elif current and current[0] == "paragraph":
            current[1] += " " + line.strip()
            current[3] += 1
        else:
            close()
            current = ["paragraph", line.strip(), "", 1]
    close()
    return lines[0], blocks


def option_names(left):
    """The options an entry's left part names: "-h, --help" names -h and --help, "--from H --to
    H" --from and --to, "--wireframe[=0|1]" --wireframe."""
    return OPTION_NAME.findall(left)


def choices_of(words):
    """The values an option's words name as its only ones, space-separated, or "": a list that
    opens them ("front, side, perspective or all (default all)") or closes them ("NODE is one
    of environment, sun, ..., teaspoon")."""
    opening = re.match(r"^([a-z_0-9]+(?:, [a-z_0-9]+)* or [a-z_0-9]+)\b", words)
    closing = re.search(r"\bis one of ([a-z_0-9]+(?:, [a-z_0-9]+)+)$", words)
    found = opening or closing
    return found.group(1).replace(",", "").replace(" or ", " ") if found else ""


def value_of(left):
    """What an entry's option takes as --help names it ("FILE", "DIR", "N"), or "" for none."""
    taken = [t for t in left.split() if not t.startswith("-")]
    return taken[0] if taken else ""


def options_in_help(text):
    _, blocks = parse(text)
    return [name for b in blocks if b[0] == "entry" for name in option_names(b[1])]


# ---- man pages ---------------------------------------------------------------------------

def roff(text):
    """Plain text as roff: backslashes and dashes escaped, quotes as typewriter quotes."""
    return text.replace("\\", "\\e").replace("-", "\\-").replace("'", "\\(aq").replace('"', '\\(dq')


def roff_line(text):
    """A line of running text: one that starts with a control character is guarded."""
    out = roff(text)
    return "\\&" + out if out[:1] in (".", "'") else out


def roff_left(left):
    """An entry's left part: option names bold, what they take italic."""
    parts = []
    for token in re.split(r"(\s+|,|\[=|\||\])", left):
        if not token:
            continue
        if token.startswith("-"):
            parts.append("\\fB" + roff(token) + "\\fR")
        elif token.strip() and token not in (",", "[=", "|", "]"):
            parts.append("\\fI" + roff(token) + "\\fR")
        else:
            parts.append(roff(token))
    return "".join(parts)


def roff_blocks(blocks):
    out = []
    for b in blocks:
        if b[0] == "heading":
            out += [".SS " + roff_line(b[1])]
        elif b[0] == "entry":
            out += [".TP", roff_left(b[1]), roff_line(b[2]) if b[2] else ".br"]
        else:
            out += [".PP", roff_line(b[1])]
    return "\n".join(out)


def scene_lines(blocks):
    """The scene options as a scene file takes them: "name = value" with the option's words."""
    out = []
    for b in blocks:
        if b[0] == "heading":
            out += [".SS " + roff_line(b[1])]
        elif b[0] == "entry":
            name, _, shape = b[1].partition(" ")
            if name.endswith("[=0|1]"):
                name, shape = name[:-len("[=0|1]")], "0|1"
            out += [".TP", "\\fB" + roff(name[2:]) + "\\fR = \\fI" + roff(shape) + "\\fR", roff_line(b[2])]
    return "\n".join(out)


def split_scene(blocks):
    """(before, scene, after): the blocks of the scene's options, from the paragraph that opens
    them to the next paragraph, and the blocks either side."""
    for i, b in enumerate(blocks):
        if b[0] == "paragraph" and b[1].startswith(SCENE_START):
            end = next((j for j in range(i + 1, len(blocks)) if blocks[j][0] == "paragraph"), len(blocks))
            return blocks[:i], blocks[i:end], blocks[end:]
    return blocks, [], []


def man_page(program, template, version, date):
    _, blocks = parse(help_of(program))
    first = next(i for i, b in enumerate(blocks) if b[0] == "entry")
    # A heading just before the first entry heads the options, not the description.
    if first > 0 and blocks[first - 1][0] == "heading":
        first -= 1
    _, scene, _ = split_scene(blocks)
    page = template.replace("@VERSION@", version).replace("@DATE@", date)
    page = page.replace("@DESCRIPTION@", roff_blocks(blocks[:first]))
    page = page.replace("@OPTIONS@", roff_blocks(blocks[first:]))
    return page.replace("@SCENE@", scene_lines(scene[1:]))


# ---- bash completion ---------------------------------------------------------------------

BASH = r'''# bash completion for @PROGRAM@, made from its --help by packaging/help_pages.py.
_@FUNCTION@() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]:-} option='' value='' joined=''
  # "--name=value" is one word, or three ("--name" "=" "value") where COMP_WORDBREAKS has "=".
  if [[ $cur == --*=* ]]; then
    option=${cur%%=*} value=${cur#*=} joined="$option="
  elif [[ $cur == = && $prev == --* ]]; then
    option=$prev
  elif [[ $prev == = && $COMP_CWORD -ge 2 ]]; then
    option=${COMP_WORDS[COMP_CWORD-2]} value=$cur
  elif [[ $prev == --* && " @VALUED@ " == *" $prev "* ]]; then
    option=$prev value=$cur
  fi
  COMPREPLY=()
  if [[ -z $option ]]; then
    [[ $cur == -* || -z $cur ]] && mapfile -t COMPREPLY < <(compgen -W "@OPTIONS@" -- "$cur")
    return 0
  fi
  local -a found=()
  case $option in
@CASES@
    *) return 0 ;;
  esac
  local i
  for i in "${!found[@]}"; do COMPREPLY[i]=$joined${found[i]}; done
}
complete -F _@FUNCTION@ @PROGRAM@
'''


def completes(entry):
    """What an entry's options complete to: ("switch", "0 1"), ("nothing", ""), ("folders", ""),
    ("files", [PATTERN...]), ("choice", "VALUE ..."), or ("value", "") for a value that Tab
    cannot guess (a number)."""
    _, left, words = entry
    taken = value_of(left)
    if left.endswith("[=0|1]"):
        return "switch", "0 1"
    if not taken:
        return "nothing", ""
    if taken in FOLDER_VALUES:
        return "folders", ""
    if taken in FILE_VALUES:
        return "files", FILE_PATTERNS.get(option_names(left)[0], [])
    if choices_of(words):
        return "choice", choices_of(words)
    return "value", ""


def bash_case(names, kind, detail):
    """The case of the completion function for names, or "" when there is nothing to offer."""
    pattern = "|".join(names)
    if kind == "switch":
        # "--moving-sun 0" is refused: a switch's value comes after "=" only.
        return (f"    {pattern})\n      [[ $cur == = || $prev == = || -n $joined ]] || return 0\n"
                f"      mapfile -t found < <(compgen -W \"{detail}\" -- \"$value\") ;;")
    if kind == "folders":
        return (f"    {pattern})\n      compopt -o filenames 2>/dev/null\n"
                "      mapfile -t found < <(compgen -d -- \"$value\") ;;")
    if kind == "files":
        # Folders too, to reach the files in them; with no pattern every file.
        listed = "; ".join(f"compgen -f -X '!{p}' -- \"$value\"" for p in detail) or "compgen -f -- \"$value\""
        return (f"    {pattern})\n      compopt -o filenames 2>/dev/null\n"
                f"      mapfile -t found < <({{ compgen -d -- \"$value\"; {listed}; }} | sort -u) ;;")
    if kind == "choice":
        return f"    {pattern})\n      mapfile -t found < <(compgen -W \"{detail}\" -- \"$value\") ;;"
    return ""


def bash_completion(program):
    _, blocks = parse(help_of(program))
    name = Path(program).name
    entries = [b for b in blocks if b[0] == "entry"]
    # "-h" is left out of what Tab offers: "--help" is there.
    options = [n for b in entries for n in option_names(b[1]) if n.startswith("--")]
    # The options whose value may be the next word ("--from H --to H" takes one after each name).
    valued = [n for b in entries if completes(b)[0] not in ("switch", "nothing") for n in option_names(b[1])]
    cases = [bash_case(option_names(b[1]), *completes(b)) for b in entries]
    text = BASH.replace("@PROGRAM@", name).replace("@FUNCTION@", name.replace("-", "_"))
    text = text.replace("@OPTIONS@", " ".join(options)).replace("@VALUED@", " ".join(valued))
    return text.replace("@CASES@", "\n".join(c for c in cases if c))


# ---- zsh completion ----------------------------------------------------------------------

def zsh_words(text):
    """An option's words as _arguments shows them: the first clause, its brackets, colons and
    quotes escaped."""
    first = re.split(r"[;(]", text)[0].strip() or text
    for special in ("\\", "[", "]", ":", "'"):
        first = first.replace(special, "\\" + special if special != "'" else "'\\''")
    return first


def zsh_action(kind, detail):
    """What _arguments completes a value with."""
    if kind == "folders":
        return "_files -/"
    if kind == "files":
        return "_files" + (' -g "' + " ".join(detail) + '"' if detail else "")
    if kind == "choice":
        return "(" + detail + ")"
    return " "


def zsh_completion(program):
    _, blocks = parse(help_of(program))
    name = Path(program).name
    lines = []
    for b in blocks:
        if b[0] != "entry":
            continue
        kind, detail = completes(b)
        words, value = zsh_words(b[2]), value_of(b[1])
        for option in option_names(b[1]):
            if kind == "switch":
                # "=-": the value only after "=", as the programs take a switch's.
                lines.append(f"'{option}=-[{words}]::0 or 1:({detail})'")
            elif kind == "nothing":
                lines.append(f"'{option}[{words}]'")
            else:
                lines.append(f"'{option}=[{words}]:{value}:{zsh_action(kind, detail)}'")
    body = " \\\n  ".join(lines)
    return (f"#compdef {name}\n# zsh completion for {name}, made from its --help by packaging/help_pages.py.\n"
            f"_arguments -s \\\n  {body}\n")


def options_of_page(text):
    """The options a made man page or completion names: a completion's word list, or a man
    page's entries' bold names (its scene-file lines name no option)."""
    listed = re.search(r'compgen -W "(--[^"]*)"', text)
    if listed:
        return listed.group(1).split()
    if text.startswith("#compdef"):
        return re.findall(r"^  '(-[a-z0-9-]*|--[a-z0-9-]+)[=\[]", text, re.M)
    names = []
    lines = text.split("\n")
    for i, line in enumerate(lines):
        if i and lines[i - 1] == ".TP":
            names += [n.replace("\\-", "-") for n in re.findall(r"\\fB((?:\\-)+[a-z][a-z0-9\\-]*)\\fR", line)]
    return names


def main(argv):
    if argv[1] == "man":
        program, template, out, version, date = argv[2:7]
        Path(out).write_text(man_page(program, Path(template).read_text(), version, date))
    elif argv[1] == "bash":
        Path(argv[3]).write_text(bash_completion(argv[2]))
    elif argv[1] == "zsh":
        Path(argv[3]).write_text(zsh_completion(argv[2]))
    elif argv[1] == "options":
        print("\n".join(options_of_page(Path(argv[2]).read_text())))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
