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
still starting or a screenshot is being taken. Ctrl-C ends it quietly: the servers are in no
process group of run.sh's, so the terminal's signal reaches run.sh alone, which ends the viewer
before its display (the viewer never reports a lost connection). SIGKILL at a spread of moments
of the start leaves nothing either. With --no-web it starts no server and listens nowhere. Two
runs at once with one screenshot path both go on, and a link planted where a screenshot could
have been written leaves its target untouched. The viewer's command line is checked before
anything starts (a refusal is all run.sh prints), and the viewer runs in the caller's folder:
a scene named there is read, and Ctrl+S saves there. It runs the viewer named by TEAPARTY_BIN (a script that runs a copy of it, to tell it
from ./build's). run.sh's TMPDIR is a folder of the test's, so that whatever it leaves there is
seen.
"""
import glob
import os
import re
import signal
import subprocess
import time
from contextlib import ExitStack
from pathlib import Path

import pytest
from PIL import Image

from teaparty_driving import paths, user_input, x11
from teaparty_driving.panel import Panel
from teaparty_driving.pictures import differing_pixels
from teaparty_driving.run_sh import RunSh, describe, listening, mode_and_owner, viewer_wrapper
from teaparty_driving.waiting import Failure, eventually
from teaparty_driving.windows import close_window, geometry, wait_window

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
    ("INT", "group", "stuck-client", None, ("--no-web",)),
]
# The process whose start marks each early moment: the virtual display's server just started;
# a screenshot being taken; the display's first client, which hangs (see STUCK_CLIENT).
MOMENT_PROCESS = {"starting": "Xvfb", "shooting": "import", "stuck-client": "xdpyinfo"}
# An xdpyinfo that never gets its answer, as on a machine under load, and shrugs off SIGTERM:
# Ctrl-C must reach it as it reaches run.sh, or run.sh waits for it for good.
STUCK_CLIENT = "#!/bin/sh\ntrap '' TERM\nwhile :; do sleep 1; done\n"
# What the viewer says when its display goes from under it: for a real loss only, never for a
# stop the user asked for.
LOST = "the connection to the X display was lost"
# The run's servers: each in a process group of its own, out of reach of the terminal's signals.
SERVERS = ("Xvfb", "openbox", "x11vnc", "websockify")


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
    in_group = [f"{name} {pid}" for name in SERVERS for pid in run.named(name) if os.getpgid(pid) == run.pid]
    assert not in_group, f"in run.sh's process group, where a terminal's Ctrl-C reaches them: {in_group}"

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
    env = {"TMPDIR": str(run_tmp), "TEAPARTY_BIN": str(wrapper), "TEAPARTY_SCREENSHOT": str(shot)}
    if moment == "stuck-client":
        tools = work / "tools"
        tools.mkdir()
        (tools / "xdpyinfo").write_text(STUCK_CLIENT)
        (tools / "xdpyinfo").chmod(0o755)
        env["PATH"] = f"{tools}:{os.environ['PATH']}"
    with RunSh(work, options, env=env) as run:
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
        temporary = [p.name for p in work.iterdir() if p.name.startswith(f".{shot.name}")]
        assert not temporary, f"the screenshots' temporary folder is left after {what}: {temporary}"
        if port is not None:
            run.expect_no_listener(port, what)
        if how != "KILL":
            said = [line for line in run.output().splitlines() if LOST in line]
            assert not said, f"after {what} the viewer said: {said}"


def leftovers(folder, shot):
    """What a run left on disk: anything in its TMPDIR (folder/tmp), and a screenshots' folder
    beside shot."""
    left = [str(p) for p in (folder / "tmp").iterdir()]
    return left + [str(p) for p in shot.parent.iterdir() if p.name.startswith(f".{shot.name}.")]


def run_env(wrapper, folder, shot):
    (folder / "tmp").mkdir(parents=True, exist_ok=True)
    return {"TMPDIR": str(folder / "tmp"), "TEAPARTY_BIN": str(wrapper), "TEAPARTY_SCREENSHOT": str(shot)}


# how many runs | whether another user's link waits at the name a screenshot used to be taken at
SHARED = [(2, False), (1, True)]


@pytest.mark.parametrize("runs, planted", SHARED, ids=["two-runs-one-screenshot", "planted-link"])
def test_screenshots_are_taken_under_names_of_the_runs_own(viewer, tools_env, work, runs, planted):
    """Screenshots to one path in a folder open to all (mode 1777): every run goes on through a
    dozen screenshots each, a link planted beside the picture leaves its target as it was, and
    each run stops cleanly, its screenshots' folder gone."""
    wrapper, _ = viewer
    shared = work / "shared"
    shared.mkdir()
    shared.chmod(0o1777)
    shot = shared / "shot.png"
    target = work / "target"
    target.write_text("another user's file\n")
    if planted:
        (shared / "shot.png.tmp.png").symlink_to(target)
    with ExitStack() as stack:
        runs_ = []
        for i in range(runs):
            folder = work / f"run-{i}"
            folder.mkdir()
            runs_.append(stack.enter_context(RunSh(folder, ("--no-web",), env=run_env(wrapper, folder, shot))))
        for run in runs_:
            run.wait_printed(re.escape(str(shot)), f"run.sh never printed the screenshot path {shot}", 120)
        # Each screenshot is a new file renamed over the picture: counted by inode and time.
        taken = set()

        def enough():
            for run in runs_:
                if not run.running():
                    raise Failure(f"a run ended after {len(taken)} screenshots: {run.end()}" + run.output_tail())
            try:
                st = shot.stat()
                taken.add((st.st_ino, st.st_mtime_ns))
            except FileNotFoundError:
                pass
            return len(taken) >= 12 * runs
        eventually(enough, 60 * runs, lambda: f"only {len(taken)} screenshots were taken", every=0.2)
        assert target.read_bytes() == b"another user's file\n", f"the planted link's target {target} was written"
        for run in runs_:
            os.kill(run.pid, signal.SIGTERM)
        for run in runs_:
            status = run.wait_exit(30)
            assert status == 143, f"run.sh ended with status {status} after SIGTERM, expected 143" + run.output_tail()
            run.expect_gone("SIGTERM")
            left = leftovers(run.log.parent, shot)
            assert not left, f"left after SIGTERM: {left}"
    with Image.open(shot) as picture:
        assert picture.size == (1400, 1000), f"the screenshot is not the whole screen: {picture.size}"


# The moments of the start at which run.sh gets SIGKILL: the first sight of a file the run
# makes in its TMPDIR (each just before or after a process starts), then so much longer. The
# private folder is first; the servers for the browser come last.
KILL_MOMENTS = [("teaparty-run.*", 0), ("teaparty-run.*", 0.01), ("teaparty-run.*/xauthority", 0),
                ("teaparty-run.*/display-number", 0), ("teaparty-run.*/display-number", 0.002),
                ("teaparty-run.*/openbox.log", 0), ("teaparty-run.*/openbox.log", 0.1),
                ("teaparty-run.*/teaparty-web.*", 0), ("teaparty-run.*/teaparty-web.*/vnc.sock", 0),
                ("teaparty-run.*/teaparty-web.*/websockify.log", 0),
                ("teaparty-run.*/teaparty-web.*/websockify.log", 0.002)]


def test_sigkill_while_starting_leaves_nothing(viewer, tools_env, work):
    """SIGKILL runs no trap: the watchdog alone ends what was started and removes the folders.
    Whatever is left, at any of the moments, is counted and listed. The files are looked for
    in a tight loop, so that the kill comes as close after them as it can."""
    wrapper, _ = viewer
    left = []
    for i, (pattern, after) in enumerate(KILL_MOMENTS):
        folder = work / f"kill-{i}"
        shot = folder / "screen.png"
        moment = f"SIGKILL {after:g} s after {pattern} appeared"
        with RunSh(folder, (), env=run_env(wrapper, folder, shot)) as run:
            eventually(lambda: glob.glob(str(folder / "tmp" / pattern)) or not run.running(), 120,
                       f"run.sh made no {pattern}", program=run, every=0.0002)
            time.sleep(after)
            os.kill(run.pid, signal.SIGKILL)
            run.wait_exit(20)
            try:
                run.expect_gone(moment)
            except Failure:
                left.append(f"{moment}: running {describe(run.pids())}")
            # The watchdog goes last, once it has removed the folders.
            on_disk = leftovers(folder, shot)
            if on_disk:
                left.append(f"{moment}: on disk {on_disk}")
    assert not left, f"{len(left)} of {len(KILL_MOMENTS)} kills left something: " + "; ".join(left)


# the viewer's arguments | the status of the viewer, and of run.sh
REFUSED = [(("--time", "25"), 2), (("--scene", "no-such.scene"), 2), (("--help",), 0)]


@pytest.mark.parametrize("args, status", REFUSED, ids=["time-25", "missing-scene", "help"])
def test_viewer_command_line_is_checked_before_anything_starts(viewer, tools_env, work, args, status):
    """A command line the viewer refuses, or its --help: run.sh prints what the viewer prints
    and nothing else (no display, no link), with its status, and starts nothing."""
    wrapper, _ = viewer
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "XAUTHORITY")}
    direct = subprocess.run([str(wrapper), *args], capture_output=True, text=True, env=env, cwd=work, timeout=120)
    assert direct.returncode == status, f"teaparty {' '.join(args)} ended with {direct.returncode}, expected {status}"
    shot = work / "screen.png"
    with RunSh(work, ("--", *args), env=run_env(wrapper, work, shot), cwd=work) as run:
        got = run.wait_exit(120)
        printed = run.output()
        assert printed == direct.stdout + direct.stderr, \
            f"run.sh -- {' '.join(args)} printed:\n{printed}\nand the viewer alone:\n{direct.stdout + direct.stderr}"
        assert got == status, f"run.sh -- {' '.join(args)} ended with {got}, expected {status}"
        run.expect_gone(f"run.sh -- {' '.join(args)}")
        assert not leftovers(work, shot), f"left after run.sh -- {' '.join(args)}: {leftovers(work, shot)}"


