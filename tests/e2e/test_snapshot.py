"""teaparty-snapshot as a user runs it: the sky it renders at noon and at night, wireframe
against solid, the size and views it writes, every kind of bad input (exit 2, a message naming
the problem, nothing written), and that it renders with no X server at all: none started, none
connected to, whether DISPLAY is unset or names a server that resets itself between clients."""
import os
import re
import shutil
import subprocess

import pytest

from teaparty_driving.pictures import differing_pixels, near, pixel, read_picture
from teaparty_driving.snapshot import as_nobody, entries, err_bytes, file_lines, run_snapshot, said
from teaparty_driving.waiting import eventually

DAY_SKY = (184, 178, 255)  # the day cycle's (0.72, 0.7, 1) at 14 h, 8-bit
# 8-bit rounding of the sky colour
SKY_TOLERANCE = 2


def expect_sky(picture_file, corner, want):
    got = pixel(read_picture(picture_file), *corner)
    assert near(got, want, SKY_TOLERANCE), f"{picture_file.name}: corner {corner} is {got}, expected {want}"


# ---- What it renders -----------------------------------------------------------------------

@pytest.mark.parametrize("hour, sky", [(14, DAY_SKY), (2, (0, 0, 0))])
def test_sky_in_an_empty_corner_is_the_hours_colour(work, hour, sky):
    out = work / "sky"
    run = run_snapshot("--view", "front", "--time", hour, "--size", 100, "--out", out)
    assert run.status == 0, f"--time {hour}: {said(run)}"
    assert (out / "front.png").is_file(), f"--time {hour} wrote no front.png"
    for corner in ((1, 1), (98, 1)):
        expect_sky(out / "front.png", corner, sky)


def test_wireframe_draws_a_clearly_different_picture(work):
    pictures = {}
    for name, extra in (("solid", []), ("wire", ["--wireframe"])):
        run = run_snapshot("--view", "front", "--time", 14, "--size", 200, *extra, "--out", work / name)
        assert run.status == 0, f"{name} render: {said(run)}"
        pictures[name] = read_picture(work / name / "front.png")
    differing = differing_pixels(pictures["solid"], pictures["wire"])
    assert differing > 2000, f"wireframe and solid differ in only {differing} of 40000 pixels"


def test_all_views_at_a_size(work):
    out = work / "all"
    run = run_snapshot("--size", 64, "--time", 11, "--out", out)
    assert run.status == 0, f"--view all: {said(run)}"
    views = ("front", "side", "perspective")
    for view in views:
        file = out / f"{view}.png"
        assert file.is_file(), f"--view all wrote no {view}.png"
        assert read_picture(file).size == (64, 64), f"{view}.png is not 64 x 64"
        assert str(file) in run.out.splitlines(), f"the path of {view}.png was not printed: {run.out!r}"
    assert entries(out) == sorted(f"{v}.png" for v in views), f"--view all left other files: {entries(out)}"


# ---- Bad input: exit 2, one line naming the problem, nothing written (not even the folder) ----

def expect_refused(run, expected, out, label):
    """Exit 2, exactly one line holding expected, short and free of control characters (values
    are quoted shortened and escaped, so nothing typed reaches the terminal as a control
    sequence), nothing printed and no output folder."""
    assert run.status == 2, f"[{label}] exit status {run.status}, expected 2: {run.err!r}"
    assert run.err.endswith("\n") and run.err.count("\n") == 1, f"[{label}] message is not one line: {run.err!r}"
    assert len(err_bytes(run)) < 400, f"[{label}] message of {len(err_bytes(run))} bytes"
    assert not re.search(r"[\x00-\x1f\x7f]", run.err[:-1]), f"[{label}] control characters in: {run.err!r}"
    assert expected in run.err, f"[{label}] message {run.err!r} does not name {expected!r}"
    assert not out.exists(), f"[{label}] created {out}"
    assert run.out == "", f"[{label}] printed output: {run.out!r}"


