"""The page on dense screens (devicePixelRatio 2, a phone's 3): the panel is drawn at the
screen's density, one canvas pixel to a device pixel, as large on the page as on a 96-dpi screen,
and a click or a tap lands on the control under it; each view keeps its 400 x 400 picture, the
one teaparty-snapshot draws, shown at the page's scale. On a phone's width the desktop is scaled
down to fit and a tap still lands where the finger is. The "Scene Graph" window stands beside
the panel there as at density 1."""
import pytest

from teaparty_driving.site import VIEWS, PageOutline, PagePanel, SitePage, address_words, snapshot_views, unlike
from teaparty_driving.waiting import eventually

STILL = "moving-sun=0&time=10"


def density(page):
    return page.driver.execute_script("return window.devicePixelRatio;")


def panel_at_density(page, scale):
    """The panel's canvas has scale of its pixels to each CSS pixel of its size on the page before
    the page's own scaling down (a transform of the whole desktop)."""
    c = page.canvas("Control")
    css = page.driver.execute_script(
        "const s = getComputedStyle(document.getElementById(arguments[0]));"
        "return [parseFloat(s.width), parseFloat(s.height)];", c["id"])
    assert (c["width"], c["height"]) == (round(scale * css[0]), round(scale * css[1])), \
        f"the panel's canvas has {c['width']} x {c['height']} pixels shown on {css} CSS pixels"


def panel_is_usable(panel, kind="mouse"):
    """A click on a checkbox and one on a spinner's small up arrow each land on their control."""
    panel.press("Toggle Wireframe", kind=kind)
    panel.wait_shown("Toggle Wireframe", "1")
    before = float(panel.shown("Time"))
    panel.press("Time", "up", kind=kind)
    after = float(panel.wait_shown("Time", differs_from=f"{before:.3f}"))
    assert after > before, f'the up arrow of "Time" took it from {before} to {after}'


@pytest.fixture(scope="module")
def dense(site):
    """A page on a screen of two device pixels to a CSS pixel."""
    with SitePage(scale=2) as page:
        page.base = site
        yield page


def test_the_panel_is_drawn_at_the_screens_density(page, dense):
    page.open(f"{page.base}/index.html?{STILL}")
    page.wait_started()
    plain = PagePanel(page).wait_fitted()
    dense.open(f"{dense.base}/index.html?{STILL}")
    dense.wait_started()
    panel = PagePanel(dense)
    shown = panel.wait_fitted()
    assert density(dense) == 2, f"the page's devicePixelRatio is {density(dense)}"
    panel_at_density(dense, 2)
    width, height = shown["box"][2], shown["box"][3]
    # Its text and spacing grew with the density, so it takes the page's room it takes at 96 dpi.
    for dense_side, plain_side in ((width, plain["box"][2]), (height, plain["box"][3])):
        assert abs(dense_side - plain_side) <= 0.05 * plain_side, \
            f"the panel is {width} x {height} CSS pixels at density 2, {plain['box'][2:]} at 1"
    panel_is_usable(panel)


def test_the_scene_graph_window_stands_beside_the_panel_at_density_2(dense):
    """Placed by the room the panel takes on the page, not by its canvas's pixels (twice as many)."""
    dense.open(f"{dense.base}/index.html?{STILL}")
    dense.wait_started()
    PagePanel(dense).wait_fitted()
    dense.click_at("Front", 200, 200)
    dense.keys("g")
    eventually(lambda: dense.wait_started(windows=5), 30, "G in a view opened no window")
    beside, where = PageOutline(dense).beside_the_panel()
    assert beside, where


@pytest.mark.parametrize("query", ["moving-sun=0&time=12", "moving-sun=0&time=15&wireframe=1&rotate=0.3,1,0.2,40"],
                         ids=["noon", "wireframe turned"])
def test_each_view_keeps_its_picture_at_density_2(dense, work, query):
    dense.open(f"{dense.base}/index.html?{query}")
    state = dense.wait_started()
    want = snapshot_views(address_words(query), work)
    for view in VIEWS:
        c = dense.canvas(view)
        assert (c["width"], c["height"]) == (400, 400) and c["box"][2:] == [400, 400], \
            f"{view} is {c['width']} x {c['height']} pixels on {c['box'][2:]} CSS pixels"
        differing, allowed = unlike(dense.picture(view), want[view])
        assert differing <= allowed, f"?{query} at density 2: {view} differs from teaparty-snapshot's in {differing} pixels"
    assert not state["message"], state["message"]


def test_a_phone_fits_the_desktop_and_a_tap_lands_under_the_finger(page, site):
    page.open(f"{site}/index.html?{STILL}")
    page.wait_started()
    wide = {v: page.picture(v) for v in VIEWS}
    with SitePage() as phone:
        phone.as_phone(390, 844, 3)
        phone.open(f"{site}/index.html?{STILL}")
        state = phone.wait_started()
        assert density(phone) == 3, f"the phone's devicePixelRatio is {density(phone)}"
        width = phone.driver.execute_script("return document.documentElement.clientWidth;")
        assert width == 390, f"the phone's page is laid out {width} CSS pixels wide"
        right = max(c["box"][0] + c["box"][2] for c in state["canvases"])
        assert right <= width, f"the windows reach {right} on a page {width} wide"
        assert phone.driver.execute_script("return document.documentElement.scrollWidth;") <= width, \
            "the phone's page scrolls sideways"
        for view in VIEWS:
            c = phone.canvas(view)
            assert (c["width"], c["height"]) == (400, 400), f"{view}'s canvas was resized: {c}"
            assert phone.picture(view).tobytes() == wide[view].tobytes(), f"{view} draws otherwise on the phone"
        panel = PagePanel(phone)
        panel.wait_fitted()
        panel_at_density(phone, 3)
        panel_is_usable(panel, kind="touch")
