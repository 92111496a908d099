"""teaparty installed as a user installs it: `cmake --install` into a fresh prefix and the Debian
package made by cpack, each run with the build tree off PATH; what they hold against the list
in docs/packaging.md; the checkers of desktop entries, metainfo, man pages and packages; and
the man pages and completions made from --help against the programs' --help. Nothing is
installed into this machine's system."""
import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

import pytest

from teaparty_driving import paths
from teaparty_driving.panel import Panel
from teaparty_driving.pictures import differing_pixels, read_picture
from teaparty_driving.program import Teaparty
from teaparty_driving.windows import wait_all_windows

BUILD = Path(os.environ.get("TEAPARTY_BUILD_DIR") or paths.BUILD_DIR)
MADE = BUILD / "packaging"
sys.path.insert(0, str(paths.SOURCE_DIR / "packaging"))
import help_pages  # noqa: E402  (the generator's own reading of --help and of what it made)

SYSTEM_PATH = "/usr/bin:/bin"
PROGRAMS = {"teaparty": paths.teaparty_bin, "teaparty-snapshot": paths.snapshot_bin,
            "teaparty-bench": paths.bench_bin}
# A small scene that shows the sky, the lamp and the tea set: enough to tell two drawings apart.
SNAPSHOT_SCENE = ["--size", "96", "--time", "19.5", "--teapot-size", "2"]


def system_env(**extra):
    """This environment with the system's PATH alone (the build's programs off it), the rest
    kept (the sanitizer pass's settings reach our programs), and extra."""
    return {**os.environ, "PATH": SYSTEM_PATH, **extra}


def tool_env(**extra):
    """system_env for the tools we did not write, without the sanitizer pass's preloads, which
    are for our programs."""
    env = system_env(**extra)
    env.pop("LD_PRELOAD", None)
    return env


def run(argv, **kw):
    kw.setdefault("env", tool_env())
    return subprocess.run([str(a) for a in argv], capture_output=True, text=True, timeout=300, **kw)


def ok(argv, **kw):
    got = run(argv, **kw)
    assert got.returncode == 0, f"{' '.join(map(str, argv))} exited {got.returncode}:\n{got.stdout}{got.stderr}"
    return got


def documented_files():
    """The installed files docs/packaging.md lists, and the folder it lists as all of docs/."""
    text = (paths.SOURCE_DIR / "docs" / "packaging.md").read_text()
    block = re.search(r"compare both with this list\):\n\n```\n(.*?)```", text, re.S).group(1)
    files, whole = set(), None
    for line in block.splitlines():
        name = line.split()[0]
        if name.endswith("/"):
            whole = name
        else:
            files.add(name)
    return files, whole


def expect_documented(tree):
    """tree (a prefix) holds exactly the listed files, and all of docs/ where the list says so."""
    listed, whole = documented_files()
    found = {str(p.relative_to(tree)) for p in tree.rglob("*") if p.is_file() or p.is_symlink()}
    in_whole = {f for f in found if f.startswith(whole)}
    assert found - in_whole == listed
    docs = paths.SOURCE_DIR / "docs"
    assert in_whole == {whole + str(p.relative_to(docs)) for p in docs.rglob("*") if p.is_file()}


def trees_gone(argv):
    """argv run where the clone and the build are empty folders (a private mount namespace with
    an empty file system over each): the installed programs must do without them. The program
    keeps the pid (unshare and sh exec it), so stopping it stops it."""
    trees = sorted({paths.SOURCE_DIR.resolve(), BUILD.resolve()})
    # A build inside the clone goes with it (and could not be mounted over once the clone is).
    outer = [t for t in trees if not any(o != t and o in t.parents for o in trees)]
    hidden = " && ".join(f"mount -t tmpfs none '{tree}'" for tree in outer)
    return ["unshare", "--mount", "sh", "-c", f"{hidden} && exec \"$@\"", "sh", *map(str, argv)]


def trees_gone_env(folder, **extra):
    """system_env for a program run by trees_gone: a file the sanitizer pass names in the clone
    (LeakSanitizer's suppressions) is copied into folder first, where it stays readable."""
    env = system_env(**extra)
    options = env.get("LSAN_OPTIONS", "")
    found = re.search(r"suppressions=([^:]+)", options)
    if found:
        copy = Path(folder) / "lsan.supp"
        shutil.copyfile(found.group(1), copy)
        env["LSAN_OPTIONS"] = options.replace(found.group(0), f"suppressions={copy}")
    return env


@pytest.fixture(scope="module")
def can_hide_trees():
    if run(["unshare", "--mount", "true"]).returncode != 0:
        pytest.skip("no private mount namespace here (unshare --mount needs root): trees_gone cannot run")