@pytest.mark.parametrize("args, expected", [
    ("--time 3x", "--time: '3x' is not a number"),
    ("--time nan", "--time: 'nan' is not a number"),
    ("--time inf", "--time: 'inf' is not a number"),
    ("--time 24.5", "--time: 24.5 is outside 0 to 24"),
    ("--time -1", "--time: -1 is outside 0 to 24"),
    ("--leaves-width 0.4", "--leaves-width: 0.4 is outside 0.5 to 5"),
    ("--teapot-size 6", "--teapot-size: 6 is outside 0.5 to 5"),
    ("--ground-height 2.6", "--ground-height: 2.6 is outside -0.5 to 2.5"),
    ("--sun-distance 4", "--sun-distance: 4 is outside 5 to 20"),
    ("--front-zoom -5.5", "--front-zoom: -5.5 is outside -5 to 5"),
    ("--view top", "--view: unknown view 'top'"),
    ("--size 10", "--size: 10 is outside"),
    ("--size 12x", "--size: '12x' is not a whole number"),
    ("--time", "--time needs a value"),
    ("--colour red", "unknown option '--colour'"),
    ("--from 24 --to 0", "--from 24 and --to 0 are the same time of day"),
    ("--step 1e-300", "in steps of 1e-300 h"),
    ("--gltf scene.obj", "--gltf: 'scene.obj' is neither a .glb nor a .gltf file"),
    ("--gltf .glb", "--gltf: '.glb' is neither a .glb nor a .gltf file"),
    ("--gltf", "--gltf needs a value"),
    ("--help=1", "--help takes no value"),
    ("--tme 14", "unknown option '--tme': did you mean --time?"),
    ("--time 14 --frames 3", "--time is for pictures: a film's frames take their times from --from to --to"),
    ("--save-scene .", "--save-scene: '.' is a folder: only a regular file is replaced"),
])
def test_bad_option_is_refused(work, args, expected):
    out = work / "bad"
    expect_refused(run_snapshot(*args.split(), "--out", out), expected, out, args)


LONG = "7" * 100000


@pytest.mark.parametrize("value, expected", [
    ("1\033[31mred", r"'1\x1b[31mred' is not a number"),
    ("two\nlines", r"'two\nlines' is not a number"),
    (LONG + "x", "'7777777777"),
    (LONG, "is outside 0 to 24"),
], ids=["escape-sequence", "newline", "long-not-a-number", "long-number"])
def test_bad_value_is_quoted_short_and_escaped(work, value, expected):
    out = work / "bad"
    expect_refused(run_snapshot("--time", value, "--out", out), expected, out, f"--time {expected}")


@pytest.mark.parametrize("folder, expected", [
    ("{work}/a-file/pictures", "Not a directory"),
    ("{work}/a-file", "Not a directory"),
    ("/proc/teaparty-snapshot-test", ""),
], ids=["under-a-file", "a-file", "in-proc"])
def test_output_folder_that_cannot_be_written(work, folder, expected):
    a_file = work / "a-file"
    a_file.touch()
    folder = folder.format(work=work)
    run = run_snapshot("--view", "front", "--out", folder)
    assert run.status == 2, f"--out {folder}: exit status {run.status}, expected 2"
    assert re.search(re.escape(f"cannot write to '{folder}'") + ".*" + re.escape(expected), run.err), \
        f"--out {folder}: message {run.err!r}"
    if folder != str(a_file):
        assert not os.path.exists(folder), f"--out {folder}: created it"
    assert a_file.is_file() and a_file.stat().st_size == 0, "the file in the way was changed"


