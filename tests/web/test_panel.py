"""The panel in the page through real pointer and key events, as on the desktop: a spinner
dragged, stepped and typed (a clamped and a refused value with their notes), Tab and Shift-Tab
from one spinner's typing to the next one's (the browser's own focus moving stays out of it), a
checkbox, a rollout, a pad dragged, "Rotate" dragged and flung and stopped, "Reset"; with a finger (and a
pen) as well as the mouse. After each, the views show the scene the panel holds: they match
teaparty-snapshot's pictures of the values the page's own link gives."""
import pytest
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

from teaparty_driving.site import VIEWS, PagePanel, SitePage, snapshot_views, unlike
from teaparty_driving.waiting import eventually

START = "moving-sun=0&time=10"


@pytest.fixture
def panel(page):
    page.open(f"{page.base}/index.html?{START}")
    page.wait_started()
    return PagePanel(page)


def pictures(page):
    """The three views once each has drawn a picture after now."""
    drawn = {v: page.canvas(v)["drawn"] for v in VIEWS}
    for v in VIEWS:
        page.wait_drawn(v, drawn[v])
    return {v: page.picture(v) for v in VIEWS}


def views_show_the_panels_scene(panel, work, what):
    seen = pictures(panel.page)
    want = snapshot_views(panel.view_words(), work / what.replace(" ", "-"))
    for view in VIEWS:
        differing, allowed = unlike(seen[view], want[view])
        assert differing <= allowed, (f"after {what}, {view} differs from the snapshot of "
                                      f"{panel.view_words()} in {differing} pixels")


@pytest.mark.parametrize("kind", ["mouse", "touch", "pen"])
def test_a_spinner_dragged_and_stepped(panel, work, kind):
    before = float(panel.shown("Time"))
    panel.drag("Time", 60, 0, kind=kind)
    dragged = float(panel.wait_shown("Time", differs_from=f"{before:.3f}"))
    assert dragged > before, f"a drag right on \"Time\" took it from {before} to {dragged}"
    panel.press("Time", "up", kind=kind)
    stepped = float(panel.wait_shown("Time", differs_from=f"{dragged:.3f}"))
    assert stepped > dragged, f"the up arrow took \"Time\" from {dragged} to {stepped}"
    panel.park()
    views_show_the_panels_scene(panel, work, f"a {kind} drag and step of Time")


def test_a_spinner_typed_clamped_and_refused(panel, work):
    panel.type_into("Time", "13", Keys.RETURN)
    panel.wait_shown("Time", "13.000")
    panel.type_into("Time", "99", Keys.RETURN)
    panel.wait_shown("Time", "24.000")
    panel.wait(lambda p: p.field_note("Time") == "24 is the most",
               f'99 typed into "Time" got the note {panel.field_note("Time")!r}')
    panel.type_into("Time", "1,5", Keys.RETURN)
    panel.wait(lambda p: p.field_note("Time") == "use a point: 1.5",
               f'"1,5" typed into "Time" got the note {panel.field_note("Time")!r}')
    panel.page.keys(Keys.ESCAPE)
    panel.wait(lambda p: p.field_note("Time") is None, 'Escape left the note under "Time"')
    assert panel.shown("Time") == "24.000", "the refused text changed the value"
    assert not panel.page.state()["ended"], "Escape in the panel's field ended the program"
    views_show_the_panels_scene(panel, work, "typed times")


def focused(page):
    """What the page's keys go to: the id of the focused element ("" for the page itself)."""
    return page.driver.execute_script("return document.activeElement ? document.activeElement.id : '';")


