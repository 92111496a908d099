"""The page as a whole: its four windows with their titles, sizes and the desktop's places; the
whole scaled down on a narrow screen with each view drawing the same pixels; what ends the
desktop program (Escape in a view, "Quit") shows the ended screen, whose button starts again;
and a minute of the running page with nothing in its console."""
import time

import pytest
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from teaparty_driving.site import VIEWS, PagePanel, SitePage
from teaparty_driving.waiting import eventually

STILL = "moving-sun=0&time=10"

# Where app/startup.cpp puts each window, as on the desktop: Front at (10, 10), Side at
# (450, 10), Perspective at (50, 470), the panel at (900, 50).
PLACES = {"Front": (10, 10), "Side": (450, 10), "Perspective": (50, 470), "Control": (900, 50)}


def places(state):
    return {c["title"]: c for c in state["canvases"]}


def test_four_windows_with_their_titles_sizes_and_places(page):
    page.open(f"{page.base}/index.html?{STILL}")
    shown = places(page.wait_started())
    assert sorted(shown) == sorted(PLACES), f"the page's windows: {sorted(shown)}"
    for view in VIEWS:
        assert (shown[view]["width"], shown[view]["height"]) == (400, 400), f"{view}: {shown[view]}"
    # The panel sizes itself to its contents, as on the desktop.
    PagePanel(page).wait_fitted()
    front = shown["Front"]["box"]
    for title, (x, y) in PLACES.items():
        box = shown[title]["box"]
        offset = (round(box[0] - front[0]), round(box[1] - front[1]))
        assert offset == (x - 10, y - 10), f'"{title}" lies at {offset} from "Front", not {(x - 10, y - 10)}'


def test_a_narrow_screen_scales_the_page_but_not_the_views(page, site):
    page.open(f"{site}/index.html?{STILL}")
    page.wait_started()
    wide = {v: page.picture(v) for v in VIEWS}
    with SitePage(window_size=(390, 800)) as phone:
        phone.open(f"{site}/index.html?{STILL}")
        shown = places(phone.wait_started())
        width = phone.driver.execute_script("return document.documentElement.clientWidth;")
        right = max(c["box"][0] + c["box"][2] for c in shown.values())
        assert right <= width, f"the windows reach {right} on a page {width} wide"
        assert phone.driver.execute_script("return document.documentElement.scrollWidth;") <= width, \
            "the narrow page scrolls sideways"
        for view in VIEWS:
            c = shown[view]
            assert (c["width"], c["height"]) == (400, 400), f"{view}'s canvas was resized: {c}"
            assert c["box"][2] < 400, f"{view} is not scaled down: {c['box']}"
            assert phone.picture(view).tobytes() == wide[view].tobytes(), f"{view} draws otherwise when scaled"
        # The pointer still lands where it is seen: a click on the scaled panel's checkbox.
        panel = PagePanel(phone)
        panel.press("Toggle Wireframe")
        panel.wait_shown("Toggle Wireframe", "1")


@pytest.mark.parametrize("how", ["Escape in a view", "Quit"])
def test_what_ends_the_program_shows_the_ended_screen(page, how):
    page.open(f"{page.base}/index.html?{STILL}")
    page.wait_started()
    if how == "Quit":
        PagePanel(page).press("Quit")
    else:
        page.click_at("Side", 200, 200)
        page.keys(Keys.ESCAPE)
    eventually(lambda: page.state()["ended"], 20, f"{how} did not show the ended screen")
    drawn = {c["title"]: c["drawn"] for c in page.state()["canvases"]}
    time.sleep(1)
    assert {c["title"]: c["drawn"] for c in page.state()["canvases"]} == drawn, "the views draw on after the end"
    errors = [e for e in page.console() if e[0] in ("SEVERE", "WARNING")]
    assert not errors, f"ending wrote to the console: {errors}"
    page.driver.find_element(By.ID, "again").click()
    state = page.wait_started()
    assert not state["ended"], "the page started again behind the ended screen"


def test_a_minute_of_the_running_page_says_nothing_in_its_console(page):
    """The sun moving and the panel showing the time: every view and the panel draw all the
    while; nothing may be logged as an error or a warning."""
    page.console()  # what earlier tests' pages said
    page.open(f"{page.base}/index.html")
    page.wait_started()
    start = {c["title"]: c["drawn"] for c in page.state()["canvases"]}
    panel = PagePanel(page)
    panel.press("View Controls")
    end = time.monotonic() + 60
    while time.monotonic() < end:
        time.sleep(5)
    drawn = {c["title"]: c["drawn"] for c in page.state()["canvases"]}
    for title in start:
        assert drawn[title] > start[title], f'"{title}" drew nothing in a minute of a moving sun'
    noise = [e for e in page.console() if e[0] in ("SEVERE", "WARNING")]
    assert not noise, f"the page's console: {noise}"
