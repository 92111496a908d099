"""What teaparty-snapshot does to what stands at its output names: a regular file is replaced
and keeps its permissions; anything else (a folder, a FIFO, a device node, a symbolic link) is
refused before rendering, and every file that stood there stays as it was; a name as long as
the file system allows is written; the folders a run made are removed when it is refused or
stopped, a signal after its last frame included."""
import hashlib
import os
import re
import signal
import stat
import subprocess

import pytest

from teaparty_driving import paths
from teaparty_driving.snapshot import blocked_signals, entries, process_state, run_snapshot, said, shell_status
from teaparty_driving.waiting import eventually


def describe(path):
    """What stands at path, to compare before and after: a link's target, a file's mode and
    contents, a folder's mode and what it holds, another thing's type and mode (a FIFO is never
    opened)."""
    try:
        info = os.lstat(path)
    except FileNotFoundError:
        return "nothing"
    mode = f"{stat.S_IMODE(info.st_mode):o}"
    if stat.S_ISLNK(info.st_mode):
        return f"link to {os.readlink(path)}"
    if stat.S_ISREG(info.st_mode):
        return f"file {mode} {hashlib.md5(path.read_bytes()).hexdigest()}"
    if stat.S_ISDIR(info.st_mode):
        return f"folder {mode} {[(name, describe(path / name)) for name in entries(path)]}"
    if stat.S_ISFIFO(info.st_mode):
        return f"fifo {mode}"
    return f"device {mode} {os.major(info.st_rdev)},{os.minor(info.st_rdev)}"


def plant(kind, path, target):
    """Puts a thing of the kind at path."""
    if kind == "fifo":
        os.mkfifo(path)
    elif kind == "device":
        os.mknod(path, 0o666 | stat.S_IFCHR, os.makedev(1, 3))  # the null device's numbers
    elif kind == "link-to-stdout":
        os.symlink("/proc/self/fd/1", path)
    elif kind == "link-to-file":
        os.symlink(target, path)
    elif kind == "folder":
        path.mkdir()
        (path / "inner").write_text("inner\n")


# ---- Anything but a regular file at a final name is refused (exit 2) before rendering: the
# thing, the target of a link and the files beside it stay as they were, nothing is written.

@pytest.mark.parametrize("kind, name, args, reason, option", [
    ("folder", "side.png", "--size 16 --out D", "is a folder", "--out"),
    ("fifo", "side.png", "--size 16 --out D", "not a regular file", "--out"),
    ("device", "side.png", "--size 16 --out D", "not a regular file", "--out"),
    ("link-to-stdout", "side.png", "--size 16 --out D", "a symbolic link", "--out"),
    ("link-to-file", "side.png", "--size 16 --out D", "a symbolic link", "--out"),
    ("folder", "front.webp", "--view front --size 16 --frames 2 --out D", "is a folder", "--out"),
    ("folder", "front-0002.png", "--view front --size 16 --frames 2 --frames-dir D --out D/film", "is a folder",
     "--frames-dir"),
    ("fifo", "s.scene", "--save-scene D/s.scene", "not a regular file", "--save-scene"),
    ("device", "s.scene", "--save-scene D/s.scene", "not a regular file", "--save-scene"),
    ("link-to-stdout", "s.scene", "--save-scene D/s.scene", "a symbolic link", "--save-scene"),
    ("folder", "s.glb", "--gltf D/s.glb", "is a folder", "--gltf"),
    ("fifo", "s.gltf", "--size 16 --out D --gltf D/s.gltf", "not a regular file", "--gltf"),
    ("link-to-file", "s.glb", "--size 16 --out D --gltf D/s.glb", "a symbolic link", "--gltf"),
])
def test_anything_but_a_regular_file_is_refused(work, kind, name, args, reason, option):
    if kind == "device" and os.geteuid() != 0:
        pytest.skip("only root makes device nodes")
    target = work / "target"
    target.write_text("the target's own text\n")
    folder = work / "d"
    folder.mkdir()
    (folder / "front.png").write_text("OLD\n")
    plant(kind, folder / name, target)
    before = [describe(folder), describe(target)]
    run = run_snapshot(*args.replace("D", str(folder)).split())
    label = f"[{kind} at {name}]"
    assert run.status == 2, f"{label} exit status {run.status}, expected 2: {run.err!r}"
    assert re.search(re.escape(f"{option}: '{folder / name}'") + ".*" + re.escape(reason), run.err), \
        f"{label} said: {run.err!r}"
    after = [describe(folder), describe(target)]
    assert before == after, f"{label} changed the folder: before: {before}; after: {after}"
    assert run.out == "", f"{label} printed: {run.out!r}"


