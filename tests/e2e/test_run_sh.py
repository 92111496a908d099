"""./run.sh on a machine without a screen, as a new user meets it, and how it ends.

It prints where its screenshot goes; the screenshot appears, readable by the user alone, and
shows the four windows at their places under a window manager; the display refuses every
client without the run's cookie (another user, and the user without it); keys typed into a
panel field after a click reach it wherever the pointer then rests (an Escape over a view
cancels the typing and does not end the viewer). Ctrl-C (SIGINT to its process group, as a
terminal sends it) ends the viewer, the virtual display and the servers for the browser with
nothing left running and nothing left on disk; so do a plain kill (SIGTERM) of run.sh alone, a
hang-up (SIGHUP, the terminal or its ssh connection gone), SIGKILL (no trap runs: the port must
be free again too), the viewer's own end (Escape in "Front"), and Ctrl-C while the display is
still starting or a screenshot is being taken. With --no-web it starts no server and listens
nowhere. It runs the viewer named by TEAPARTY_BIN (a script that runs a copy of it, to tell it
from ./build's). run.sh's TMPDIR is a folder of the test's, so that whatever it leaves there is
seen.
"""
import os
import re
import signal
import subprocess
from pathlib import Path

import pytest
from PIL import Image

from teaparty_driving import user_input, x11
from teaparty_driving.panel import Panel
from teaparty_driving.pictures import differing_pixels
from teaparty_driving.run_sh import RunSh, listening, mode_and_owner, viewer_wrapper
from teaparty_driving.waiting import Failure, eventually
from teaparty_driving.windows import geometry, wait_window

# Where the viewer puts each window; a window manager's frame may hold it up to 8 pixels
# further right and 40 further down.
PLACES = {"Front": (10, 10), "Side": (450, 10), "Perspective": (50, 470), "Control": (900, 50)}
# (470, 430) to (870, 830) lies between the view windows and left of the panel: bare screen.
BARE = (470, 430)
NOBODY = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "env", "-i"]

# how it is stopped | sent to | when | further checks | run.sh's options
CASES = [
    ("INT", "group", "ready", None, ()),
    ("TERM", "script", "ready", "typing", ()),
    ("HUP", "group", "ready", None, ()),
    ("escape", "viewer", "ready", None, ()),
    ("KILL", "script", "ready", None, ()),
    ("INT", "group", "ready", None, ("--no-web",)),
    ("INT", "group", "starting", None, ("--no-web",)),
    ("INT", "group", "shooting", None, ("--no-web",)),
]
# The process whose start marks each early moment: the virtual display's server just started;
# a screenshot being taken.
MOMENT_PROCESS = {"starting": "Xvfb", "shooting": "import"}


@pytest.fixture(scope="module")
def viewer(tmp_path_factory):
    return viewer_wrapper(tmp_path_factory.mktemp("viewer"))


@pytest.fixture
def tools_env(monkeypatch):
    """The test's own X tools go without the sanitizers' preload; DISPLAY and XAUTHORITY, set
    for a run's display, are restored after the test."""
    monkeypatch.delenv("LD_PRELOAD", raising=False)
    monkeypatch.delenv("DISPLAY", raising=False)
    monkeypatch.delenv("XAUTHORITY", raising=False)
    return monkeypatch


def gets_in(display, env, prefix=()):
    """(whether xdpyinfo run with env, after the command prefix, opens the display; its error)"""
    done = subprocess.run([*prefix, "timeout", "10", "xdpyinfo", "-display", display], env=env,
                          capture_output=True, text=True)
    return done.returncode == 0, done.stderr.strip()


def expect_refused(display, env, prefix, who):
    inside, err = gets_in(display, env, prefix)
    assert not inside, f"the display {display} lets in {who}"
    # Refused by the display, not failing for another reason.
    assert "unable to open display" in err, f"{who}: xdpyinfo failed, but not at the display: {err}"


