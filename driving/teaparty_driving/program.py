"""A program under test: started in the background with its output in a file, watched, ended."""
import os
import signal
import subprocess
from pathlib import Path

from . import paths
from .waiting import Failure, eventually


class Program:
    """One started program. Its output (stdout and stderr together) goes to log; end() says
    how it ended; stop() ends it if it still runs (called by the fixtures at the end of a test).
    Its standard input is empty unless stdin (a file object or descriptor) is given; pass_fds
    are further descriptors it inherits."""

    def __init__(self, argv, log, env=None, name=None, cwd=None, stdin=None, pass_fds=()):
        self.argv = [str(a) for a in argv]
        self.name = name or Path(self.argv[0]).name
        self.log = Path(log)
        self._log_file = open(self.log, "wb")
        self.process = subprocess.Popen(self.argv, stdout=self._log_file, stderr=subprocess.STDOUT,
                                        stdin=subprocess.DEVNULL if stdin is None else stdin,
                                        pass_fds=pass_fds, env=env, cwd=cwd)
        self.pid = self.process.pid

    def running(self):
        return self.process.poll() is None

    def end(self):
        """"teaparty exited with status 3", "teaparty died of signal 11", or "" while it runs."""
        status = self.process.poll()
        if status is None:
            return ""
        if status < 0:
            return f"{self.name} died of signal {-status}"
        return f"{self.name} exited with status {status}"

    def output(self):
        self._log_file.flush()
        return self.log.read_text(errors="replace")

    def output_tail(self, lines=40):
        text = self.output()
        if not text.strip():
            return ""
        tail = "\n".join(text.rstrip("\n").split("\n")[-lines:])
        return f"\n--- {self.name} output ---\n{tail}"

    def wait_exit(self, limit=20):
        """Waits up to limit seconds for the program to end; returns its exit status (a signal's
        number negated)."""
        try:
            return self.process.wait(timeout=limit)
        except subprocess.TimeoutExpired:
            raise Failure(f"{self.name} still runs {limit:g} s after it should have ended"
                          + self.output_tail() + self.processes()) from None

    def processes(self):
        """The program's processes and their descendants as ps shows them (what each waits in),
        for a message about a program that did not end."""
        listing = subprocess.run(["ps", "-e", "-o", "pid,ppid,pgid,sid,stat,wchan:24,etime,args"],
                                 capture_output=True, text=True).stdout.splitlines()
        if not listing:
            return ""
        rows = [line.split(None, 7) for line in listing[1:]]
        family, grew = {str(self.pid)}, True
        while grew:
            grew = False
            for row in rows:
                if len(row) > 3 and row[0] not in family and (row[1] in family or row[2] == str(self.pid)):
                    family.add(row[0])
                    grew = True
        shown = [listing[0]] + [line for line, row in zip(listing[1:], rows) if row and row[0] in family]
        return f"\n--- {self.name}'s processes ---\n" + "\n".join(shown)

    def expect_exit(self, status, limit=20):
        got = self.wait_exit(limit)
        if got != status:
            raise Failure(f"{self.name} ended with status {got}, expected {status}" + self.output_tail())

    def expect_running(self):
        if not self.running():
            raise Failure(f"{self.name} ended unexpectedly ({self.end()})" + self.output_tail())

    def cpu_seconds(self):
        """The CPU time the program's main thread has used so far (0 once it has ended)."""
        try:
            fields = Path(f"/proc/{self.pid}/task/{self.pid}/stat").read_text().rsplit(")", 1)[1].split()
        except (FileNotFoundError, ProcessLookupError, IndexError):
            return 0.0
        # utime and stime, the 14th and 15th fields of stat, the 12th and 13th after the name
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def run_for(self, seconds, limit=60):
        """Waits until the program's main thread has worked for `seconds` more of CPU time: the
        program itself has got on with its main loop for at least that long, however busy the
        machine is (a loaded machine makes the wait longer, never the check weaker). The way to
        see that something does NOT happen while the program runs: a viewer's main thread never
        rests (its views redraw on every pass), so its CPU time is the program's own progress."""
        start = self.cpu_seconds()
        eventually(lambda: self.cpu_seconds() >= start + seconds, limit,
                   f"{self.name}'s main thread did not run {seconds:g} s more", program=self, every=0.05)

    def signal(self, sig):
        if self.running():
            self.process.send_signal(sig)

    def stop(self):
        if self.running():
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self._log_file.close()


class Teaparty(Program):
    """The viewer, writing its panel's layout (what each control shows and where) to
    layout_file, the channel the panel keeps for tests (GLUI_LAYOUT_FILE)."""

    def __init__(self, work, args=(), env=None, binary=None):
        work = Path(work)
        self.layout_file = work / "panel-layout"
        for stale in (self.layout_file, Path(f"{self.layout_file}.frames")):
            stale.unlink(missing_ok=True)
        env = dict(os.environ if env is None else env)
        env["GLUI_LAYOUT_FILE"] = str(self.layout_file)
        super().__init__([binary or paths.teaparty_bin(), *args], work / "teaparty.log", env=env,
                         name="teaparty")

    def frames_shown(self):
        """How many frames the panel has drawn (it writes the count beside its layout), or 0."""
        try:
            return int(Path(f"{self.layout_file}.frames").read_text().strip() or 0)
        except (FileNotFoundError, ValueError):
            return 0

    def wait_layout(self, limit=20):
        """Waits for the panel's first layout."""
        eventually(lambda: self.layout_file.exists() and self.layout_file.stat().st_size > 0, limit,
                   f"the panel wrote no layout to {self.layout_file}", program=self)


def tagged_pids(tag):
    """The pids of the processes whose environment holds TEAPARTY_TEST_TAG=tag."""
    want = f"TEAPARTY_TEST_TAG={tag}".encode()
    pids = []
    for entry in os.scandir("/proc"):
        if not entry.name.isdigit():
            continue
        try:
            with open(f"/proc/{entry.name}/environ", "rb") as f:
                if want in f.read().split(b"\0"):
                    pids.append(int(entry.name))
        except OSError:
            continue  # gone meanwhile
    return pids