def test_read_only_output_folder(work):
    # Root writes into any folder whatever its mode, so as root (as CI runs) the tool runs as
    # the unprivileged "nobody", with no display of ours (its authority file is root's).
    folder = work / "ro" / "read-only"
    folder.mkdir(parents=True)
    (work / "ro").chmod(0o755)
    folder.chmod(0o555)
    env = None
    user = as_nobody()
    if user:
        work.chmod(work.stat().st_mode | 0o001)
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "XAUTHORITY")}
        env["HOME"] = str(work / "ro")
    run = run_snapshot("--view", "front", "--out", folder, prefix=user, env=env)
    who = " (as nobody)" if user else ""
    assert run.status == 2, f"read-only folder{who}: {said(run)}"
    assert entries(folder) == [], f"read-only folder{who}: wrote {entries(folder)}"
    assert f"cannot write to '{folder}'" in run.err, f"read-only folder{who}: {said(run)}"


# ---- No X server used ------------------------------------------------------------------------
# The tool renders in a context of its own: with DISPLAY unset it must start nothing and write
# the picture; with DISPLAY naming a server that resets itself whenever its last client leaves
# (Xvfb without -noreset, as CI scripts often start it), many runs in a row must all succeed and
# none may connect to it. strace lists every connect and exec of the tool and anything it starts.

X_CONNECT = re.compile(r"connect\(.*(X11-unix|sin_port=htons\(60[0-9][0-9]\))")
RESETTING_RUNS = 12


@pytest.fixture(scope="module")
def resetting_display(tmp_path_factory):
    """A server of our own that resets (no -noreset), found by the number it reports."""
    numfile = tmp_path_factory.mktemp("resetting") / "display"
    with open(numfile, "w") as report:
        server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(report.fileno()), "-screen", "0", "640x480x24", "-nolisten", "tcp"],
            pass_fds=(report.fileno(),), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        number = eventually(lambda: re.search(r"[0-9]+\n", numfile.read_text()), 20,
                            "the resetting Xvfb did not report its display")
        yield ":" + number.group(0).strip()
    finally:
        server.terminate()
        server.wait(timeout=30)


@pytest.mark.parametrize("where", ["unset"] + [f"resetting-{n}" for n in range(1, RESETTING_RUNS + 1)])
def test_renders_without_an_x_server(request, work, where):
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    if where != "unset":
        env["DISPLAY"] = request.getfixturevalue("resetting_display")
    # LeakSanitizer cannot run under ptrace; the sanitizer pass checks leaks in every other run.
    env["ASAN_OPTIONS"] = (env["ASAN_OPTIONS"] + ":" if env.get("ASAN_OPTIONS") else "") + "detect_leaks=0"
    assert shutil.which("strace"), "strace is missing (scripts/install-deps.sh installs it)"
    trace = work / "trace"
    run = run_snapshot("--view", "front", "--time", 14, "--size", 100, "--out", work / "out", env=env,
                       prefix=["strace", "-f", "-qq", "-e", "trace=connect,execve", "-o", trace])
    assert run.status == 0, f"{where}: {said(run)}"
    assert run.err == "", f"{where}: messages: {run.err!r}"
    assert (work / "out" / "front.png").is_file(), f"{where}: no front.png"
    expect_sky(work / "out" / "front.png", (1, 1), DAY_SKY)
    traced = file_lines(trace)
    x_connects = [line for line in traced if X_CONNECT.search(line)]
    assert not x_connects, f"{where}: connected to an X server: {x_connects}"
    execs = [line for line in traced if "execve(" in line]
    assert len(execs) == 1, f"{where}: started other programs: {execs[1:]}"


def test_no_egl_driver_is_one_line_and_status_1(work):
    # glvnd pointed at no vendor: EGL has no driver to give a context.
    env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    env["__EGL_VENDOR_LIBRARY_FILENAMES"] = "/nonexistent/egl-vendor.json"
    out = work / "no-egl"
    run = run_snapshot("--view", "front", "--out", out, env=env)
    assert run.status == 1, f"no EGL driver: exit status {run.status}, expected 1"
    assert run.err.count("\n") == 1 and "cannot render offscreen: EGL" in run.err, \
        f"no EGL driver: message {run.err!r}"
    assert not (out / "front.png").exists(), "no EGL driver: wrote front.png"
