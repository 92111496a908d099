"""A private virtual X display, started by scripts/xvfb.sh as test.sh's and run.sh's are."""
import os
import subprocess

from . import paths
from .waiting import Failure


class Display:
    """An Xvfb of our own while the object is open: `with Display() as d: ... d.name`.

    The server lives as long as a shell that xvfb.sh runs on it, which waits on our end of a
    pipe: when the test ends, however it ends (even killed), the pipe closes and xvfb.sh stops
    the server. screen and dpi pass on to Xvfb (XVFB_SCREEN, XVFB_DPI).
    """

    def __init__(self, screen="1400x1000x24", dpi=None):
        self.screen = screen
        self.dpi = dpi
        self.name = None
        self._server = None

    def __enter__(self):
        env = dict(os.environ, XVFB_SCREEN=self.screen)
        env.pop("XVFB_DIR", None)
        if self.dpi:
            env["XVFB_DPI"] = str(self.dpi)
        self._server = subprocess.Popen(
            ["bash", str(paths.script("xvfb.sh")), "run", "sh", "-c", 'echo "$DISPLAY"; exec cat >/dev/null'],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, env=env, text=True)
        name = self._server.stdout.readline().strip()
        if not name.startswith(":"):
            self._server.wait()
            raise Failure("no virtual display: scripts/xvfb.sh could not start Xvfb")
        self.name = name
        return self

    def env(self, **extra):
        """The environment for a program on this display: ours, DISPLAY set, XAUTHORITY gone."""
        env = dict(os.environ, DISPLAY=self.name)
        env.pop("XAUTHORITY", None)
        env.update({k: str(v) for k, v in extra.items()})
        return env

    def __exit__(self, *exc):
        if self._server is not None:
            self._server.stdin.close()
            try:
                self._server.wait(timeout=30)
            except subprocess.TimeoutExpired:
                self._server.kill()
                self._server.wait()
            self._server = None
        return False
