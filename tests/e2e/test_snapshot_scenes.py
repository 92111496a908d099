"""teaparty-snapshot's scene files and films as a user runs them: the example scenes render,
--save-scene alone writes only the scene, bad scene files and bad films are refused before
anything is written (exit 2, FILE:LINE: for files), a DISPLAY that cannot be opened changes
nothing (no display is used), and a write failing in the middle of a film, or a film stopped by
a signal, leaves no file under a final name and no temporary file behind."""
import os
import resource
import signal
import uuid

import pytest

from teaparty_driving import paths
from teaparty_driving.program import tagged_pids
from teaparty_driving.snapshot import as_nobody, entries, file_lines, run_snapshot, said, shell_status
from teaparty_driving.waiting import eventually

VIEWS = ("front", "side", "perspective")
EXAMPLES = sorted(paths.SOURCE_DIR.glob("examples/*.scene"))
# A film can take long on a busy machine.
FILM_LIMIT = 300


def expect_ok(run, what):
    assert run.status == 0, f"{what}: {said(run)}"


def expect_line(path_or_text, line, what):
    got = file_lines(path_or_text) if not isinstance(path_or_text, str) else path_or_text.splitlines()
    assert line in got, f"{what}: no line {line!r} in {got[:20]}"


# ---- The example scenes render: three pictures each, each different from the start scene ----

@pytest.fixture(scope="module")
def start_scene(tmp_path_factory):
    out = tmp_path_factory.mktemp("start")
    expect_ok(run_snapshot("--size", 64, "--out", out, limit=FILM_LIMIT), "start scene")
    return out


def test_there_are_example_scenes():
    assert EXAMPLES, f"no example scenes in {paths.SOURCE_DIR / 'examples'}"


@pytest.mark.parametrize("scene", EXAMPLES, ids=[e.stem for e in EXAMPLES])
def test_example_scene_renders(work, start_scene, scene):
    out = work / scene.stem
    expect_ok(run_snapshot("--scene", scene, "--size", 64, "--out", out, limit=FILM_LIMIT), scene.stem)
    for view in VIEWS:
        picture = out / f"{view}.png"
        assert picture.is_file(), f"{scene.stem} wrote no {view}.png"
        assert picture.read_bytes() != (start_scene / f"{view}.png").read_bytes(), \
            f"{scene.stem}: {view} is the start scene's"


# ---- --save-scene ----------------------------------------------------------------------------

TEA = ("--teapot-x", 2, "--rotate", "0,1,0,30", "--time", 15)


def test_save_scene_alone_writes_only_the_scene_and_reads_back_as_the_options(work):
    folder = work / "save"
    folder.mkdir()
    scene = folder / "tea.scene"
    run = run_snapshot(*TEA, "--save-scene", scene)
    expect_ok(run, "--save-scene alone")
    assert entries(folder) == ["tea.scene"], f"--save-scene alone left: {entries(folder)}"
    assert str(scene) in run.out.splitlines(), f"--save-scene did not print its path: {run.out!r}"
    expect_line(scene, "teapot-x = 2", "the saved scene")
    expect_ok(run_snapshot("--scene", scene, "--size", 64, "--out", work / "from-file", limit=FILM_LIMIT),
              "the saved scene's render")
    expect_ok(run_snapshot(*TEA, "--size", 64, "--out", work / "from-options", limit=FILM_LIMIT),
              "the options' render")
    for view in VIEWS:
        assert (work / "from-file" / f"{view}.png").read_bytes() == \
            (work / "from-options" / f"{view}.png").read_bytes(), \
            f"{view} from the saved scene differs from the options' render"
    # Options after --scene win over the file.
    later = folder / "later.scene"
    expect_ok(run_snapshot("--scene", scene, "--teapot-x", 2.5, "--save-scene", later), "--scene then an option")
    expect_line(later, "teapot-x = 2.5", "an option after --scene did not win")