def test_viewer_runs_in_the_callers_folder(viewer, tools_env, work):
    """run.sh started in a folder of the user's, outside the clone: the scene named by a path
    relative to it is read, and Ctrl+S saves there, not in the clone."""
    wrapper, _ = viewer
    mine = work / "mine"
    mine.mkdir()
    (mine / "mine.scene").write_text("moving-sun = 0\ntime = 13\n")
    clone_before = sorted(p.name for p in paths.SOURCE_DIR.glob("teaparty-*"))
    shot = work / "screen.png"
    with RunSh(work, ("--no-web", "--", "--scene", "mine.scene"), env=run_env(wrapper, work, shot), cwd=mine) as run:
        display = run.display()
        auth = eventually(run.xauthority, 60, "the viewer was given no display cookie (XAUTHORITY)", program=run)
        tools_env.setenv("DISPLAY", display)
        tools_env.setenv("XAUTHORITY", auth)
        panel = Panel(run, limit=60)
        panel.wait_shown("Time", "13.000", limit=60)
        user_input.keys("ctrl+s", window=wait_window("Control", run))
        panel.wait(lambda p: (p.note() or "").startswith("Scene saved"), "Ctrl+S gave no note 'Scene saved'", limit=30)
        saved = sorted(mine.glob("teaparty-*.scene"))
        assert len(saved) == 1, f"Ctrl+S saved {[p.name for p in saved]} in the caller's folder {mine}"
        assert re.search(r"^time = 13(\.0*)?$", saved[0].read_text(), re.M), \
            f"the saved scene does not hold the scene's time:\n{saved[0].read_text()}"
    assert sorted(p.name for p in paths.SOURCE_DIR.glob("teaparty-*")) == clone_before, "Ctrl+S saved into the clone"


