"""After start-up the three 400 x 400 view windows and the "Control" window stand where the
program puts them, under their titles, one of each, and the program keeps running."""
import re

import pytest

from teaparty_driving import paths, x11
from teaparty_driving.panel import Panel
from teaparty_driving.program import Teaparty
from teaparty_driving.windows import TITLES, find_windows, geometry, wait_all_windows, wait_window


@pytest.fixture(scope="module")
def started(display, tmp_path_factory):
    program = Teaparty(tmp_path_factory.mktemp("windows"))
    try:
        yield program, wait_all_windows(program)
    finally:
        program.stop()


@pytest.mark.parametrize("title, place", [
    ("Front", (10, 10, 400, 400)),
    ("Side", (450, 10, 400, 400)),
    ("Perspective", (50, 470, 400, 400)),
])
def test_view_window_place(started, title, place):
    _, ids = started
    assert tuple(geometry(ids[title])) == place, f'"{title}": x y width height'


def test_control_window_place(started):
    program, ids = started
    g = geometry(ids["Control"])
    assert (g.x, g.y) == (900, 50), '"Control" stands at (900, 50)'
    assert g.width > 0 and g.height > 0, f'"Control" has no area: {g.width} x {g.height}'
    # its first layout came, so its panel was drawn
    Panel(program)


def test_one_window_of_each_title_and_still_running(started):
    program, _ = started
    for title in TITLES:
        assert len(find_windows(title)) == 1, f'windows titled "{title}"'
    program.expect_running()


def expect_menu_entrys_class(title, window):
    """A desktop matches windows to teaparty.desktop by WM_CLASS (its StartupWMClass); a window
    without one shows in the launcher as an unknown program."""
    desktop = (paths.SOURCE_DIR / "packaging" / "teaparty.desktop").read_text()
    wm_class = re.search(r"^StartupWMClass=(.+)$", desktop, re.M).group(1)
    said = x11.run(["xprop", "-id", str(window), "WM_CLASS"], what=f"WM_CLASS of {title}")
    assert said.strip() == f'WM_CLASS(STRING) = "{wm_class}", "{wm_class}"', f'"{title}": {said}'


def test_every_window_carries_the_menu_entrys_class(started):
    _, ids = started
    for title, window in ids.items():
        expect_menu_entrys_class(title, window)


def test_the_scene_graph_window_carries_it_too(start_teaparty):
    program = start_teaparty("--outline")
    expect_menu_entrys_class("Scene Graph", wait_window("Scene Graph", program))
