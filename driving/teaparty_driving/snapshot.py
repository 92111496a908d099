"""teaparty-snapshot run as a user runs it from a shell: in the foreground with a bound, its
standard output and error kept apart, its status read as the shell reports it.

No display is involved: the tool renders offscreen, so these helpers need none.
"""
import os
import re
import subprocess
from collections import namedtuple
from pathlib import Path

from . import paths
from .waiting import Failure

# status: as a shell reports it (128 + N for a death by signal N); out, err: the two streams,
# bytes the tool wrote that are not UTF-8 kept as surrogates (err_bytes gives them back).
Run = namedtuple("Run", "status out err")

# setpriv's arguments that run a program as the unprivileged "nobody".
NOBODY = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"]


def shell_status(returncode):
    """A Popen returncode as a shell reports it: a death by signal N is 128 + N."""
    return 128 - returncode if returncode < 0 else returncode


def run_snapshot(*args, limit=120, env=None, prefix=(), cwd=None, preexec_fn=None):
    """Runs teaparty-snapshot with args (prefix, e.g. NOBODY or strace's, goes before it) and
    waits up to limit seconds for it; returns its Run."""
    argv = [str(a) for a in (*prefix, paths.snapshot_bin(), *args)]
    try:
        done = subprocess.run(argv, capture_output=True, timeout=limit, env=env, cwd=cwd,
                              preexec_fn=preexec_fn)
    except subprocess.TimeoutExpired:
        raise Failure(f"teaparty-snapshot {' '.join(map(str, args))[:300]} still ran after {limit} s") from None
    return Run(shell_status(done.returncode), _text(done.stdout), _text(done.stderr))


def _text(data):
    return data.decode(errors="surrogateescape")


def err_bytes(run):
    return run.err.encode(errors="surrogateescape")


def said(run):
    """The run in a few words for a failure message: its status and what it wrote to stderr."""
    return f"status {run.status}, stderr {run.err.strip()[:2000]!r}"


def file_lines(path):
    """The lines of the file, or [] when there is none."""
    try:
        return Path(path).read_text(errors="replace").splitlines()
    except (FileNotFoundError, NotADirectoryError):
        return []


def as_nobody():
    """The prefix that runs a program as "nobody" when the test runs as root (root reads and
    writes whatever the modes say), else none."""
    return NOBODY if os.geteuid() == 0 else []


def entries(folder):
    """Names of everything in folder (hidden ones included), sorted; [] when it does not exist."""
    try:
        return sorted(os.listdir(folder))
    except FileNotFoundError:
        return []


def process_state(pid):
    """The state letter of the process in /proc (R, S, T for stopped, Z), or None when gone."""
    try:
        stat = Path(f"/proc/{pid}/stat").read_text()
    except FileNotFoundError:
        return None
    # The name in parentheses may hold spaces: the state follows its closing parenthesis.
    return stat[stat.rindex(")") + 2]


def blocked_signals(pid):
    """{thread name: its mask of blocked signals (SigBlk)} for every thread of the process."""
    masks = {}
    for task in Path(f"/proc/{pid}/task").glob("*"):
        try:
            status = (task / "status").read_text()
            name = (task / "comm").read_text().strip()
        except FileNotFoundError:
            continue
        match = re.search(r"^SigBlk:\s*([0-9a-f]+)", status, re.M)
        if match:
            masks[f"{name} ({task.name})"] = int(match.group(1), 16)
    return masks
