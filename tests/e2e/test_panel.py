"""The "Control" window used with the mouse as a user uses it (press, a short pause, release):
clearing "Toggle Moving Sun" freezes the sky and the "Time" field; a quick click on its up arrow,
the mouse kept still, shows the new value with no further input; with the scene still, the
pointer resting on the "Time" field is shown (highlight, pointer shape, tooltip) and nothing is
redrawn after; a wheel notch over it steps it, one over a header scrolls the panel; "Toggle
Wireframe" turns every view to outlines and back; opening a rollout grows the window and closing
it shrinks it back; typing into "Time" and leaving with Tab keeps the typing; the rollout headers
are shaded by depth; "Quit" ends the program with 0.

Controls are found where the panel says it drew them (its layout); what they do is seen in
pictures of the panel and the views. Where a check is that something does NOT change, it holds
across the program's own progress (Program.run_for: its main thread working on for so long),
not across a pause of the test's."""
import re

import pytest

from teaparty_driving import user_input
from teaparty_driving.controls import control, rollout_paths
from teaparty_driving.pictures import identical, pixel, share, window_picture
from teaparty_driving.viewer import start_viewer, stop_the_sun
from teaparty_driving.waiting import eventually
from teaparty_driving.windows import VIEW_TITLES, geometry

START_ROLLOUTS = [(">View Controls", "0"), (">Environment", "1"), ("Environment>Park", "0"),
                  ("Environment>Tea party", "0")]


@pytest.fixture
def viewer(start_teaparty):
    viewer = start_viewer(start_teaparty)
    viewer.panel.park()
    return viewer


@pytest.fixture
def still(viewer):
    """The viewer with the sun stopped: the scene and "Time" hold still."""
    stop_the_sun(viewer.panel)
    return viewer


# ---- looking at the windows --------------------------------------------------------------------

def views(viewer):
    return {title: window_picture(viewer.windows[title]) for title in VIEW_TITLES}


def views_all(viewer, pictures, same):
    """Whether every view now equals (same) or differs from (not same) its picture."""
    now = views(viewer)
    return all(identical(now[t], pictures[t]) == same for t in VIEW_TITLES)


def settled_views(viewer):
    """Pictures of the views once they hold still across half a second of the program's work."""
    def held():
        before = views(viewer)
        viewer.program.run_for(0.5)
        return before if views_all(viewer, before, same=True) else None
    return eventually(held, 60, "the views did not hold still", program=viewer.program)


def time_row(viewer):
    """The "Time" row of a fresh picture of the panel."""
    _, y0, _, y1 = viewer.panel.control("Time").rect
    picture = window_picture(viewer.panel.window)
    return picture.crop((0, y0, picture.width, y1))


def sky_per_mille(picture):
    """Per mille of the picture's pixels that have the colour of its top-left corner, the sky."""
    sky = pixel(picture, 0, 0)
    return int(1000 * share(picture, lambda c: c == sky))


def one_step_up(before, after):
    """One step of "Time" up with the sun still: to the next tenth of an hour."""
    a, b = float(before), float(after)
    return b > a and b - a <= 0.1005 and re.search(r"\.\d00$", after)


def panel_height(viewer):
    return geometry(viewer.panel.window).height


# ---- the tests ---------------------------------------------------------------------------------