def test_save_scene_whose_folder_cannot_be_made(work):
    # Refused as --out is (exit 2), before rendering, and the output folder the run would have
    # made is not left behind.
    (work / "a-file").touch()
    run = run_snapshot("--save-scene", work / "a-file" / "x.scene", "--out", work / "unsaved")
    assert run.status == 2, f"unwritable --save-scene: exit status {run.status}, expected 2"
    want = f"teaparty-snapshot: --save-scene: cannot write to '{work / 'a-file'}': Not a directory"
    assert any(line.startswith(want) for line in run.err.splitlines()), f"unwritable --save-scene said: {run.err!r}"
    assert not (work / "unsaved").exists(), f"unwritable --save-scene: left {work / 'unsaved'}"


def test_save_scene_makes_missing_folders(work):
    scene = work / "new" / "deep" / "s.scene"
    expect_ok(run_snapshot("--time", 9, "--save-scene", scene), "--save-scene into new folders")
    expect_line(scene, "time = 9", "--save-scene into new folders")


@pytest.mark.parametrize("name", ["-", "/dev/stdout"])
def test_save_scene_to_standard_output(work, name):
    # A stream, and no file.
    run = run_snapshot("--time", 9, "--save-scene", name, cwd=work)
    expect_ok(run, f"--save-scene {name}")
    expect_line(run.out, "time = 9", f"--save-scene {name} printed no scene")
    assert not (work / "-").exists(), f"--save-scene {name} wrote a file named -"


def test_scene_file_with_a_byte_order_mark(work):
    # As some editors save: it reads as any other.
    (work / "bom.scene").write_bytes(b"\xef\xbb\xbftime = 5\nteapot-x = 1\n")
    expect_ok(run_snapshot("--scene", work / "bom.scene", "--save-scene", work / "bom-read.scene"), "BOM")
    expect_line(work / "bom-read.scene", "time = 5", "BOM: the first line was not read")


@pytest.mark.parametrize("args", ["--frames 1", "--from 5 --to 6 --step 2"])
def test_film_of_one_frame_is_written_and_called_a_still(work, args):
    run = run_snapshot(*args.split(), "--view", "front", "--size", 16, "--out", work / "one-frame",
                       limit=FILM_LIMIT)
    assert run.status == 0, f"[{args}] {said(run)}"
    assert "one frame" in run.err, f"[{args}] did not say the film has one frame: {run.err!r}"
    assert (work / "one-frame" / "front.webp").is_file(), f"[{args}] wrote no film"


# ---- Bad scene files and bad films: exit 2, one line naming the problem, nothing written ----

@pytest.fixture(scope="module")
def scenes(tmp_path_factory):
    """A folder of bad scene files."""
    folder = tmp_path_factory.mktemp("scenes")
    (folder / "unknown.scene").write_text("time = 5\nteapot-q = 1\n")
    (folder / "not-a-number.scene").write_text("# tea\n\ntime = soon\n")
    (folder / "out-of-range.scene").write_text("teapot-size = 6\n")
    (folder / "no-equals.scene").write_text("time 5\n")
    (folder / "nul.scene").write_bytes(b"ti\0me = 5\n")
    (folder / "a-folder.scene").mkdir()
    # Over the size limit, with nothing but comments; a line over the length limit; a bad first
    # line followed by more than the size limit (reading stops at the bad line).
    huge = ("#" * 100 + "\n") * 11000
    (folder / "huge.scene").write_text(huge)
    (folder / "long-line.scene").write_text("# " + "x" * 5000 + "\n")
    (folder / "bad-then-huge.scene").write_text("bogus\n" + huge)
    return folder


def bounded_memory():
    """Endless files (/dev/zero, /dev/urandom) must end in a refusal, not in memory or time:
    (env, preexec_fn) that bound the tool to 4 GB. Under AddressSanitizer, which reserves
    terabytes of address space for itself, the bound is its own resident-memory limit instead."""
    if os.environ.get("ASAN_OPTIONS"):
        return dict(os.environ, ASAN_OPTIONS=os.environ["ASAN_OPTIONS"] + ":hard_rss_limit_mb=4000"), None
    size = 4000000 * 1024

    def limit():
        resource.setrlimit(resource.RLIMIT_AS, (size, size))
    return None, limit