# ---- Two outputs of one run under one name: one would be lost. Refused (exit 2) before anything
# is made, drawn or written, whether the names are the same text or only reach the same file (a
# folder through a link, a "..", the current folder spelt out), and whether the other is a
# name given or one of the pictures, films or frames the run writes; so is an output option
# given twice, of which only the last would be written. Run in the folder W, which holds "d", a
# link "l" to it, and the old files "a.glb" and "d/front.png".

@pytest.mark.parametrize("args, named", [
    ("--gltf a.glb --save-scene a.glb", ["--gltf", "--save-scene"]),
    ("--gltf W/a.glb --save-scene ./a.glb", ["--gltf", "--save-scene"]),
    ("--save-scene front.png --out .", ["--save-scene", "--out"]),
    ("--save-scene l/front.png --view front --out d", ["--save-scene", "--out"]),
    ("--save-scene l/../d/side.png --out d/./", ["--save-scene", "--out"]),
    ("--gltf d/tiled.webp.glb --save-scene d/tiled.webp.glb --tile --out d", ["--gltf", "--save-scene"]),
    ("--save-scene d/tiled.webp --tile --frames 2 --out l", ["--save-scene", "--out"]),
    ("--save-scene f/front-0002.png --view front --frames 2 --out m --frames-dir f", ["--save-scene", "--frames-dir"]),
    ("--view front --frames 2 --out d --frames-dir d --save-scene d/front.webp", ["--save-scene", "--out"]),
    ("--gltf a.glb --gltf b.glb", ["--gltf"]),
    ("--save-scene a.scene --save-scene b.scene", ["--save-scene"]),
    ("--out x --size 16 --out y", ["--out"]),
    ("--frames 2 --frames-dir f --frames-dir g", ["--frames-dir"]),
])
def test_two_outputs_under_one_name_are_refused(work, args, named):
    (work / "d").mkdir()
    (work / "l").symlink_to("d")
    (work / "a.glb").write_text("OLD\n")
    (work / "d" / "front.png").write_text("OLD\n")
    before = describe(work)
    run = run_snapshot(*args.replace("W", str(work)).split(), cwd=work)
    assert run.status == 2, f"{args}: {said(run)}"
    said_options = re.findall(r"--[a-z-]+", run.err.split("(see --help)")[0])
    assert all(option in said_options for option in named), f"{args}: the message names not {named}: {run.err!r}"
    assert describe(work) == before, f"{args}: the folder changed: before {before}; after {describe(work)}"
    assert run.out == "", f"{args}: printed {run.out!r}"


def test_outputs_beside_each_other_under_names_of_their_own_are_written(work):
    run = run_snapshot("--view", "front", "--size", 16, "--out", ".", "--save-scene", "front.scene",
                       "--gltf", "front.glb", cwd=work)
    assert run.status == 0, said(run)
    assert entries(work) == ["front.glb", "front.png", "front.scene"], f"written: {entries(work)}"


def test_a_regular_file_is_replaced_and_keeps_its_mode(work):
    folder = work / "kept"
    folder.mkdir()
    modes = {"front.png": 0o600, "s.scene": 0o640}
    for name, mode in modes.items():
        (folder / name).write_text("OLD\n")
        (folder / name).chmod(mode)
    run = run_snapshot("--view", "front", "--size", 16, "--out", folder, "--save-scene", folder / "s.scene")
    assert run.status == 0, f"over files of modes 600 and 640: {said(run)}"
    for name, mode in modes.items():
        now = stat.S_IMODE((folder / name).stat().st_mode)
        assert now == mode, f"{name}: mode {now:o}, was {mode:o}"
        assert (folder / name).read_bytes() != b"OLD\n", f"{name} was not replaced"


def test_a_name_as_long_as_the_file_system_allows(work):
    # 255 bytes: the temporary name beside it must be short.
    scene = work / ("n" * 249 + ".scene")
    run = run_snapshot("--save-scene", scene)
    assert run.status == 0, f"a 255-byte name: {said(run)}"
    assert scene.is_file(), "a 255-byte name was not written"


@pytest.mark.parametrize("args, gone", [
    ("--frames 2 --out W/made/a/b --frames-dir W/a-file", "made"),
    ("--frames 2 --out W/made/a/b --frames-dir W/a-file/x", "made"),
    ("--view front --frames 2 --out W/made/a --frames-dir W/stood", "made"),
    ("--view front --frames 2 --out W/stood/made --frames-dir W/stood", "stood/made"),
])
def test_refused_after_making_folders_removes_only_its_own(work, args, gone):
    (work / "a-file").touch()
    (work / "stood" / "front-0001.png").mkdir(parents=True)
    run = run_snapshot(*args.replace("W", str(work)).split())
    assert run.status == 2, f"[{args}] exit status {run.status}, expected 2: {run.err!r}"
    assert not (work / gone).exists(), f"[{args}] left {work / gone}"
    assert (work / "stood" / "front-0001.png").is_dir(), f"[{args}] removed a folder that stood before"