def test_start_up_rollouts_and_headers_shaded_by_depth(viewer):
    panel = viewer.panel
    # "View Controls", "Environment", and inside it "Park" and "Tea party"; only "Environment" open.
    assert panel.rollouts() == START_ROLLOUTS, "the rollouts at start-up"
    picture = window_picture(panel.window)
    lines = panel.lines()

    def header(name):  # the colour a header is drawn in, 6 pixels in from its right end
        _, y0, x1, y1 = panel.find(name, lines).rect
        return pixel(picture, x1 - 6, (y0 + y1) // 2)

    def luma(rgb):
        return int(0.3 * rgb[0] + 0.59 * rgb[1] + 0.11 * rgb[2])

    background = pixel(picture, 2, 2)
    outer, inner = header("View Controls"), header("Park")
    assert outer != background and inner != background, \
        f"a header has the panel's background colour {background}: View Controls {outer}, Park {inner}"
    assert luma(outer) > luma(inner), f"the top-level header {outer} is not brighter than the nested one {inner}"
    assert (header("Environment"), header("Tea party")) == (outer, inner), "headers of one depth differ"


def test_clearing_moving_sun_freezes_time_and_the_views(viewer):
    program, panel = viewer.program, viewer.panel
    moving = time_row(viewer)
    eventually(lambda: not identical(time_row(viewer), moving), 20,
               'the "Time" field did not change while the sun moves', program=program)

    stop_the_sun(panel)
    program.run_for(1)
    row, shown, pictures = time_row(viewer), panel.shown("Time"), views(viewer)
    program.run_for(2)
    assert identical(time_row(viewer), row), 'the "Time" field still changes after "Toggle Moving Sun" was cleared'
    assert panel.shown("Time") == shown, f'"Time" went on from {shown} to {panel.shown("Time")}'
    now = views(viewer)
    for title in VIEW_TITLES:
        assert identical(now[title], pictures[title]), f'"{title}" still changes after "Toggle Moving Sun" was cleared'


def test_a_quick_click_on_an_arrow_shows_without_further_input(still):
    panel = still.panel
    before = panel.shown("Time")
    # The pointer rests on the up arrow first, so that the arrow is drawn hovered in both pictures
    # and only the number can tell them apart.
    user_input.move(*panel.point("Time", "up"))
    panel.wait(lambda p: p.pointer()[0] == "Environment>Time", 'the pointer on the "Time" arrow was not seen there')
    row = time_row(still)
    user_input.tap()
    # The mouse kept still and nothing else done: the layout and the screen show the new value.
    after = panel.wait_shown("Time", differs_from=before)
    eventually(lambda: not identical(time_row(still), row), 20,
               f'the "Time" row on the screen still looks as it did at {before}', program=still.program)
    assert one_step_up(before, after), f'one click on the "Time" up arrow went from {before} to {after}'


def test_resting_on_time_shows_highlight_pointer_and_tooltip_then_nothing_is_redrawn(still):
    program, panel = still.program, still.panel
    unhovered = window_picture(panel.window)
    x, y = panel.point("Time")
    # The pointer comes onto the field in 17 small steps and rests there.
    user_input.glide([(x - 2 * i, y + 2 * i) for i in range(17, -1, -1)])
    panel.wait(lambda p: p.pointer() == ("Environment>Time", "left-right"),
               'the pointer at rest on "Time" was not seen there with its left-right shape')
    panel.wait(lambda p: p.tooltip(), 'no tooltip came while the pointer rested on "Time"')
    tip = next(l.rect for l in panel.lines() if l.kind == "tooltip")

    def tooltip_on_screen():
        hovered = window_picture(panel.window)
        return hovered if not identical(hovered.crop(tip), unhovered.crop(tip)) else None
    hovered = eventually(tooltip_on_screen, 20, f"the tooltip's place {tip} shows no tooltip on the screen",
                         program=program)
    x0, y0, _, _ = panel.control("Time").rect
    assert pixel(hovered, x0 + 4, y0 + 3) != pixel(unhovered, x0 + 4, y0 + 3), \
        f'the "Time" field under the pointer is drawn as it was before ({pixel(hovered, x0 + 4, y0 + 3)})'

    # Nothing changes now, so nothing is drawn: not while the program works on for a second and
    # a half (every redraw the panel could still owe, paced or delayed, is due well within that).
    at_rest, layout = program.frames_shown(), panel.text()
    program.run_for(1.5)
    drawn = program.frames_shown() - at_rest
    assert drawn == 0, f"the panel drew {drawn} frames with nothing changing"
    assert panel.text() == layout, "the panel's layout changed with nothing changing"


def test_a_wheel_notch_over_time_steps_it(still):
    panel = still.panel
    before = panel.shown("Time")
    user_input.wheel(*panel.point("Time"), up=True)
    after = panel.wait_shown("Time", differs_from=before)
    assert one_step_up(before, after), f'one wheel notch up over "Time" went from {before} to {after}'


def test_wireframe_turns_every_view_to_outlines_and_back(still):
    solid = settled_views(still)
    still.panel.click("Toggle Wireframe")
    # The frozen views change only if they still redraw.
    eventually(lambda: views_all(still, solid, same=False), 20,
               'the views did not change after "Toggle Wireframe" was set', program=still.program)
    wire = settled_views(still)
    for title in VIEW_TITLES:
        # Outlines leave most of what the solid shapes covered showing the sky.
        assert sky_per_mille(wire[title]) >= sky_per_mille(solid[title]) + 50, \
            (f'"{title}" in wireframe shows {sky_per_mille(wire[title])} per mille sky against '
             f"{sky_per_mille(solid[title])} solid; expected outlines")

    still.panel.click("Toggle Wireframe")
    eventually(lambda: views_all(still, solid, same=True), 20,
               "the views did not return to their very same solid pictures", program=still.program)


def test_a_rollout_opening_grows_the_window_and_closing_shrinks_it_back(viewer):
    panel = viewer.panel
    height0 = panel_height(viewer)
    panel.click("View Controls")
    panel.wait(lambda p: panel_height(viewer) > height0, 'the panel did not grow when "View Controls" opened')
    panel.wait_fitted()
    # Its three view rollouts appear, closed.
    rollouts = panel.rollouts()
    assert len(rollouts) == 7 and rollouts[1] == ("View Controls>Perspective View Control", "0"), \
        f'with "View Controls" open the rollouts are {rollouts}'

    panel.click("View Controls")
    panel.wait(lambda p: panel_height(viewer) == height0, 'the panel did not shrink back when "View Controls" closed')


def test_typing_into_time_and_leaving_with_tab_keeps_the_typing(still):
    panel = still.panel
    pretype = views(still)
    sky_before = pixel(pretype["Front"], 4, 4)
    panel.type_into("Time", "13", "Tab", "Escape")  # Escape closes the field Tab opened
    panel.park()
    panel.wait_shown("Time", "13.000")
    eventually(lambda: views_all(still, pretype, same=False), 20,
               'the views did not change after 13 was typed into "Time" and Tab pressed', program=still.program)
    # The day's light in the Front sky.
    eventually(lambda: sum(pixel(window_picture(still.windows["Front"]), 4, 4)) > sum(sky_before) + 100, 20,
               f'the Front view\'s sky stayed near {sky_before} after 13 was typed into "Time"',
               program=still.program)


def test_a_typed_value_past_its_limit_or_with_a_comma_says_so(still):
    panel = still.panel
    panel.type_into("Time", "99", "Return")
    panel.wait_shown("Time", "24.000")
    panel.wait(lambda p: p.field_note("Time") == "24 is the most",
               f'99 typed into "Time" became 24 with the note {panel.field_note("Time")!r}')
    # The panel is still: the note goes by itself, with no input to bring a frame.
    panel.wait(lambda p: p.field_note("Time") is None, 'the note under "Time" did not go', limit=30)
    panel.type_into("Time", "1,5", "Return")
    panel.wait(lambda p: p.field_note("Time") == "use a point: 1.5",
               f'"1,5" typed into "Time" got the note {panel.field_note("Time")!r}')
    user_input.keys("Escape")
    panel.wait(lambda p: p.field_note("Time") is None, 'Escape left the note under "Time"')
    assert panel.shown("Time") == "24.000"


def test_a_typed_values_note_moves_no_row_and_a_click_aimed_below_it_lands(still):
    """The note on a clamped typing lies over the panel: every row stays where it was, and a
    click where "Toggle Wireframe" was before the note came toggles it while the note shows."""
    panel = still.panel

    def rows():
        return {(line.parent, line.label): line.rect for line in panel.lines()
                if line.kind not in ("pointer", "tooltip", "note")}

    before = rows()
    aim = panel.point("Toggle Wireframe")
    assert panel.shown("Toggle Wireframe") == "0"
    panel.type_into("Sun Speed", "99", "Return")
    most = f"{control('sun-speed').high:g} is the most"
    panel.wait(lambda p: p.field_note("Sun Speed") == most,
               f'99 typed into "Sun Speed" got the note {panel.field_note("Sun Speed")!r}')
    moved = {name: (was, rows().get(name)) for name, was in before.items() if rows().get(name) != was}
    assert not moved, f"rows moved when the note came: {moved}"
    user_input.press(*aim)
    panel.park()
    panel.wait_shown("Toggle Wireframe", "1")
    panel.click("Toggle Wireframe")
    panel.wait_shown("Toggle Wireframe", "0")


def test_no_tooltip_over_what_a_click_opened_nor_while_typing(still):
    program, panel = still.program, still.panel
    panel.press("View Controls")  # the pointer stays on the header
    panel.wait(lambda p: p.state("View Controls") == "1", '"View Controls" did not open')
    program.run_for(1.5)
    assert panel.tooltip() is None, f"after the click a tooltip lies over the rollouts it opened: {panel.tooltip()!r}"
    panel.click("View Controls")
    panel.wait(lambda p: p.state("View Controls") == "0", '"View Controls" did not close')
    panel.type_into("Time", "7")
    program.run_for(1.5)
    assert panel.tooltip() is None, f'while "Time" is typed into a tooltip shows: {panel.tooltip()!r}'
    user_input.keys("Escape")


def test_the_wheel_over_a_header_scrolls_the_panel_and_steps_nothing(still):
    panel = still.panel
    height0 = panel_height(still)

    def quit_below():  # the panel's last row lies below its window: there is something to scroll
        return panel.control("Quit").rect[3] > panel_height(still)
    for name in [path.split(" > ")[-1] for path in rollout_paths()]:
        if quit_below():
            break
        panel.open_rollout(name)
    assert quit_below(), 'with every rollout open, "Quit" still lies inside the panel\'s window: nothing to scroll'

    def header_top(name="View Controls"):
        return panel.control(name).rect[1]

    def values():
        return [(f"{l.parent}>{l.label}", l.shown) for l in panel.lines() if l.label]
    values_before, top_before = values(), header_top()
    user_input.wheel(*panel.point("View Controls"), up=False)
    panel.wait(lambda p: header_top() < top_before,
               'a wheel notch down over the header "View Controls" did not scroll the panel')
    panel.park()
    still.program.run_for(0.5)
    now = values()
    changed = [(was, then) for was, then in zip(values_before, now) if was != then]
    assert now == values_before, f"the wheel over a header changed what the panel shows (was, now): {changed[:3]}"

    # Back up by the wheel over a header still in the window, then the groups closed again.
    height = panel_height(still)
    visible = next((f"{l.parent}>{l.label}" for l in panel.lines()
                    if l.kind == "rollout" and l.rect[1] >= 0 and l.rect[3] < height), None)
    assert visible, "no rollout header left in the panel's window after scrolling"
    user_input.wheel(*panel.point(visible), up=True, clicks=2)
    panel.wait(lambda p: header_top() == top_before,
               f'two wheel notches up over "{visible}" did not scroll the panel back')
    panel.park()
    for name in ["View Controls", "Park", "Tea party"]:
        panel.close_rollout(name)
    panel.wait(lambda p: panel_height(still) == height0, "the panel did not shrink back once the groups closed")


def test_quit_ends_the_program_with_0(viewer):
    viewer.panel.press("Quit")
    viewer.program.expect_exit(0)