# how the scene reaches run.sh: its standard input, a pipe on another descriptor (as bash's
# <(...) hands one), a named pipe
STREAMS = ["stdin", "descriptor", "fifo"]


@pytest.mark.parametrize("stream", STREAMS)
def test_a_scene_given_as_a_stream_reaches_the_viewer(viewer, tools_env, work, stream):
    """The viewer's command line is checked before anything starts, and the check reads the
    scene too: a scene that can be read only once still reaches the viewer whole. A wrong line
    in such a scene is still refused before anything starts."""
    wrapper, _ = viewer
    shot = work / "screen.png"
    for text, refused in (("moving-sun = 0\ntime = 20\n", False), ("time = 99\n", True)):
        read_end, write_end = os.pipe()
        stdin, pass_fds, name = None, (), f"/dev/fd/{read_end}"
        if stream == "stdin":
            stdin, name = read_end, "/dev/stdin"
        elif stream == "descriptor":
            pass_fds = (read_end,)
        else:
            os.close(read_end)
            read_end = None
            fifo = work / "scene.fifo"
            fifo.unlink(missing_ok=True)
            os.mkfifo(fifo)
            name = str(fifo)
        try:
            with RunSh(work, ("--no-web", "--", "--scene", name), env=run_env(wrapper, work, shot),
                       stdin=stdin, pass_fds=pass_fds) as run:
                if stream == "fifo":
                    os.close(write_end)
                    with open(fifo, "w") as writer:
                        writer.write(text)
                else:
                    os.write(write_end, text.encode())
                    os.close(write_end)
                write_end = None
                if refused:
                    status = run.wait_exit(120)
                    assert status == 2, f"run.sh -- --scene {name} with {text!r} ended with {status}" + run.output_tail()
                    assert "time" in run.output() and "virtual display" not in run.output(), \
                        f"a wrong scene on {name} was not refused before anything started:\n{run.output()}"
                    continue
                display = run.display()
                auth = eventually(run.xauthority, 60, "the viewer was given no display cookie (XAUTHORITY)", program=run)
                tools_env.setenv("DISPLAY", display)
                tools_env.setenv("XAUTHORITY", auth)
                Panel(run, limit=60).wait_shown("Time", "20.000", limit=60)
        finally:
            for fd in (read_end, write_end):
                if fd is not None:
                    try:
                        os.close(fd)
                    except OSError:
                        pass


