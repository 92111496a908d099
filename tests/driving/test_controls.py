"""The driving package's table of the panel's controls (teaparty_driving/controls.py), read from
a scene file written for the purpose: each value under the control its comment names, limits
only where a spinner has them, the rollouts outer first in the panel's order; a file whose
lines it cannot place refused. No display and no program needed."""
import pytest

from teaparty_driving.controls import read_controls, rollout_paths
from teaparty_driving.waiting import Failure

# A spinner, a pad and a ball in nested rollouts, then a checkbox of the window itself, as
# teaparty-snapshot --save-scene writes them.
SCENE = """\
# A teaparty scene: every value of the "Control" panel, one 'name = value' per line.

# [View Controls > Front View Control]
# "Zoom": X, -5 to 5
front-zoom = 0.25
# "Pan and Crane": X,Y, any number, 0.01 per pixel dragged
front-pan-and-crane = 0,-1.5

# [Environment > Park]
# "Ground Height": X, -0.5 to 2.5
ground-height = 0.5

# [Control]
# "Toggle Wireframe": 0|1, 0 off, 1 on
wireframe = 0
"""


def test_each_value_is_read_with_its_control():
    controls = read_controls(SCENE)
    assert [(c.name, c.label, c.group, c.low, c.high, c.start) for c in controls] == [
        ("front-zoom", "Zoom", "View Controls > Front View Control", -5, 5, "0.25"),
        ("front-pan-and-crane", "Pan and Crane", "View Controls > Front View Control", None, None, "0,-1.5"),
        ("ground-height", "Ground Height", "Environment > Park", -0.5, 2.5, "0.5"),
        ("wireframe", "Toggle Wireframe", "", None, None, "0"),
    ]
    assert rollout_paths(controls) == ["View Controls", "View Controls > Front View Control", "Environment",
                                       "Environment > Park"]


@pytest.mark.parametrize("text, said", [
    ("# [Environment]\ntime = 6\n", "no control above it"),
    ("time = 6\n", "no control above it"),
    ('# [Environment]\n# "Time" 0 to 24\ntime = 6\n', "names no control"),
    ("# [Environment]\n", "lists no control"),
    # A comment serves the one value under it: the second value has none.
    ('# [Environment]\n# "Time": X, 0 to 24\ntime = 6\nsun-speed = 0.1\n', "no control above it"),
], ids=["no comment", "no group", "malformed comment", "empty", "one comment, two values"])
def test_a_file_it_cannot_place_is_refused(text, said):
    with pytest.raises(Failure, match=said):
        read_controls(text)
