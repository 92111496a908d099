"""Keys as a user types them. Escape in any view window ends the program with status 0; other
keys there leave it running. In the "Control" window Escape drops what is being typed into a
field, and with no field open does nothing, the program running on. Shift+Tab (which the X
keymap makes ISO_Left_Tab) goes back to the previous spinner's field.

That a key was ignored is seen by what the program does next: X hands a program its events in
order, so once the panel shows the effect of a later click or key, the earlier keys were read,
and the program is still running."""
import pytest

from teaparty_driving import user_input
from teaparty_driving.viewer import start_viewer, stop_the_sun
from teaparty_driving.windows import VIEW_TITLES


def started_still(start_teaparty):
    """A viewer whose "Time" holds still."""
    viewer = start_viewer(start_teaparty)
    stop_the_sun(viewer.panel)
    return viewer


def typing_shows_then_escape_drops_it(panel, digits):
    """Types digits into "Time" and sees the field show them; Escape then brings back what it
    showed before."""
    before = panel.shown("Time")
    panel.type_into("Time", digits)
    panel.wait_shown("Time", digits)
    user_input.keys("Escape")
    panel.wait_shown("Time", before)
    panel.program.expect_running()


@pytest.mark.parametrize("title", VIEW_TITLES)
def test_escape_in_a_view_ends_with_0_and_other_keys_do_not(start_teaparty, title):
    program, windows, panel = start_viewer(start_teaparty)
    box = panel.point("Toggle Wireframe")  # found first: after the keys there may be no panel to ask
    user_input.keys("q", "Q", "space", "Return", window=windows[title])
    user_input.press(*box)
    panel.wait_shown("Toggle Wireframe", "1")
    program.expect_running()
    user_input.keys("Escape", window=windows[title])
    program.expect_exit(0)


def test_escape_in_the_panel_drops_the_typing_and_does_not_end_the_program(start_teaparty):
    program, windows, panel = started_still(start_teaparty)
    typing_shows_then_escape_drops_it(panel, "1234")
    # Escape and a letter with no field open: the typing after them still arrives.
    user_input.keys("Escape", "q", window=windows["Control"])
    typing_shows_then_escape_drops_it(panel, "56")
    user_input.keys("Escape", window=windows["Front"])
    program.expect_exit(0)


# "Sun Speed" comes right before "Time": Shift+Tab from the typing in "Time" applies it and opens
# "Sun Speed" with its number selected, so what is typed next replaces it.
def test_shift_tab_goes_back_from_time_to_sun_speed(start_teaparty):
    _, _, panel = started_still(start_teaparty)
    panel.type_into("Time", "7", "shift+Tab")
    panel.wait_shown("Time", "7.000")
    user_input.type_text("0.01")
    user_input.keys("Return")
    panel.wait_shown("Sun Speed", "0.010")
    assert panel.shown("Time") == "7.000", "typing into \"Sun Speed\" changed \"Time\""
