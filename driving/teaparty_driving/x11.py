"""The X tools the helpers speak through (xdotool, xwininfo, ImageMagick's import), each run
with a bound so that a hung server fails the test rather than hanging it."""
import subprocess

from .waiting import Failure


def run(argv, limit=20, what=None, binary=False):
    """Runs an X tool; returns its standard output. Raises Failure when it fails or hangs."""
    try:
        done = subprocess.run([str(a) for a in argv], capture_output=True, timeout=limit, text=not binary)
    except subprocess.TimeoutExpired:
        raise Failure(f"{what or argv[0]}: no answer within {limit} s") from None
    if done.returncode != 0:
        err = done.stderr if not binary else done.stderr.decode(errors="replace")
        raise Failure(f"{what or ' '.join(map(str, argv))} failed (status {done.returncode}): {err.strip()}")
    return done.stdout


def attempt(argv, limit=10):
    """Runs an X tool whose failure is an answer (nothing found); its output, or None."""
    try:
        done = subprocess.run([str(a) for a in argv], capture_output=True, timeout=limit, text=True)
    except subprocess.TimeoutExpired:
        return None
    return done.stdout if done.returncode == 0 else None