# ---- A signal after the last frame, while the outputs are put into place: the run ends by the
# signal, with nothing written and the folders it made removed. A small preloaded library holds
# the tool (SIGSTOP) at its first rename into the output folders, when every frame and the film
# are written under temporary names; the signal is sent while it is held.

HOLD_C = r"""
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
int rename(const char* from, const char* to) {
  static int held;
  const char* prefix = getenv("HOLD_AT_RENAME_INTO");
  if (!held && prefix && strncmp(to, prefix, strlen(prefix)) == 0) {
    held = 1;
    raise(SIGSTOP);
  }
  int (*real)(const char*, const char*) = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "rename");
  return real(from, to);
}
"""
STOP_SIGNALS = {"SIGHUP": signal.SIGHUP, "SIGINT": signal.SIGINT, "SIGTERM": signal.SIGTERM}


@pytest.fixture
def hold_library(work):
    """The preloaded library that holds the tool at its first rename into HOLD_AT_RENAME_INTO."""
    (work / "hold.c").write_text(HOLD_C)
    built = subprocess.run(["cc", "-shared", "-fPIC", "-o", work / "hold.so", work / "hold.c", "-ldl"],
                           capture_output=True, text=True, timeout=120)
    assert built.returncode == 0, f"could not build the library that holds the tool at a rename: {built.stderr}"
    return work / "hold.so"


def test_a_signal_after_the_last_frame(work, hold_library, start_program):
    out = work / "late"
    env = dict(os.environ, HOLD_AT_RENAME_INTO=f"{out}/", LD_PRELOAD=str(hold_library))
    tool = start_program([paths.snapshot_bin(), "--tile", "--size", 64,
                          "--from", 0, "--to", 1, "--frames", 3, "--frames-dir", out / "frames",
                          "--out", out / "film"], name="teaparty-snapshot", env=env)
    eventually(lambda: process_state(tool.pid) == "T", 120, "the tool was never held at a rename", program=tool)
    frames = entries(out / "frames")
    assert len(frames) >= 3, f"held before every frame was written: {frames}"
    # The kernel gives a process's signal to any of its threads that does not block it: were
    # one of the driver's or the encoder's threads open to it, the main thread could finish
    # putting the files into place before that thread noted the stop (a race, seen in CI).
    # Held here, the main thread blocks the stop signals too, so every thread must.
    masks = blocked_signals(tool.pid)
    assert masks, "no thread of the held tool could be read"
    for thread, mask in masks.items():
        open_to = [name for name, sig in STOP_SIGNALS.items() if not mask & (1 << (sig - 1))]
        assert not open_to, f"thread {thread} lets {', '.join(open_to)} through (SigBlk {mask:016x})"
    os.kill(tool.pid, signal.SIGTERM)
    os.kill(tool.pid, signal.SIGCONT)
    status = shell_status(tool.wait_exit(60))
    assert status == 143, f"a signal after the last frame: exit status {status}, expected 143{tool.output_tail()}"
    left = sorted(str(p) for p in out.rglob("*")) if out.exists() else []
    assert not out.exists(), f"a signal after the last frame left: {out} {left[:10]}"


# ---- Every rename of a multi-file write fails in turn (tests/helpers/rename_faults.cpp preloaded): each
# time the run says why (status 1), every file that stood at the final names is back as it was,
# its mode included, and nothing new is left, not even hidden.

def test_every_failed_rename_leaves_every_file_as_it_was(work, rename_faults):
    folder = work / "d"
    args = ["--view", "all", "--size", 16, "--out", folder, "--gltf", folder / "s.glb"]

    def stand():
        if folder.exists():
            subprocess.run(["rm", "-rf", folder], check=True)
        folder.mkdir()
        for name, mode in (("front.png", 0o600), ("perspective.png", 0o644), ("other.txt", 0o644)):
            (folder / name).write_text(f"OLD {name}\n")
            (folder / name).chmod(mode)
        return describe(folder)

    stand()
    rename_faults.say("")
    run = run_snapshot(*args, env=rename_faults.env())
    assert run.status == 0, f"with every rename made: {said(run)}"
    count = len(rename_faults.renames())
    assert count >= 4, f"a rename an output expected: {rename_faults.renames()}"
    for k in range(1, count + 1):
        before = stand()
        rename_faults.say(f"fail {k}")
        run = run_snapshot(*args, env=rename_faults.env())
        label = f"[rename {k} of {count} failed]"
        assert run.status == 1, f"{label} {said(run)}"
        assert "Input/output error" in run.err, f"{label} said: {run.err!r}"
        assert describe(folder) == before, f"{label} before: {before}; after: {describe(folder)}"
        assert run.out == "", f"{label} printed: {run.out!r}"


