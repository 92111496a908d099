"""The driving package's panel (teaparty_driving/panel.py), where a fault would make other tests
pass or fail for the wrong reason: controls found in a panel layout written for the purpose (an
ambiguous label refused, a control placed on the screen from its rectangle and the window's
place), and a malformed layout refused. No display needed."""
from types import SimpleNamespace

import pytest

from teaparty_driving import panel as panel_module
from teaparty_driving.panel import Panel, parse_layout
from teaparty_driving.waiting import Failure
from teaparty_driving.windows import Geometry

# Two shown "Zoom" spinners, a rollout, a checkbox and a rollout scrolled out of the 255-pixel
# window, as the panel writes them.
LAYOUT = """\
rollout||View Controls|8 8 296 29||1|-|-|-
spinner|Perspective View Control|Zoom|159 40 239 61|0.000|-|241 40 262 61|264 40 285 61|-5 5
spinner|Front View Control|Zoom|159 90 239 111|1.500|-|241 90 262 111|264 90 285 111|-5 5
checkbox||Toggle Wireframe|8 120 29 141|1|-|-|-|-
rollout||Below|8 260 296 281||0|-|-|-
pointer|-||-|arrow|-|-|-|-
"""


@pytest.fixture
def panel(tmp_path, monkeypatch):
    """A Panel reading LAYOUT, its window 304 x 255 at (100, 200), the program still running."""
    layout = tmp_path / "panel-layout"
    layout.write_text(LAYOUT)
    monkeypatch.setattr(panel_module, "geometry", lambda window: Geometry(100, 200, 304, 255))
    made = Panel.__new__(Panel)
    made.program = SimpleNamespace(layout_file=layout, name="teaparty", running=lambda: True,
                                   output_tail=lambda: "")
    made.window = 1
    return made


@pytest.mark.parametrize("read, want", [
    (lambda p: p.shown("Front View Control>Zoom"), "1.500"),
    (lambda p: p.limits("Perspective View Control>Zoom"), (-5.0, 5.0)),
    (lambda p: p.state("View Controls"), "1"),
    (lambda p: p.shown("Toggle Wireframe"), "1"),
    (lambda p: p.point("Front View Control>Zoom", "up"), (374, 300)),
    (lambda p: p.point("Perspective View Control>Zoom", "down"), (351, 250)),
    (lambda p: p.point("Toggle Wireframe"), (118, 330)),
    (lambda p: p.pointer(), ("-", "arrow")),
    (lambda p: p.find("Side View Control>Zoom"), None),
], ids=["shown", "limits", "state", "checkbox", "up arrow", "down arrow", "box", "pointer", "absent"])
def test_control_read_and_placed(panel, read, want):
    assert read(panel) == want


@pytest.mark.parametrize("act, message", [
    (lambda p: p.shown("Zoom"), 'more than one "Zoom" on the panel: name its rollout'),
    (lambda p: p.shown("Side View Control>Zoom"), 'no control "Side View Control>Zoom" on the panel'),
    (lambda p: p.point("Toggle Wireframe", "up"), '"Toggle Wireframe" has no up on the panel'),
    (lambda p: p.point("Below", limit=0.5),
     '"Below" lies outside the panel\'s 304x255 window (at 8 260 296 281): close a rollout first'),
], ids=["ambiguous", "absent", "no such part", "outside the window"])
def test_control_refused(panel, act, message):
    with pytest.raises(Failure) as failure:
        act(panel)
    assert str(failure.value).startswith(message)


@pytest.mark.parametrize("line", [
    "checkbox||Toggle Wireframe|8 120 29 141|1|-|-|-",
    "checkbox||Toggle|Wireframe|8 120 29 141|1|-|-|-|-",
], ids=["a field short", "a field more"])
def test_malformed_layout_refused(line):
    with pytest.raises(Failure, match="without its nine fields"):
        parse_layout(LAYOUT + line + "\n")
