"""./run.sh started as a user starts it, and everything it starts found again by a tag.

A run gets TEAPARTY_TEST_TAG=TAG in its environment, and every process it starts inherits it
(the virtual display, the window manager, the viewer, the servers for the browser, the
watchdog, a screenshot being taken): that is how a test finds what outlives the run, and ends
it by pid. RunSh.stop() leaves nothing of a run behind, whatever state a failed check left it
in.
"""
import os
import re
import shutil
import signal
import stat
import subprocess
import uuid
from pathlib import Path

from . import paths
from .program import Program, Teaparty, tagged_pids
from .waiting import Failure, eventually

# Where run.sh keeps its password folder and its private folder (mktemp templates in run.sh
# and web/web.sh): only folders named so are removed by the clean-up.
PRIVATE_FOLDERS = ("teaparty-web.", "teaparty-run.")
# Seconds between run.sh's screenshots in the tests (TEAPARTY_SCREENSHOT_INTERVAL).
SCREENSHOT_INTERVAL = "1"


def new_tag(what):
    return f"teaparty-{what}-test-{os.getpid()}-{uuid.uuid4().hex[:8]}"


def process_name(pid):
    try:
        return Path(f"/proc/{pid}/comm").read_text().strip()
    except OSError:
        return None


def process_args(pid):
    try:
        return Path(f"/proc/{pid}/cmdline").read_bytes().decode(errors="replace").split("\0")
    except OSError:
        return []


def process_env(pid, name):
    try:
        for item in Path(f"/proc/{pid}/environ").read_bytes().split(b"\0"):
            key, _, value = item.decode(errors="replace").partition("=")
            if key == name:
                return value
    except OSError:
        pass
    return None


def tagged_named(tag, name):
    """Pids of the processes tagged tag whose name is name (x11vnc, websockify, teaparty...)."""
    return [pid for pid in tagged_pids(tag) if process_name(pid) == name]


def describe(pids):
    """"PID ARGS" of each process, for a message."""
    return "; ".join(f"{pid} {' '.join(process_args(pid)).strip()[:120]}" for pid in pids)


def listening(pids):
    """The lines of `ss -Hltunp` for the listening TCP and UDP sockets of these processes."""
    if not pids:
        return []
    out = subprocess.run(["ss", "-Hltunp"], capture_output=True, text=True, timeout=20).stdout
    owners = re.compile(r"pid=(%s)," % "|".join(str(p) for p in pids))
    return [line for line in out.splitlines() if owners.search(line)]


def local_address(ss_line):
    """The local ADDRESS:PORT column of a line of `ss -Hltunp`."""
    return ss_line.split()[4]


def port_listeners(port):
    """Pids of the processes listening on TCP port port."""
    out = subprocess.run(["ss", "-Hltnp", f"sport = :{port}"], capture_output=True, text=True, timeout=20).stdout
    return [int(p) for p in re.findall(r"pid=(\d+)", out)]


def mode_and_owner(path):
    """"600 0": a file's permission bits in octal and its owner's uid."""
    st = os.stat(path)
    return f"{stat.S_IMODE(st.st_mode):o} {st.st_uid}"


def viewer_wrapper(folder):
    """(wrapper, copy): a copy of TEAPARTY_BIN in folder/real, to tell the viewer run.sh runs
    from ./build's, and a script that runs it, for run.sh's TEAPARTY_BIN. Under the sanitizers
    every program preloads the GL driver (LD_PRELOAD, see scripts/sanitize.sh), which costs each
    of them seconds on a busy machine: the wrapper keeps it for the viewer alone, and the run's
    environment (RunSh) goes without it."""
    real = Path(folder) / "real" / "teaparty"
    real.parent.mkdir(parents=True, exist_ok=True)
    shutil.copy2(paths.teaparty_bin(), real)
    preload = os.environ.get("LD_PRELOAD")
    wrapper = Path(folder) / "teaparty"
    wrapper.write_text("#!/bin/sh\nexec env %s\"%s\" \"$@\"\n"
                       % (f'LD_PRELOAD="{preload}" ' if preload else "", real))
    wrapper.chmod(0o755)
    return wrapper, real


def mask_secret(text):
    """The run's password masked wherever a link shows it."""
    return re.sub(r"(password|token)=[^&\s]*", r"\1=...", text)


