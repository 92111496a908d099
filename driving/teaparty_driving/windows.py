"""Windows found by their titles, their places on the screen, and closing them as a window
manager's close button does."""
import re
from collections import namedtuple

from . import paths, x11
from .waiting import Failure, eventually

Geometry = namedtuple("Geometry", "x y width height")

VIEW_TITLES = ("Front", "Side", "Perspective")
TITLES = VIEW_TITLES + ("Control",)


def find_windows(title):
    """Ids of the viewable windows titled exactly title, now."""
    out = x11.attempt(["xdotool", "search", "--onlyvisible", "--name", f"^{re.escape(title)}$"])
    return [int(line) for line in (out or "").split()]


def wait_window(title, program=None, limit=20):
    """The id of the window titled exactly title, once it is viewable."""
    ids = eventually(lambda: find_windows(title), limit, f'window "{title}" did not appear', program=program)
    return ids[0]


def wait_all_windows(program=None, limit=20):
    """{title: id} of the four windows, once all are up."""
    return {title: wait_window(title, program, limit) for title in TITLES}


def geometry(window):
    """Where the window is on the screen: its absolute upper-left corner and its size."""
    info = x11.run(["xwininfo", "-id", window], what=f"xwininfo of window {window}")
    def field(label):
        match = re.search(rf"^\s*{label}:\s*(-?\d+)", info, re.M)
        if not match:
            raise Failure(f"could not read the place of window {window}: no {label}")
        return int(match.group(1))
    return Geometry(field("Absolute upper-left X"), field("Absolute upper-left Y"),
                    field("Width"), field("Height"))


def screen_size():
    width, height = x11.run(["xdotool", "getdisplaygeometry"]).split()
    return int(width), int(height)


def close_window(window):
    """Asks the window to close, as a window manager's close button does (WM_DELETE_WINDOW)."""
    x11.run([paths.close_window_bin(), window], limit=5, what=f"WM_DELETE_WINDOW to {window}")