# how the viewer is ended: Escape in a view, the panel's "Quit", a window closed as a window
# manager's close button does
VIEWER_ENDS = ["escape", "quit", "close"]


@pytest.mark.parametrize("end", VIEWER_ENDS)
def test_the_kept_screenshot_shows_the_viewer_after_it_ends(viewer, tools_env, work, end):
    """The screenshot left once the viewer has ended is the last one that showed it, not one
    taken of the empty screen after its windows closed."""
    wrapper, _ = viewer
    shot = work / "screen.png"
    with RunSh(work, ("--no-web",), env=run_env(wrapper, work, shot)) as run:
        display = run.display()
        auth = eventually(run.xauthority, 60, "the viewer was given no display cookie (XAUTHORITY)", program=run)
        tools_env.setenv("DISPLAY", display)
        tools_env.setenv("XAUTHORITY", auth)
        eventually(lambda: shot.exists(), 60, f"no screenshot at {shot}", program=run)
        ids = expect_windows_on_screenshot(run, shot, work)
        if end == "escape":
            user_input.keys("Escape", window=ids["Front"])
        elif end == "quit":
            Panel(run, limit=30).click("Quit")
        else:
            close_window(ids["Side"])
        status = run.wait_exit(30)
        assert status == 0, f"run.sh ended with {status} after {end}" + run.output_tail()
        x, y, w, h = PLACES["Front"][0], PLACES["Front"][1], 380, 380
        with Image.open(shot) as picture:
            percent = differs_from_bare(picture.convert("RGB"), x, y, w, h)
        assert percent >= 10, \
            f'the screenshot kept after {end} does not show "Front" ({percent}% differs from the bare screen)'


@pytest.mark.parametrize("interval", ["0", "0.000", "abc", "1e3", "5000", "-1", "3 s"])
def test_a_screenshot_interval_that_is_no_time_is_refused(viewer, work, interval):
    """TEAPARTY_SCREENSHOT_INTERVAL is refused before anything starts unless it is seconds
    from 0.001 to 3600: a zero would take screenshots without a pause for as long as the run
    lasts."""
    wrapper, _ = viewer
    shot = work / "screen.png"
    env = dict(run_env(wrapper, work, shot), TEAPARTY_SCREENSHOT_INTERVAL=interval)
    with RunSh(work, ("--no-web",), env=env) as run:
        status = run.wait_exit(60)
        said = run.output()
        assert status == 2 and said.startswith("run.sh: TEAPARTY_SCREENSHOT_INTERVAL needs seconds"), \
            f"TEAPARTY_SCREENSHOT_INTERVAL={interval!r}: status {status}, said {said!r}"
        run.expect_gone(f"TEAPARTY_SCREENSHOT_INTERVAL={interval!r}")
        assert not leftovers(work, shot), f"left after a refused interval: {leftovers(work, shot)}"


def test_help_fits_80_columns():
    """run.sh --help, and its refusal of an unknown option (which prints the same text), each
    line within 80 columns, every option of run.sh named."""
    for args, status in ((("--help",), 0), (("--no-such-option",), 2)):
        done = subprocess.run([paths.SOURCE_DIR / "run.sh", *args], capture_output=True, text=True, timeout=60)
        text = done.stdout + done.stderr
        assert done.returncode == status, f"run.sh {args[0]} ended with {done.returncode}: {text}"
        wide = [line for line in text.splitlines() if len(line) > 80]
        assert not wide, f"run.sh {args[0]} prints lines wider than 80 columns: {wide}"
        for option in ("--no-web", "--listen", "--port", "TEAPARTY_BIN", "TEAPARTY_SCREENSHOT_INTERVAL"):
            assert option in text, f"run.sh {args[0]} does not name {option}"