@pytest.mark.parametrize("args, expected", [
    ("--scene S/unknown.scene", "S/unknown.scene:2: unknown name 'teapot-q'"),
    ("--scene S/not-a-number.scene", "S/not-a-number.scene:3: time: 'soon' is not a number"),
    ("--scene S/out-of-range.scene", "S/out-of-range.scene:1: teapot-size: 6 is outside 0.5 to 5"),
    ("--scene S/no-equals.scene", "S/no-equals.scene:1: 'time 5' is not a 'name = value' line"),
    ("--scene S/missing.scene", "S/missing.scene: cannot read it: No such file or directory"),
    ("--scene S/a-folder.scene", "S/a-folder.scene: cannot read it: it is a folder"),
    ("--scene S/nul.scene", r"S/nul.scene:1: unknown name 'ti\x00me'"),
    ("--scene S/huge.scene", "S/huge.scene: larger than 1 MB"),
    ("--scene S/long-line.scene", "S/long-line.scene:1: longer than 4096 characters"),
    ("--scene S/bad-then-huge.scene", "S/bad-then-huge.scene:1: 'bogus' is not a 'name = value' line"),
    ("--scene /dev/zero", "/dev/zero:1: longer than 4096 characters"),
    ("--scene /dev/urandom", "/dev/urandom:"),
    ("--scene /proc/self/mem", "/proc/self/mem: cannot read it: Input/output error"),
    ("--frames 10001", "--frames: 10001 is outside 1 to 10000"),
    ("--step 0.001", "more than 10000 frames"),
    ("--step 0", "--step: 0 is not more than 0 hours"),
    ("--step -2", "--step: -2 is not more than 0 hours"),
    ("--from 25", "--from: 25 is outside 0 to 24"),
    ("--to -1", "--to: -1 is outside 0 to 24"),
    ("--time 0x10", "--time: '0x10' is not a number"),
    ("--size 0x100", "--size: '0x100' is not a whole number"),
    ("-t 5", "unknown option '-t'"),
])
def test_bad_scene_or_film_is_refused(work, scenes, args, expected):
    args, expected = args.replace("S/", f"{scenes}/"), expected.replace("S/", f"{scenes}/")
    out, saved = work / "bad", work / "bad.scene"
    env, limit = bounded_memory()
    run = run_snapshot(*args.split(), "--out", out, "--save-scene", saved, env=env, preexec_fn=limit, limit=60)
    assert run.status == 2, f"[{args}] exit status {run.status}, expected 2: {run.err[:500]!r}"
    assert run.err.endswith("\n") and run.err.count("\n") == 1, f"[{args}] message is not one line: {run.err[:500]!r}"
    assert expected in run.err, f"[{args}] message {run.err!r} does not name {expected!r}"
    assert not out.exists(), f"[{args}] created {out}"
    assert not saved.exists(), f"[{args}] wrote the scene file"


def test_scene_file_that_cannot_be_read(work):
    # Root reads any file, so it is then run as nobody.
    scene = work / "unreadable.scene"
    scene.write_text("time = 5\n")
    scene.chmod(0)
    work.chmod(0o711)
    run = run_snapshot("--scene", scene, "--save-scene", "/nonexistent/x.scene", prefix=as_nobody(), limit=60)
    assert run.status == 2 and f"{scene}: cannot read it: Permission denied" in run.err, \
        f"unreadable scene file: {said(run)}"


def test_unreachable_display_changes_nothing(work):
    # The tool uses no display, says nothing about it and starts nothing.
    tag = f"teaparty-snapshot-test-{uuid.uuid4().hex}"
    out = work / "fallback"
    run = run_snapshot("--view", "front", "--time", 14, "--size", 64, "--out", out,
                       env=dict(os.environ, DISPLAY=":4987", TEAPARTY_TEST_TAG=tag))
    assert run.status == 0, f"unreachable DISPLAY: {said(run)}"
    assert run.err == "", f"unreachable DISPLAY: stderr was: {run.err!r}"
    assert (out / "front.png").is_file(), "unreachable DISPLAY: no front.png"
    left = tagged_pids(tag)
    assert not left, f"unreachable DISPLAY: processes left running: {left}"


# ---- A film that fails, or is stopped, in its middle -------------------------------------------

