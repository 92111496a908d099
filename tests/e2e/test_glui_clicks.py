"""Fast clicks in the real "Control" window, press and release sent back to back as a test tool
or a touchpad tap sends them: a click on the first rollout's header opens it and the window grows
to its contents; a flood of clicks is worked off at once, so a click aimed after it shows
promptly; a click on "Quit" (the last control) ends with 0."""
from teaparty_driving import user_input
from teaparty_driving.viewer import start_viewer
from teaparty_driving.windows import geometry

FLOOD = 2000  # clicks on "Toggle Moving Sun": an even number, so it ends set


def fast_click(panel, name):
    user_input.fast_click(*panel.point(name))


def test_fast_clicks_open_a_rollout_survive_a_flood_and_quit(start_teaparty):
    # Once the panel has sized itself to its contents: a resize still to come would otherwise pass
    # for the click's effect.
    program, _, panel = start_viewer(start_teaparty)
    height = geometry(panel.window).height

    fast_click(panel, "View Controls")
    grown = panel.wait(lambda p: geometry(p.window).height != height and geometry(p.window).height,
                       f"the Control window stayed {height} pixels tall")
    assert grown > height, f"opening a rollout shrank the window ({height} -> {grown})"
    assert panel.state("View Controls") == "1", "the fast click did not open \"View Controls\""
    panel.wait_fitted()

    # As fast as X takes them, then one on "Toggle Wireframe". Worked off a frame at a time, they
    # took minutes.
    user_input.fast_click(*panel.point("Toggle Moving Sun"), repeat=FLOOD, limit=120)
    fast_click(panel, "Toggle Wireframe")
    panel.wait_shown("Toggle Wireframe", "1", limit=30)
    panel.wait_shown("Toggle Moving Sun", "1")

    fast_click(panel, "Quit")
    program.expect_exit(0)