def check_access(display, auth, shot, work):
    """The display refuses clients without the run's cookie, and the cookie and the screenshot
    are the user's alone. Each refusal is set against a client with the cookie, which gets in."""
    inside, err = gets_in(display, dict(os.environ, XAUTHORITY=auth))
    assert inside, f"a client with the run's cookie {auth} cannot open {display}: {err}"
    uid = os.getuid()
    assert mode_and_owner(auth) == f"600 {uid}", f"the cookie {auth}: mode and owner"
    assert mode_and_owner(Path(auth).parent) == f"700 {uid}", f"the cookie's folder {Path(auth).parent}: mode and owner"
    assert mode_and_owner(shot).split()[0] == "600", f"the screenshot {shot}: mode"
    without = {k: v for k, v in os.environ.items() if k != "XAUTHORITY"}
    expect_refused(display, dict(without, HOME=str(work)), (), "a client without the cookie")
    if uid == 0:
        expect_refused(display, None, NOBODY, "another user (nobody)")
        expect_refused(display, None, [*NOBODY, f"XAUTHORITY={auth}"], "another user (nobody) with the cookie's file")
        read = subprocess.run([*NOBODY, "cat", str(shot)], capture_output=True)
        assert read.returncode != 0, f"another user (nobody) can read the screenshot {shot}"


def differs_from_bare(image, x, y, w, h):
    """Percentage of the pixels of the w x h area at (x, y) that differ from the same area of
    bare screen."""
    bx, by = BARE[0] + x % 2, BARE[1] + y % 2
    area = image.crop((x, y, x + w, y + h))
    bare = image.crop((bx, by, bx + w, by + h))
    return differing_pixels(area, bare) * 100 // (w * h)


def expect_windows_on_screenshot(run, shot, work):
    """Four windows on the display, each at the place the viewer gives it, and each visibly on
    a screenshot taken after they were seen (an older one would not show them): its area looks
    unlike the bare screen."""
    ids = {title: wait_window(title, run, 20) for title in PLACES}
    seen = work / "windows-seen"
    seen.touch()
    eventually(lambda: shot.stat().st_mtime_ns > seen.stat().st_mtime_ns, 20,
               "no screenshot was taken after the windows appeared", program=run)
    with Image.open(shot) as picture:
        image = picture.convert("RGB")
    for title, (gx, gy) in PLACES.items():
        x, y, w, h = geometry(ids[title])
        assert gx <= x <= gx + 8 and gy <= y <= gy + 40, f'"{title}" is at ({x}, {y}), not at its place ({gx}, {gy})'
        percent = differs_from_bare(image, x, y, min(w, 380), min(h, 380))
        assert percent >= 10, \
            f'"{title}" at ({x}, {y}) is not on the screenshot ({percent}% differs from the bare screen)'
    return ids


def expect_ready(run, shot, real_viewer, work, options, env):
    """The checks of a run that is up: returns (its password folder, its port), None each
    without the browser access."""
    run.wait_printed(re.escape(str(shot)), f"run.sh never printed the screenshot path {shot}", 120)
    display = run.display()
    run.wait_named("teaparty")
    auth = eventually(run.xauthority, 20, "the viewer was given no display cookie (XAUTHORITY)", program=run)
    assert Path(auth).is_file(), f"the viewer's display cookie {auth} is no file"
    env.setenv("DISPLAY", display)
    env.setenv("XAUTHORITY", auth)

    # The screenshot appears, of the whole virtual screen.
    eventually(lambda: shot.exists() and shot.stat().st_size > 0, 30, f"no screenshot at {shot}", program=run)
    with Image.open(shot) as picture:
        assert picture.size == (1400, 1000), f"the screenshot is not the whole 1400 x 1000 screen: {picture.size}"
    expect_windows_on_screenshot(run, shot, work)
    # The windows are up, so the viewer runs its own code now, not a wrapper's.
    viewers = run.named("teaparty")
    exes = [os.readlink(f"/proc/{pid}/exe") for pid in viewers]
    assert exes == [str(real_viewer)], f"run.sh runs {exes}, not TEAPARTY_BIN's {real_viewer}"
    wm = x11.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], what="the window manager's mark")
    assert "window id" in wm, f"no window manager runs on {display}: {wm.strip()}"
    check_access(display, auth, shot, work)

    # The servers for the browser: both running, with the run's password folder; or none at all.
    if "--no-web" in options:
        assert "run.sh: open" not in run.output(), "run.sh --no-web printed a link"
        assert not run.named("x11vnc") and not run.named("websockify"), "run.sh --no-web started a server"
        assert not listening(run.pids()), f"run.sh --no-web listens: {listening(run.pids())}"
        return None, None
    port = int(re.match(r"http://[^/]*:(\d+)/", run.link(30)).group(1))
    assert run.named("websockify"), "no websockify running"
    assert run.named("x11vnc"), "no x11vnc running"
    folder = run.password_file().parent
    assert folder.is_dir(), f"x11vnc's password folder {folder} does not exist"
    return folder, port


