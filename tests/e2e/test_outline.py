"""The "Scene Graph" window as a learner uses it: opened by --outline or by G in a view (and
never without either), the pointer on a node lighting up that node in the views as
teaparty-snapshot --highlight draws it, keys stepping the walk from the sky to the whole
scene, and --walk's film frames showing the same steps."""
import os
import re
from pathlib import Path

import pytest

from teaparty_driving import paths
from teaparty_driving.display import Display
from teaparty_driving.pictures import compare_golden, differing_pixels, read_picture, wait_still, window_picture
from teaparty_driving.snapshot import run_snapshot
from teaparty_driving.user_input import keys, move, park
from teaparty_driving.waiting import eventually
from teaparty_driving.windows import find_windows, geometry, wait_all_windows, wait_window

TITLE = "Scene Graph"
# A still scene, so that a picture changes only when the outline changes it.
STILL = ("--moving-sun=0", "--time=14")


@pytest.fixture(scope="module")
def display():
    """A screen wide enough for the window beside the panel (no window manager: windows stand
    where the program puts them)."""
    saved = os.environ.get("DISPLAY")
    with Display(screen="1920x1080x24") as d:
        os.environ["DISPLAY"] = d.name
        try:
            yield d
        finally:
            if saved is None:
                os.environ.pop("DISPLAY", None)
            else:
                os.environ["DISPLAY"] = saved


class Outline:
    """The window's own report of where its rows and buttons lie and where the walk stands
    (TEAPARTY_OUTLINE_LAYOUT_FILE), read as the panel's layout is."""

    def __init__(self, program, report):
        self.program, self.report = program, report
        self.window = wait_window(TITLE, program)
        eventually(lambda: report.exists() and "step " in report.read_text(), 20,
                   "the outline wrote no layout", program=program)

    def lines(self):
        return self.report.read_text().splitlines()

    def rows(self):
        return [line.split()[1] for line in self.lines() if line.startswith("row ")]

    def row_centre(self, name):
        g = geometry(self.window)
        for line in self.lines():
            part = line.split()
            if part[0] == "row" and part[1] == name:
                x, y, w, h = map(int, part[2:6])
                return g.x + x + min(w, 120) // 2, g.y + y + h // 2
        raise AssertionError(f"no row {name} in the outline")

    def value(self, key):
        for line in self.lines():
            if line.startswith(key + " "):
                return line[len(key) + 1:]
        return None

    def wait(self, key, want):
        eventually(lambda: self.value(key) == want, 20, f"the outline's {key} did not become {want!r}"
                   f" (it is {self.value(key)!r})", program=self.program)


def start(start_teaparty, work, *args):
    report = work / "outline-layout"
    program = start_teaparty(*STILL, *args, env=dict(os.environ, TEAPARTY_OUTLINE_LAYOUT_FILE=str(report)))
    return program, wait_all_windows(program), report


def test_without_the_option_only_g_in_a_view_opens_it_and_g_hides_it(start_teaparty, work):
    program, ids, report = start(start_teaparty, work)
    program.wait_layout()
    wait_still(ids["Front"])
    assert find_windows(TITLE) == [], "a window the user did not ask for"
    keys("g", window=ids["Front"])
    outline = Outline(program, report)
    assert outline.rows()[:4] == ["environment", "sun", "ground", "trunk"]
    assert len(outline.rows()) == 17
    keys("g", window=ids["Side"])
    eventually(lambda: find_windows(TITLE) == [], 20, "G did not hide the window", program=program)
    keys("g", window=ids["Perspective"])
    wait_window(TITLE, program)
    program.expect_running()