class RunSh(Teaparty):
    """./run.sh OPTIONS started without a display, in a process group of its own (so that
    SIGINT to the group is a terminal's Ctrl-C), tagged, its output in work/run.log, started in
    cwd (default: the clone's folder). The
    viewer it runs writes its panel layout to layout_file (GLUI_LAYOUT_FILE passes through
    run.sh), so Panel works on a run as on a Teaparty. Output shown in failure messages has the
    password masked; raw_output() is the output as printed. script: another copy of run.sh (a
    clone elsewhere) instead of this clone's. stdin and pass_fds as for Program."""

    def __init__(self, work, options=(), tag=None, env=None, cwd=None, script=None, stdin=None, pass_fds=()):
        work = Path(work)
        self.tag = tag or new_tag("run")
        # Tags of processes started for the run's test (a browser), ended with the run by stop().
        self.extra_tags = []
        self.layout_file = work / "panel-layout"
        for stale in (self.layout_file, Path(f"{self.layout_file}.frames")):
            stale.unlink(missing_ok=True)
        run_env = dict(os.environ)
        for name in ("DISPLAY", "XAUTHORITY", "LD_PRELOAD"):
            run_env.pop(name, None)
        # A screenshot a second: the tests wait for one after the windows appear, and for a
        # dozen in a row, not for run.sh's 3 s each.
        run_env.update(TEAPARTY_TEST_TAG=self.tag, GLUI_LAYOUT_FILE=str(self.layout_file),
                       TEAPARTY_SCREENSHOT_INTERVAL=SCREENSHOT_INTERVAL)
        run_env.update(env or {})
        # setsid: a session, and so a process group, of run.sh's own; it runs as run.sh itself
        # (a child of ours is no group leader, so setsid needs no fork).
        Program.__init__(self, ["setsid", script or paths.SOURCE_DIR / "run.sh", *options], work / "run.log",
                         env=run_env, name="run.sh", cwd=cwd or paths.SOURCE_DIR, stdin=stdin,
                         pass_fds=pass_fds)

    def raw_output(self):
        self._log_file.flush()
        return self.log.read_text(errors="replace")

    def output(self):
        return mask_secret(self.raw_output())

    # ---- what it printed -----------------------------------------------------------------------

    def wait_printed(self, pattern, message, limit):
        """Waits until a line of run.sh's output matches pattern (a regex); returns the match."""
        rx = re.compile(pattern, re.M)
        return eventually(lambda: rx.search(self.raw_output()), limit, message, program=self)

    def display(self, limit=120):
        return self.wait_printed(r"virtual display (:\d+)", "run.sh did not say which display it uses",
                                 limit).group(1)

    def link(self, limit=120):
        """The link for a browser run.sh printed ("run.sh: open http://...")."""
        return self.wait_printed(r"^run\.sh: open (http://\S+)$", "run.sh printed no link for a browser",
                                 limit).group(1)

    # ---- what it runs --------------------------------------------------------------------------

    def pids(self):
        return tagged_pids(self.tag)

    def named(self, name):
        return tagged_named(self.tag, name)

    def wait_named(self, name, limit=20, every=0.1):
        """The pid of the run's process named name, once it runs."""
        return eventually(lambda: self.named(name), limit, f"run.sh started no {name}", program=self,
                          every=every)[0]

    def xauthority(self):
        """The display cookie's file: XAUTHORITY in the viewer's environment (run.sh's display
        admits no client without it); None while no viewer runs."""
        for pid in self.named("teaparty"):
            return process_env(pid, "XAUTHORITY")
        return None

    def password_file(self):
        """x11vnc's -passwdfile, or None while it does not run."""
        for pid in self.named("x11vnc"):
            args = process_args(pid)
            if "-passwdfile" in args[:-1]:
                return Path(args[args.index("-passwdfile") + 1])
        return None

    # ---- ending it -----------------------------------------------------------------------------

    def expect_gone(self, what, limit=20):
        """Within limit seconds no process of the run is left."""
        eventually(lambda: not self.pids(), limit, lambda: f"left running after {what}: {describe(self.pids())}")

    def expect_no_listener(self, port, what):
        """Other programs on the machine may take a freed port at once: only a listener of the
        run counts."""
        mine = [p for p in port_listeners(port) if process_env(p, "TEAPARTY_TEST_TAG") == self.tag]
        if mine:
            raise Failure(f"port {port} still has a listener of the run after {what}: {describe(mine)}")

    def stop(self):
        """Ends run.sh and all it started: run.sh is asked first (SIGTERM, so that it removes its
        folders itself), then whatever outlives that is killed and a private folder left
        behind removed."""
        folders = []
        passwords = self.password_file()
        if passwords is not None:
            folders = [passwords.parent, passwords.parent.parent]
        if self.running():
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                pass
        for tag in [self.tag, *self.extra_tags]:
            for pid in tagged_pids(tag):
                try:
                    os.kill(pid, signal.SIGKILL)
                except OSError:
                    pass
        super().stop()
        for folder in folders:
            if folder.name.startswith(PRIVATE_FOLDERS):
                shutil.rmtree(folder, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()
        return False