def expect_typing(run):
    """Keys typed into the "Time" field after a click on it reach it with the pointer resting
    over the "Front" view: 13 and Return set it; 5 and Escape cancel, and the viewer goes on.
    Without a window manager the keys went to the window under the pointer, and that Escape
    ended the viewer."""
    panel = Panel(run, limit=30)
    x, y, w, h = geometry(wait_window("Front", run))
    panel.click("Toggle Moving Sun")
    panel.wait_shown("Toggle Moving Sun", "0")
    for text, key in (("13", "Return"), ("5", "Escape")):
        panel.press("Time")
        x11.run(["xdotool", "mousemove", x + w // 2, y + h // 2, "sleep", "0.3", "type", "--delay", "80", text],
                what=f"typing {text} over Front")
        user_input.keys(key)
        panel.park()
        panel.wait(lambda p: p.shown("Time") == "13.000",
                   f'after {text} and {key} typed with the pointer over "Front" the "Time" field does not show 13.000')
        # The panel has taken the key: had it gone to the view, the viewer would have ended first.
        assert run.named("teaparty"), f'the viewer ended after {text} and {key} were typed with the pointer over "Front"'


def stop_run(run, how, target):
    if target == "viewer":
        user_input.keys("Escape", window=wait_window("Front", run))
        return
    sig = getattr(signal, f"SIG{how}")
    if target == "group":
        assert os.getpgid(run.pid) == run.pid, "run.sh has no process group of its own"
        os.killpg(run.pid, sig)
    else:
        os.kill(run.pid, sig)


@pytest.mark.parametrize("how, target, moment, checks, options", CASES,
                         ids=[f"{c[0]}-{c[1]}-{c[2]}{'-typing' if c[3] else ''}{''.join(c[4])}" for c in CASES])
def test_stopped_run_leaves_nothing(viewer, tools_env, work, how, target, moment, checks, options):
    wrapper, real_viewer = viewer
    shot = work / "screen.png"
    run_tmp = work / "tmp"
    run_tmp.mkdir()
    with RunSh(work, options, env={"TMPDIR": str(run_tmp), "TEAPARTY_BIN": str(wrapper),
                                   "TEAPARTY_SCREENSHOT": str(shot)}) as run:
        folder = port = None
        if moment == "ready":
            folder, port = expect_ready(run, shot, real_viewer, work, options, tools_env)
            if checks == "typing":
                expect_typing(run)
        else:
            # As soon as the program runs: a coarser wait would find it done already.
            run.wait_named(MOMENT_PROCESS[moment], limit=120, every=0.02)

        # Stopped: run.sh ends, and everything it started is gone.
        stop_run(run, how, target)
        what = f"{how} to the {target}"
        try:
            status = run.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            raise Failure(f"run.sh still runs 20 s after {what}" + run.output_tail()) from None
        want = {"INT": 130, "escape": 0}.get(how)
        if want is not None:
            assert status == want, f"run.sh ended with status {status} after {what}, expected {want}"
        else:
            assert status != 0, f"run.sh ended with status 0 after {what}"
        run.expect_gone(what)
        assert folder is None or not folder.exists(), f"the password folder {folder} is left after {what}"
        left = sorted(p.name for p in run_tmp.iterdir())
        assert not left, f"left in run.sh's TMPDIR after {what}: {left}"
        assert not Path(f"{shot}.tmp.png").exists(), f"the screenshot's temporary file is left after {what}"
        if port is not None:
            run.expect_no_listener(port, what)
