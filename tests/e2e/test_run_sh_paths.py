"""./run.sh with a newline in the paths it makes its own files under, and how each run ends.

A path may hold any byte but NUL. The clone's folder (where the screenshot goes by default),
TEAPARTY_SCREENSHOT and TMPDIR each name a folder under "victim<newline>..." here, beside a
folder "victim" of the user's that holds a file: had the watchdog's list been cut at the
newline, the clean-up would remove "victim". Each run is stopped in each of the ways a run
ends (Ctrl-C to its group, SIGTERM, a hang-up, the viewer's own end, and SIGKILL, where the
watchdog alone cleans up): "victim" stays whole, and the run's own folders are gone all the
same.
"""
import os
import re
import shutil
import signal

import pytest

from teaparty_driving import paths, user_input
from teaparty_driving.run_sh import RunSh, viewer_wrapper
from teaparty_driving.waiting import eventually
from teaparty_driving.windows import wait_window

VICTIM_FILE = "keep-me.txt"
VICTIM_TEXT = "the user's own file\n"
# What run.sh needs of a clone when TEAPARTY_BIN names the viewer: nothing is built.
CLONE_FILES = ("run.sh", "scripts/watchdog.sh", "scripts/xvfb.sh", "web/web.sh", "web/ended.js")

# where the newline is
PLACES = ["clone", "screenshot", "tmpdir"]
# how it is stopped | sent to | run.sh's status
STOPS = [("INT", "group", 130), ("TERM", "script", 143), ("HUP", "group", 129), ("end", "viewer", 0),
         ("KILL", "script", None)]


@pytest.fixture(scope="module")
def viewer(tmp_path_factory):
    return viewer_wrapper(tmp_path_factory.mktemp("viewer"))


def layout(work, place, wrapper):
    """(run.sh to start, its environment, the screenshot's path, the run's TMPDIR) with the
    newline in place."""
    odd = work / "victim\nx"
    script = paths.SOURCE_DIR / "run.sh"
    tmp = work / "tmp"
    shot = work / "shots" / "screen.png"
    if place == "clone":
        clone = odd / "tp"
        for name in CLONE_FILES:
            (clone / name).parent.mkdir(parents=True, exist_ok=True)
            shutil.copy2(paths.SOURCE_DIR / name, clone / name)
        script = clone / "run.sh"
        shot = clone / "out" / "screen.png"
    elif place == "screenshot":
        shot = odd / "screen.png"
    else:
        tmp = odd
    tmp.mkdir(parents=True, exist_ok=True)
    env = {"TMPDIR": str(tmp), "TEAPARTY_BIN": str(wrapper)}
    if place != "clone":
        env["TEAPARTY_SCREENSHOT"] = str(shot)
    return script, env, shot, tmp


def stop(run, how, target):
    if target == "viewer":
        user_input.keys("Escape", window=wait_window("Front", run))
    elif target == "group":
        os.killpg(run.pid, getattr(signal, f"SIG{how}"))
    else:
        os.kill(run.pid, getattr(signal, f"SIG{how}"))


@pytest.mark.parametrize("how, target, status", STOPS, ids=[f"{s[0]}-{s[1]}" for s in STOPS])
@pytest.mark.parametrize("place", PLACES)
def test_a_newline_in_a_path_removes_nothing_of_the_users(viewer, work, monkeypatch, place, how, target, status):
    wrapper, _ = viewer
    victim = work / "victim"
    victim.mkdir()
    (victim / VICTIM_FILE).write_text(VICTIM_TEXT)
    script, env, shot, tmp = layout(work, place, wrapper)
    for name in ("LD_PRELOAD", "DISPLAY", "XAUTHORITY"):
        monkeypatch.delenv(name, raising=False)
    with RunSh(work, ("--no-web",), env=env, script=script) as run:
        display = run.display()
        auth = eventually(run.xauthority, 60, "the viewer was given no display cookie (XAUTHORITY)", program=run)
        monkeypatch.setenv("DISPLAY", display)
        monkeypatch.setenv("XAUTHORITY", auth)
        # A screenshot taken: every file and folder of the run is made and on the watchdog's list.
        eventually(lambda: shot.exists(), 60, f"no screenshot at {shot!r}", program=run)
        wait_window("Front", run)
        stop(run, how, target)
        what = f"{how} to the {target} with a newline in the {place}'s path"
        got = run.wait_exit(30)
        if status is not None:
            assert got == status, f"run.sh ended with status {got} after {what}, expected {status}" + run.output_tail()
        run.expect_gone(what)
        assert victim.is_dir(), f"the user's folder {victim} was removed after {what}" + run.output_tail()
        assert (victim / VICTIM_FILE).read_text() == VICTIM_TEXT, f"the user's file in {victim} was changed after {what}"
        left = sorted(p.name for p in tmp.iterdir())
        assert not left, f"left in run.sh's TMPDIR {str(tmp)!r} after {what}: {left}"
        temporary = [p.name for p in shot.parent.iterdir() if p.name.startswith(f".{shot.name}")]
        assert not temporary, f"the screenshots' temporary folder is left after {what}: {temporary}"
        assert shot.exists(), f"the screenshot {shot!r} is gone after {what}"
        if how != "KILL":
            assert not re.search(r"could not", run.output()), f"run.sh complained: {run.output_tail()}"


@pytest.mark.parametrize("odd", ["tmp\nx", "tmp:x"], ids=["newline", "colon"])
def test_the_browser_page_is_refused_a_tmpdir_its_relay_cannot_name(viewer, work, odd):
    """websockify reads the x11vnc socket's path (in the run's private folder, under TMPDIR)
    from a file a line at a time, split at colons: with such a TMPDIR the page could never
    connect. run.sh says so before anything starts, and --no-web is not refused."""
    wrapper, _ = viewer
    tmp = work / odd
    tmp.mkdir()
    env = {"TMPDIR": str(tmp), "TEAPARTY_BIN": str(wrapper), "TEAPARTY_SCREENSHOT": str(work / "screen.png")}
    with RunSh(work, (), env=env) as run:
        status = run.wait_exit(60)
        said = run.output()
        assert status == 2 and "run.sh: the browser page cannot be served" in said and "--no-web" in said, \
            f"run.sh with TMPDIR={str(tmp)!r}: status {status}, said {said!r}"
        run.expect_gone(f"TMPDIR={str(tmp)!r} refused")
        assert not list(tmp.iterdir()), f"left in TMPDIR {str(tmp)!r}: {list(tmp.iterdir())}"
    with RunSh(work, ("--no-web",), env=env) as run:
        run.display()
        eventually(lambda: (work / "screen.png").exists(), 60, "no screenshot with --no-web", program=run)