def snapshot_picture(program, out):
    ok([program, *SNAPSHOT_SCENE, "--view", "side", "--out", out], env=system_env())
    return read_picture(Path(out) / "side.png")


@pytest.fixture(scope="module")
def prefix(tmp_path_factory):
    """A prefix cmake --install filled, the source tree out of the programs' reach: they run
    from another folder with the system's PATH."""
    tree = tmp_path_factory.mktemp("prefix")
    ok(["cmake", "--install", BUILD, "--prefix", tree], env=tool_env(PATH=os.environ["PATH"]))
    return tree


@pytest.fixture(scope="module")
def package(tmp_path_factory):
    """The .deb cpack makes from the build, in a folder of its own."""
    out = tmp_path_factory.mktemp("package")
    ok(["cpack", "-G", "DEB", "--config", BUILD / "CPackConfig.cmake", "-B", out], env=tool_env(PATH=os.environ["PATH"]), cwd=out)
    debs = list(out.glob("teaparty_*.deb"))
    assert len(debs) == 1, debs
    return debs[0]


# ---- cmake --install ---------------------------------------------------------------------

def test_install_puts_what_the_docs_list(prefix):
    expect_documented(prefix)


def test_icons_are_the_size_their_folder_names(prefix):
    icons = sorted((prefix / "share" / "icons" / "hicolor").glob("*/apps/teaparty.png"))
    assert len(icons) >= 8
    for icon in icons:
        size = icon.parent.parent.name
        assert "x".join(map(str, read_picture(icon).size)) == size, icon


@pytest.mark.parametrize("program", ["teaparty", "teaparty-snapshot"])
def test_installed_programs_answer(prefix, program, tmp_path):
    binary = prefix / "bin" / program
    env = system_env(PATH=f"{prefix / 'bin'}:{SYSTEM_PATH}")
    version = ok([program, "--version"], env=env, cwd=tmp_path).stdout
    assert re.fullmatch(re.escape(program) + r" \d+\.\d+\.\d+( \(git [0-9a-f]+\))?\n", version)
    assert version == ok([PROGRAMS[program](), "--version"], env=system_env()).stdout
    assert (ok([binary, "--help"], env=system_env(), cwd=tmp_path).stdout ==
            ok([PROGRAMS[program](), "--help"], env=system_env()).stdout)


def test_installed_snapshot_draws_as_the_build_with_the_trees_gone(prefix, tmp_path, can_hide_trees):
    out = tmp_path / "installed"
    ok(trees_gone([prefix / "bin" / "teaparty-snapshot", *SNAPSHOT_SCENE, "--view", "side", "--out", out]),
       env=trees_gone_env(tmp_path), cwd=tmp_path)
    built = snapshot_picture(paths.snapshot_bin(), tmp_path / "built")
    assert differing_pixels(read_picture(out / "side.png"), built) == 0


def test_installed_programs_touch_neither_the_source_nor_the_build(prefix, tmp_path):
    """Every file the installed tool looks at while it draws (strace's record of the calls that
    name a file) lies outside the clone and the build, so it works with both gone."""
    log = tmp_path / "files"
    env = system_env()
    if "ASAN_OPTIONS" in env:
        env["ASAN_OPTIONS"] += ":detect_leaks=0"  # LeakSanitizer cannot run under ptrace
    ok(["strace", "-f", "-qq", "-e", "trace=%file", "-o", log, prefix / "bin" / "teaparty-snapshot",
        *SNAPSHOT_SCENE, "--out", tmp_path / "out"], env=env, cwd=tmp_path)
    named = re.findall(r'"(/[^"]*)"', log.read_text())
    assert named, "strace saw no file"
    for tree in (paths.SOURCE_DIR.resolve(), BUILD.resolve()):
        inside = [n for n in named if n.startswith(str(tree) + "/") and not n.startswith(str(prefix))]
        assert not inside, f"looked in {tree}: {inside[:5]}"


def test_installed_viewer_opens_its_windows_and_draws_its_panel(display, prefix, work, can_hide_trees):
    env = trees_gone_env(work, PATH=f"{prefix / 'bin'}:{SYSTEM_PATH}")
    argv = trees_gone([prefix / "bin" / "teaparty"])
    program = Teaparty(work, args=argv[1:], env=env, binary=argv[0])
    try:
        wait_all_windows(program, limit=60)
        panel = Panel(program, limit=60)
        panel.wait_frames(3, "the installed viewer's panel drawing", limit=60)
        assert panel.shown("Time") is not None, panel.text()
        program.expect_running()
        # The panel's text is in the system's DejaVu Sans, not the fallback.
        assert "cannot read the font" not in program.output()
    finally:
        program.stop()


