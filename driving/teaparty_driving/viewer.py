"""The viewer started and made ready for a test of its panel: its four windows up, the panel
sized to its contents (so that every control lies where the layout says, inside the window),
and, where a test needs the scene still, the sun stopped."""
from collections import namedtuple

from .panel import Panel
from .windows import wait_all_windows

Viewer = namedtuple("Viewer", "program windows panel")


def start_viewer(start_teaparty, *args):
    """A started Teaparty (the start_teaparty fixture), once its panel has taken its size."""
    program = start_teaparty(*args)
    windows = wait_all_windows(program)
    panel = Panel(program)
    panel.wait_fitted()
    return Viewer(program, windows, panel)


def stop_the_sun(panel):
    """Clears "Toggle Moving Sun": from the frame that shows it cleared on, "Time" and the scene
    hold still."""
    panel.click("Toggle Moving Sun")
    panel.wait_shown("Toggle Moving Sun", "0")