# ---- Out of memory: a message and status 1, every file and folder of the run's own taken back.

def limited_memory(kilobytes):
    """A preexec_fn that limits the run's address space, as `ulimit -v` does."""
    import resource

    def limit():
        resource.setrlimit(resource.RLIMIT_AS, (kilobytes * 1024, kilobytes * 1024))
    return limit


@pytest.mark.skipif(bool(os.environ.get("ASAN_OPTIONS")),
                    reason="AddressSanitizer reserves more address space than any such limit allows")
def test_out_of_memory_is_a_message_and_takes_back_what_the_run_made(work):
    (work / "mine.txt").write_text("the user's\n")
    args = ["--size", 4096, "--out", work / "made" / "o", "--gltf", work / "made" / "g.glb"]
    # The limit is one the tool's own buffers for a 4096-pixel picture do not fit in, while Mesa
    # has the room for its context and framebuffer. With llvmpipe's rasterizer threads (one per
    # core, each reserving a stack) Mesa's own need depends on the machine, and a limit near it
    # lands on one of Mesa's allocations, some of them without a way back (a crash inside the
    # driver at eglMakeCurrent; which one moved with every library the tool stopped linking).
    # Without those threads Mesa refuses the framebuffer cleanly up to about 650 MB, the tool's
    # buffers then fail from 700 MB to 1.2 GB, and 1.4 GB is enough for the whole run.
    env = dict(os.environ, LP_NUM_THREADS="0")
    run = run_snapshot(*args, limit=300, env=env, preexec_fn=limited_memory(900000))
    assert run.status == 1, f"under a 900 MB limit: {said(run)}"
    assert "out of memory" in run.err and "terminate" not in run.err, f"under a 900 MB limit said: {run.err!r}"
    assert entries(work) == ["mine.txt"], f"under a 900 MB limit left: {entries(work)}"


# ---- A kill (SIGKILL: nothing can clean up) at each rename, on a file system without renameat2's
# flags or hard links (tests/helpers/rename_faults.cpp preloaded): every output name holds a whole file,
# the old or the new, never nothing; the next run takes away the hidden temporaries the killed
# one left, once they have lain a while, and nothing of the user's.

def test_a_kill_at_any_rename_leaves_whole_files_and_the_next_run_clears_its_leftovers(work, rename_faults):
    folder = work / "d"
    folder.mkdir()
    args = ["--view", "front", "--size", 16, "--out", folder, "--gltf", folder / "s.glb",
            "--save-scene", folder / "s.scene"]
    run = run_snapshot(*args)
    assert run.status == 0, said(run)
    old = {name: (folder / name).read_bytes() for name in ("front.png", "s.glb", "s.scene")}
    (folder / ".teaparty-1-1").write_text("the user's, named like a temporary\n")
    rename_faults.say("no-renameat2 no-link")
    run = run_snapshot(*args, "--time", 20, env=rename_faults.env())
    assert run.status == 0, said(run)
    new = {name: (folder / name).read_bytes() for name in old}
    assert new != old, "the scene at another time wrote the same files"
    count = len(rename_faults.renames())
    assert count >= 3, f"a rename an output expected: {rename_faults.renames()}"
    hour_ago = os.path.getmtime(folder) - 3600
    for k in range(1, count + 1):
        for name, data in old.items():
            (folder / name).write_bytes(data)
        rename_faults.say(f"no-renameat2 no-link signal {k} {int(signal.SIGKILL)}")
        run = run_snapshot(*args, "--time", 20, env=rename_faults.env())
        label = f"[killed at rename {k} of {count}]"
        assert run.status == 128 + signal.SIGKILL, f"{label} {said(run)}"
        for name in old:
            held = (folder / name).read_bytes() if (folder / name).exists() else None
            assert held in (old[name], new[name]), f"{label} {name} holds {'nothing' if held is None else held[:40]}"
        for name in entries(folder):
            os.utime(folder / name, (hour_ago, hour_ago))
        rename_faults.say("")
        run = run_snapshot("--save-scene", folder / "s.scene", env=rename_faults.env())
        assert run.status == 0, f"{label} the next run: {said(run)}"
        hidden = [n for n in entries(folder) if n.startswith(".")]
        assert hidden == [".teaparty-1-1"], f"{label} after the next run, hidden: {hidden}"