# ---- the Debian package ------------------------------------------------------------------

def test_package_holds_what_the_docs_list(package, tmp_path):
    listing = ok(["dpkg-deb", "--contents", package]).stdout
    files = sorted(line.split()[-1] for line in listing.splitlines() if not line.startswith("d"))
    assert all(f.startswith("./usr/") for f in files), files
    root = tmp_path / "root"
    ok(["dpkg-deb", "-x", package, root])
    expect_documented(root / "usr")
    assert {"./usr/" + str(p.relative_to(root / "usr")) for p in (root / "usr").rglob("*") if p.is_file()} == set(files)


def test_package_name_and_dependencies(package):
    assert re.fullmatch(r"teaparty_\d+\.\d+\.\d+_[a-z0-9]+\.deb", package.name)
    depends = ok(["dpkg-deb", "-f", package, "Depends"]).stdout
    # Found from the binaries (GLUT, EGL, WebP), and the font read at run time.
    for need in ("libglut", "libegl1", "libwebp", "libc6", "fonts-dejavu-core"):
        assert need in depends, depends


def test_package_unpacked_runs_its_snapshot_tool(package, tmp_path):
    root = tmp_path / "root"
    ok(["dpkg-deb", "-x", package, root])
    unpacked = snapshot_picture(root / "usr" / "bin" / "teaparty-snapshot", tmp_path / "unpacked")
    built = snapshot_picture(paths.snapshot_bin(), tmp_path / "built")
    assert differing_pixels(unpacked, built) == 0


def test_lintian_finds_no_error_or_warning(package):
    got = run(["lintian", "--no-tag-display-limit", package], env=tool_env(HOME="/tmp"))
    said = [line for line in got.stdout.splitlines() if re.match(r"^[EW]: ", line)]
    assert not said and got.returncode == 0, got.stdout + got.stderr


def test_desktop_entry_and_metainfo_validate(prefix):
    share = prefix / "share"
    entry = ok(["desktop-file-validate", share / "applications" / "teaparty.desktop"])
    assert "error" not in entry.stdout.lower()
    (metainfo,) = (share / "metainfo").glob("*.metainfo.xml")
    ok(["appstreamcli", "validate", "--no-net", metainfo], env=tool_env(HOME="/tmp"))
    text = metainfo.read_text()
    assert "<launchable type=\"desktop-id\">teaparty.desktop</launchable>" in text
    assert re.search(r"<image>[^<]*/docs/img/panel\.png</image>", text)
    assert (paths.SOURCE_DIR / "docs" / "img" / "panel.png").is_file()


@pytest.mark.parametrize("page", ["man1/teaparty.1.gz", "man1/teaparty-snapshot.1.gz", "man5/teaparty-scene.5.gz"])
def test_man_pages_render_without_warnings(prefix, page):
    got = ok(["man", "--warnings", "-l", prefix / "share" / "man" / page],
             env=tool_env(MANWIDTH="80", LANG="C.UTF-8"))
    assert got.stderr == ""
    assert len(got.stdout.splitlines()) > 40, got.stdout


# ---- made from --help --------------------------------------------------------------------

@pytest.mark.parametrize("program", PROGRAMS)
def test_man_page_and_completion_name_the_options_of_help(program):
    help_text = ok([PROGRAMS[program](), "--help"], env=system_env()).stdout
    options = help_pages.options_in_help(help_text)
    section = 1
    page = (MADE / "man" / f"{program}.{section}").read_text()
    assert help_pages.options_of_page(page) == options
    completion = (MADE / "bash-completion" / program).read_text()
    assert help_pages.options_of_page(completion) == [o for o in options if o.startswith("--")]
    assert help_pages.options_of_page((MADE / "zsh" / f"_{program}").read_text()) == options


def test_scene_page_names_every_scene_option():
    help_text = ok([paths.snapshot_bin(), "--help"], env=system_env()).stdout
    _, blocks = help_pages.parse(help_text)
    _, scene, _ = help_pages.split_scene(blocks)
    names = [help_pages.option_names(b[1])[0][2:] for b in scene if b[0] == "entry"]
    assert "time" in names and "wireframe" in names and len(names) > 30
    page = (MADE / "man" / "teaparty-scene.5").read_text()
    assert re.findall(r"^\\fB(.+?)\\fR = ", page, re.M) == [n.replace("-", "\\-") for n in names]