def test_the_pointer_on_a_node_lights_it_up_as_the_snapshot_tool_draws_it(start_teaparty, work):
    program, ids, report = start(start_teaparty, work, "--outline")
    outline = Outline(program, report)
    park()
    plain = {title: wait_still(ids[title]) for title in ("Front", "Perspective")}
    done = run_snapshot(*STILL, "--highlight", "teacup", "--out", work / "lit")
    assert done.status == 0, done.err

    move(*outline.row_centre("teacup"))
    outline.wait("lit", "15")
    for title, picture in plain.items():
        shot = work / f"{title}.png"
        eventually(lambda: differing_pixels(window_picture(ids[title]), picture) > 0, 20,
                   f'"{title}" did not light up the teacup', program=program)
        wait_still(ids[title]).save(shot)
        why = compare_golden(work / "lit" / f"{title.lower()}.png", shot, work / f"{title}.diff.png")
        assert why is None, f'"{title}" with the teacup lit differs from --highlight teacup: {why}'

    park()
    outline.wait("lit", "-1")
    for title, picture in plain.items():
        eventually(lambda: differing_pixels(window_picture(ids[title]), picture) == 0, 20,
                   f'"{title}" is not the plain picture again once the pointer left', program=program)
    program.expect_running()


def test_keys_step_the_walk_from_the_sky_to_the_whole_scene(start_teaparty, work):
    program, ids, report = start(start_teaparty, work, "--outline")
    outline = Outline(program, report)
    park()
    whole = wait_still(ids["Front"])

    keys("Home", window=outline.window)
    outline.wait("step", "0 of 17: nothing drawn yet, only the sky")
    sky = wait_still(ids["Front"])
    assert len(sky.getcolors()) == 1, "step 0 shows more than the sky"

    keys(*["Right"] * 6, window=outline.window)
    outline.wait("step", "6 of 17: sprout, child of branch; push, draw, pop; back to trunk's frame for branch_2")
    tree = wait_still(ids["Front"])
    assert 0 < differing_pixels(tree, sky) < differing_pixels(whole, sky), "step 6 is neither sky nor the whole scene"

    keys("End", window=outline.window)
    outline.wait("step", "17 of 17: teaspoon, child of teacup; push, draw, pop; back to the camera's frame: the walk is done")
    eventually(lambda: differing_pixels(window_picture(ids["Front"]), whole) == 0, 20,
               "the walk's last step is not the whole scene", program=program)

    keys("space", window=outline.window)  # play from the start, to the end
    outline.wait("step", "0 of 17: nothing drawn yet, only the sky")
    outline.wait("step", "17 of 17: teaspoon, child of teacup; push, draw, pop; back to the camera's frame: the walk is done")
    program.expect_running()


def test_the_walks_film_frames_are_its_steps(work):
    done = run_snapshot(*STILL, "--walk", "--out", work / "film", "--frames-dir", work / "frames")
    assert done.status == 0, done.err
    assert (work / "film" / "walk.webp").exists()
    frames = sorted((work / "frames").glob("walk-*.png"))
    assert [f.name for f in frames] == [f"walk-{k:04d}.png" for k in range(1, 19)]
    plain = run_snapshot(*STILL, "--tile", "--out", work / "plain")
    assert plain.status == 0, plain.err
    whole = read_picture(work / "plain" / "tiled.png")
    first, last = read_picture(frames[0]), read_picture(frames[-1])
    assert last.size == (whole.width, whole.height + 20), "a walk's frame is the tiled views over the step's line"
    views = (0, 0, whole.width, whole.height)
    assert differing_pixels(last.crop(views), whole) == 0, "the last step is the whole scene"
    # The first frame is the sky alone: within each view only its colour.
    front = first.crop((0, 20, 400, 420))
    assert len(front.getcolors()) == 1
    for a, b in zip(frames, frames[1:]):
        if differing_pixels(read_picture(a).crop(views), read_picture(b).crop(views)) == 0:
            # a node that draws nothing (the root) adds no pixel; every other step does
            assert a == frames[0], f"{b.name} adds nothing to {a.name}"


@pytest.mark.parametrize("args, message", [
    (("--highlight", "teapt"), "--highlight: 'teapt' is not a node of the scene graph"),
    (("--walk", "--from", "3"), "--walk and --from: a film of the walk has a frame a step"),
    (("--walk", "--view", "front"), "--walk shows the three views side by side"),
])
def test_refused_teaching_options(work, args, message):
    done = run_snapshot(*args, "--out", work / "none")
    assert done.status == 2, done.err
    assert message in done.err
    assert not (work / "none").exists()