def test_film_that_fails_to_write_in_its_middle(work):
    # Night frames compress far better than day frames, so a file-size limit between the two
    # lets the first frames of a film from night into day be written and the first day frame
    # fail; the process ignores SIGXFSZ, as a full disk would not send one.
    size = {}
    for name, hour in (("night", 2), ("day", 14)):
        expect_ok(run_snapshot("--tile", "--size", 160, "--time", hour, "--out", work / name, limit=FILM_LIMIT),
                  f"{name} still")
        size[name] = (work / name / "tiled.png").stat().st_size
    limit_kb = (size["night"] + size["day"]) // 2 // 1024
    assert size["night"] < limit_kb * 1024 and size["day"] > (limit_kb + 1) * 1024, \
        f"night ({size['night']} bytes) and day ({size['day']} bytes) stills are too close in size " \
        "for the write-failure test"

    def file_size_limit():
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        resource.setrlimit(resource.RLIMIT_FSIZE, (limit_kb * 1024, limit_kb * 1024))
    film, frames = work / "film", work / "frames"
    film.mkdir()
    frames.mkdir()
    run = run_snapshot("--tile", "--size", 160, "--from", 2, "--to", 14, "--frames", 7, "--frames-dir", frames,
                       "--out", film, preexec_fn=file_size_limit, limit=FILM_LIMIT)
    assert run.status == 1, f"film over the size limit: {said(run)}"
    assert f"could not write '{frames}/tiled-000" in run.err, f"film over the size limit said: {run.err!r}"
    assert entries(film) == [] and entries(frames) == [], \
        f"a failed film left files: {entries(film)} {entries(frames)}"


def start_long_film(start_program, frames, film, *more):
    return start_program([paths.snapshot_bin(), "--size", 64, "--from", 0, "--to", 24, "--frames", 3000,
                          "--frames-dir", frames, "--out", film, *more], name="teaparty-snapshot")


@pytest.mark.parametrize("scene", ["", "made", "replaced"])
def test_film_stopped_by_a_signal(work, start_program, scene):
    """SIGTERM, as a service manager or a closing terminal sends it, once the first frame has
    been written under its temporary name: nothing under a final name, no temporary file left,
    the folders the run made removed, and the program ends by the signal. A --save-scene file,
    written before the frames, is taken back as well ("made": in a folder the run made, which
    goes too; "replaced": over a file of the user's, which is back as it was), for the message
    says nothing was written."""
    stopped = work / "stopped"
    more = []
    if scene == "made":
        more = ["--save-scene", stopped / "scene" / "s.scene"]
    elif scene == "replaced":
        (work / "mine").mkdir()
        (work / "mine" / "s.scene").write_text("time = 3\n")
        more = ["--save-scene", work / "mine" / "s.scene"]
    tool = start_long_film(start_program, stopped / "frames", stopped / "film", *more)
    eventually(lambda: entries(stopped / "frames"), 60, "the film wrote no frame", program=tool)
    tool.signal(signal.SIGTERM)
    status = shell_status(tool.wait_exit(60))
    assert status == 143, f"stopped film: exit status {status}, expected 143 (SIGTERM){tool.output_tail()}"
    assert "interrupted at frame" in tool.output() and "nothing written" in tool.output(), \
        f"stopped film said: {tool.output()!r}"
    left = sorted(str(p) for p in stopped.rglob("*")) if stopped.exists() else []
    assert not stopped.exists(), f"a stopped film left: {stopped} {left[:10]}"
    if scene == "replaced":
        assert entries(work / "mine") == ["s.scene"], f"beside the user's scene: {entries(work / 'mine')}"
        assert (work / "mine" / "s.scene").read_text() == "time = 3\n", "the user's scene file was not put back"


def test_film_killed_outright_leaves_no_final_name(work, start_program):
    # SIGKILL: nothing can clean up, yet only hidden temporary files are left.
    film, frames = work / "killed", work / "killed-frames"
    film.mkdir()
    frames.mkdir()
    tool = start_long_film(start_program, frames, film)
    eventually(lambda: len(entries(frames)) >= 3, 60, "the film wrote fewer than three frames", program=tool)
    tool.signal(signal.SIGKILL)
    tool.wait_exit(60)
    assert entries(frames), "killed film: no frame was written before the kill"
    final = [name for name in entries(film) + entries(frames) if not name.startswith(".")]
    assert not final, f"a killed film left files under final names: {final[:10]}"