COMPLETE = r'''
source "$1"; shift
COMP_WORDS=("$@"); COMP_CWORD=$(( ${#COMP_WORDS[@]} - 1 ))
"$(complete -p "$COMP_WORDS" | sed 's/.*-F \([^ ]*\).*/\1/')"
printf '%s\n' "${COMPREPLY[@]}"
'''


@pytest.fixture(scope="module")
def files_around(tmp_path_factory):
    folder = tmp_path_factory.mktemp("completing")
    for name in ("a.scene", "b.txt", "c.glb", "d.gltf", "sub/e.scene"):
        (folder / name).parent.mkdir(exist_ok=True)
        (folder / name).write_text("")
    return folder


# words typed (the last is being completed; "=" alone is how bash parts "--name=") | offered
@pytest.mark.parametrize("program, words, offered", [
    ("teaparty", ["--wire"], ["--wireframe"]),
    ("teaparty", ["--wireframe", "="], ["0", "1"]),
    ("teaparty", ["--moving-sun="], ["--moving-sun=0", "--moving-sun=1"]),
    ("teaparty", ["--moving-sun", "=", "1"], ["1"]),
    ("teaparty", ["--scene", ""], ["a.scene", "sub"]),
    ("teaparty", ["--save-dir", ""], ["sub"]),
    ("teaparty-snapshot", ["--gltf", ""], ["c.glb", "d.gltf", "sub"]),
    ("teaparty-snapshot", ["--out", ""], ["sub"]),
    ("teaparty-snapshot", ["--out=s"], ["--out=sub"]),
    ("teaparty-snapshot", ["--view", "p"], ["perspective"]),
    ("teaparty-snapshot", ["--highlight=tea"], ["--highlight=teacup", "--highlight=teapot", "--highlight=teaspoon"]),
    ("teaparty-snapshot", ["--time", ""], []),  # a number: nothing to offer
    ("teaparty-bench", ["--snap"], ["--snapshots", "--snapshot-before"]),
])
def test_completion(files_around, program, words, offered):
    got = ok(["bash", "-c", COMPLETE, "complete", MADE / "bash-completion" / program, program, *words],
             cwd=files_around)
    assert sorted(line for line in got.stdout.splitlines() if line) == sorted(offered)


def test_completion_after_a_switch_offers_options_not_a_value(files_around):
    # "--wireframe 0" is refused: what follows a switch is the next option.
    got = ok(["bash", "-c", COMPLETE, "complete", MADE / "bash-completion" / "teaparty", "teaparty",
              "--wireframe", ""], cwd=files_around)
    offered = got.stdout.split()
    assert "0" not in offered and "--scene" in offered and "--wireframe" in offered


# zsh in a pseudo-terminal: the line typed, Tab, and every match the completion offered, as
# compadd (which every completion function ends in) was handed them. Nothing more is typed
# until the completion has ended (it marks $3.done as it does): zsh cuts a completion short
# when keys are already waiting.
ZSH_COMPLETE = r'''
zmodload zsh/zpty
zpty z zsh -f -i
zpty -w z "PS1='> '; fpath=($1 \$fpath); autoload -U compinit; compinit -u -D"
zpty -w z "mark_done() { : > $3.done }"
zpty -w z "compadd() { local -a m; builtin compadd -O m \"\$@\"; print -rl -- \$m >> $3; comppostfuncs=(mark_done); builtin compadd \"\$@\" }"
zpty -w z "print ready"
zpty -r z line '*ready*'
zpty -r z line '*ready*'
zpty -n -w z "$2"$'\t'
integer waited=0
while [[ ! -e $3.done ]] && (( waited++ < 600 )); do sleep 0.1; done
zpty -w z $'\C-u'"print done"
zpty -r z line '*done*'
zpty -r z line '*done*'
zpty -d z
'''


@pytest.mark.parametrize("line, offered", [
    ("teaparty --wireframe=", ["0", "1"]),
    ("teaparty --moving-sun=", ["0", "1"]),
    ("teaparty --scene ", ["a.scene", "sub"]),
    ("teaparty-snapshot --gltf=", ["c.glb", "d.gltf", "sub"]),
    ("teaparty-snapshot --out ", ["sub"]),
    ("teaparty-snapshot --view=p", ["perspective"]),
    ("teaparty-snapshot --highlight tea", ["teacup", "teapot", "teaspoon"]),
])
def test_zsh_completion(files_around, tmp_path, line, offered):
    said = tmp_path / "offered"
    ok(["zsh", "-f", "-c", ZSH_COMPLETE, "complete", MADE / "zsh", line, said], cwd=files_around)
    assert sorted(set(said.read_text().split())) == offered