# With "Park" open the spinners on screen are "Ground Height", "Sun Speed" and "Time": Tab from the
# last comes round to the first, Shift-Tab goes back one. Each applies the typing it leaves and
# opens the next field with its number selected, so what is typed next replaces it.
def test_tab_and_shift_tab_go_from_spinner_to_spinner(panel, work):
    page = panel.page
    panel.press("Park")
    panel.wait(lambda p: p.state("Park") == "1", '"Park" did not open')
    control = page.canvas("Control")["id"]
    panel.type_into("Time", "13", Keys.TAB)
    panel.wait_shown("Time", "13.000")
    assert focused(page) == control, f"Tab took the keys from the panel to {focused(page)!r}"
    page.keys("1.5")
    panel.wait_shown("Ground Height", "1.5")
    page.keys(Keys.RETURN)
    panel.wait_shown("Ground Height", "1.500")
    panel.type_into("Time", "8")
    ActionChains(page.driver).key_down(Keys.SHIFT).send_keys(Keys.TAB).key_up(Keys.SHIFT).perform()
    panel.wait_shown("Time", "8.000")
    assert focused(page) == control, f"Shift-Tab took the keys from the panel to {focused(page)!r}"
    page.keys("0.01", Keys.RETURN)
    panel.wait_shown("Sun Speed", "0.010")
    assert (panel.shown("Time"), panel.shown("Ground Height")) == ("8.000", "1.500"), \
        "typing after Shift-Tab changed another spinner"
    assert page.driver.execute_script("return window.scrollY;") == 0, "Tab scrolled the page"
    panel.park()
    views_show_the_panels_scene(panel, work, "Tab and Shift-Tab")


def test_a_checkbox_a_rollout_and_a_pad(panel, work):
    panel.press("Toggle Wireframe")
    panel.wait_shown("Toggle Wireframe", "1")
    panel.press("View Controls")
    panel.wait(lambda p: p.state("View Controls") == "1", '"View Controls" did not open')
    panel.press("Front View Control")
    panel.wait(lambda p: p.state("Front View Control") == "1", '"Front View Control" did not open')
    pad = "Front View Control>Pan and Crane"
    before = panel.shown(pad)
    panel.drag(pad, 30, -20)
    after = panel.wait_shown(pad, differs_from=before)
    x, y = (float(v) for v in after.split())
    assert x > 0 and y > 0, f"a drag right and up took the pad to {after}: right and up are positive"
    panel.park()
    views_show_the_panels_scene(panel, work, "wireframe and a pad")


@pytest.mark.parametrize("kind", ["mouse", "touch"])
def test_rotate_dragged_flung_stopped_and_reset(panel, work, kind):
    panel.press("View Controls")
    panel.press("Perspective View Control")
    start = pictures(panel.page)["Perspective"]
    # Released while still moving: the ball keeps turning.
    panel.drag("Rotate", 40, 0, steps=6, kind=kind)
    panel.wait(lambda p: p.state("Rotate") == "1", f'"Rotate" flung by {kind} does not spin')
    one = pictures(panel.page)["Perspective"]
    two = pictures(panel.page)["Perspective"]
    assert one.tobytes() != two.tobytes(), "the spinning ball leaves the Perspective view still"
    # A click without a drag stops it.
    panel.press("Rotate", kind=kind)
    panel.wait(lambda p: p.state("Rotate") == "0", f'a {kind} tap on "Rotate" did not stop it')
    panel.park()
    views_show_the_panels_scene(panel, work, f"a {kind} fling of Rotate")
    panel.drag("Perspective View Control>Zoom", 40, 0, kind=kind)
    panel.wait_shown("Perspective View Control>Zoom", differs_from="0.000")
    panel.press("Reset", kind=kind)
    panel.wait_shown("Perspective View Control>Zoom", "0.000")
    panel.park()
    assert pictures(panel.page)["Perspective"].tobytes() == start.tobytes(), \
        "after Reset the Perspective view is not as it started"


def test_the_wheel_turns_a_spinner_and_never_scrolls_the_page(site):
    """On a page taller than the browser's window, so that the page itself could scroll."""
    with SitePage(window_size=(1400, 600)) as page:
        page.open(f"{site}/index.html?{START}")
        page.wait_started()
        panel = PagePanel(page)
        assert page.driver.execute_script("return document.documentElement.scrollHeight > innerHeight;")
        before = panel.shown("Time")
        x, y = panel.point("Time")
        page.wheel_at("Control", x, y, 2)
        after = float(panel.wait_shown("Time", differs_from=before))
        assert after > float(before), f"two notches up took \"Time\" from {before} to {after}"
        page.wheel_at("Front", 200, 200, -3)
        assert page.driver.execute_script("return window.scrollY;") == 0, "the wheel over a canvas scrolled the page"
