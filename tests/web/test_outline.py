"""The "Scene Graph" window in the page, as on the desktop: opened by ?outline=1 (the viewer's
--outline, read by the same entry) or by G in a view, beside the panel, hidden by G again; its
picture the desktop window's under Xvfb; the pointer on "teacup" lighting the cup in the views as
teaparty-snapshot --highlight draws it; the step keys and buttons walking the views from the sky
to the whole scene as the snapshot tool's --walk frames show it; Escape in it lets the focus go
and ends nothing, while Escape in a view still ends the program with the ended screen."""
import os

import pytest
from PIL import Image
from selenium.webdriver.common.keys import Keys

from teaparty_driving.display import Display
from teaparty_driving.pictures import differing_pixels, wait_still, window_picture
from teaparty_driving.program import Teaparty
from teaparty_driving.site import LEVELS, VIEWS, PageOutline, address_words, snapshot_views, unlike
from teaparty_driving.snapshot import run_snapshot, said
from teaparty_driving.user_input import park
from teaparty_driving.waiting import eventually
from teaparty_driving.windows import wait_window

TITLE = PageOutline.TITLE
STILL = "moving-sun=0&time=14"  # a still scene: a picture changes only when the outline changes it
SKY = "0 of 17: nothing drawn yet, only the sky"
SIX = "6 of 17: sprout, child of branch; push, draw, pop; back to trunk's frame for branch_2"
TEXT_PIXELS = 16
DONE = "17 of 17: teaspoon, child of teacup; push, draw, pop; back to the camera's frame: the walk is done"


def open_outline(page, query=STILL):
    page.open(f"{page.base}/index.html?{query}&outline=1")
    state = page.wait_started(windows=5)
    assert not state["message"], f"the page refused ?{query}&outline=1: {state['message']}"
    return PageOutline(page)


def pictures(page, titles=VIEWS):
    """The windows once each has drawn a picture after now."""
    drawn = {t: page.canvas(t)["drawn"] for t in titles}
    for t in titles:
        page.wait_drawn(t, drawn[t])
    return {t: page.picture(t) for t in titles}


def off_the_windows(page):
    """The pointer onto the page's bar, off every canvas (the outline then lights nothing)."""
    actions, p = page.pointer()
    p.move_to_location(5, 5)
    actions.perform()


def test_g_in_a_view_opens_it_beside_the_panel_and_g_hides_it(page):
    page.open(f"{page.base}/index.html?{STILL}")
    page.wait_started()
    assert TITLE not in [c["title"] for c in page.state()["canvases"]], "a window nobody asked for"
    page.click_at("Front", 200, 200)
    page.keys("g")
    eventually(lambda: page.wait_started(windows=5), 30, "G in a view opened no window")
    outline = PageOutline(page)
    assert outline.rows()[:4] == ["environment", "sun", "ground", "trunk"]
    assert len(outline.rows()) == 17
    c = page.canvas(TITLE)
    assert (c["width"], c["height"]) == (560, 720)
    beside, where = outline.beside_the_panel()
    assert beside, where
    page.click_at("Side", 200, 200)
    page.keys("g")
    eventually(lambda: not page.canvas(TITLE)["shown"], 20, "G did not hide the window")
    page.click_at("Perspective", 200, 200)
    page.keys("G")
    eventually(lambda: page.canvas(TITLE)["shown"], 20, "G did not show the window again")
    assert not page.state()["ended"]


@pytest.fixture(scope="module")
def desktop_outline(tmp_path_factory):
    """The desktop viewer's "Scene Graph" window under Xvfb, the pointer off it: its picture."""
    work = tmp_path_factory.mktemp("desktop-outline")
    saved = os.environ.get("DISPLAY")
    with Display(screen="1920x1080x24") as d:
        os.environ["DISPLAY"] = d.name
        program = Teaparty(work, [*address_words(STILL), "--outline"])
        try:
            window = wait_window(TITLE, program)
            park()
            # mapped before it first draws: its rows' text shows once it has
            eventually(lambda: len(window_picture(window).getcolors(1 << 16) or []) > 2, 30,
                       "the desktop's outline drew nothing", program=program)
            yield wait_still(window)
        finally:
            program.stop()
            if saved is None:
                os.environ.pop("DISPLAY", None)
            else:
                os.environ["DISPLAY"] = saved


def test_the_window_shows_what_the_desktop_window_shows(page, work, desktop_outline):
    """Text, tree lines, buttons and the lines below them: the same glyphs at the same pixels.
    llvmpipe and SwiftShader fill these axis-aligned quads and half-pixel lines alike and the
    glyphs are the same bits (one pixel of the 403,200 differed here): at most TEXT_PIXELS may
    be more than 13 levels apart, fewer than a single glyph drawn a pixel aside (a Helvetica
    letter has 10 to 40 pixels lit, and moving it changes twice that)."""
    open_outline(page)
    off_the_windows(page)
    page.wait_drawn(TITLE, 0)  # it draws when what it shows changes, not every frame
    seen = eventually(lambda: (lambda p: len(p.getcolors(1 << 16) or []) > 2 and p)(page.picture(TITLE)), 30,
                      "the page's outline shows nothing")
    assert seen.size == desktop_outline.size == (560, 720)
    differing, allowed = differing_pixels(seen, desktop_outline, LEVELS), TEXT_PIXELS
    print(f"the page's outline against the desktop's: {differing} pixels beyond {LEVELS} levels (at most {allowed}),"
          f" {differing_pixels(seen, desktop_outline)} differing at all")
    if differing > allowed:
        seen.save(work / "page-outline.png")
        desktop_outline.save(work / "desktop-outline.png")
    assert differing <= allowed, (f"the page's outline differs from the desktop's in {differing} pixels (at most "
                                  f"{allowed}); TEAPARTY_E2E_KEEP keeps both pictures in {work}")
    text = [(x, y) for x in range(10, 400) for y in range(8, 30) if desktop_outline.getpixel((x, y))[0] > 200]
    assert len(text) > 200, "the desktop's window shows no title line to compare"


def test_the_pointer_on_teacup_lights_the_teacup_as_the_snapshot_tool_draws_it(page, work):
    page.console()  # what earlier tests' pages said
    outline = open_outline(page)
    off_the_windows(page)
    plain = pictures(page)
    want = snapshot_views([*address_words(STILL), "--highlight", "teacup"], work / "lit")
    page.move_to(TITLE, *outline.row_centre("teacup"))
    outline.wait("lit", "15")
    seen = pictures(page)
    for view in ("Front", "Perspective"):
        assert differing_pixels(seen[view], plain[view]) > 0, f'"{view}" did not light up the teacup'
        differing, allowed = unlike(seen[view], want[view])
        if differing > allowed:
            seen[view].save(work / f"page-{view.lower()}.png")
        assert differing <= allowed, (f'"{view}" with the teacup lit differs from --highlight teacup in '
                                      f"{differing} pixels (at most {allowed})")
    off_the_windows(page)
    outline.wait("lit", "-1")
    back = pictures(page)
    for view in VIEWS:
        assert differing_pixels(back[view], plain[view]) == 0, f'"{view}" is not the plain picture again'
    noise = [e for e in page.console() if e[0] in ("SEVERE", "WARNING")]
    assert not noise, f"the page's console with the outline open: {noise}"



def walk_frame(work, step):
    """The Front view at a step of the walk, as teaparty-snapshot --walk films it."""
    done = run_snapshot(*address_words(STILL), "--walk", "--out", work / "film", "--frames-dir", work / "frames")
    assert done.status == 0, said(done)
    return Image.open(work / "frames" / f"walk-{step + 1:04d}.png").convert("RGB").crop((0, 20, 400, 420))


def test_step_keys_and_buttons_walk_the_views_as_the_desktop_does(page, work):
    outline = open_outline(page)
    whole = pictures(page)["Front"]
    page.click_at(TITLE, 5, 715)  # below every row and button: the keys go to the window
    page.keys(Keys.HOME)
    outline.wait("step", SKY)
    sky = pictures(page)["Front"]
    assert len(sky.getcolors()) == 1, "step 0 shows more than the sky"

    page.keys(*[Keys.ARROW_RIGHT] * 6)
    outline.wait("step", SIX)
    tree = pictures(page)["Front"]
    differing, allowed = unlike(tree, walk_frame(work, 6))
    assert differing <= allowed, f"step 6's Front view differs from --walk's frame in {differing} pixels"

    page.keys(Keys.END)
    outline.wait("step", DONE)
    assert differing_pixels(pictures(page)["Front"], whole) == 0, "the walk's last step is not the whole scene"

    x, y, w, h = outline.box("button", "< Previous")
    page.click_at(TITLE, x + w // 2, y + h // 2)
    eventually(lambda: (outline.value("step") or "").startswith("16 of 17: teacup, "), 20,
               lambda: f"Previous did not step back to the teacup: {outline.value('step')!r}")
    x, y, w, h = outline.box("button", "Next >")
    page.click_at(TITLE, x + w // 2, y + h // 2)
    outline.wait("step", DONE)

    page.keys(Keys.ESCAPE)  # in the outline: lets the focus go, ends nothing
    # Input is handled in order: once a click given after the Escape has stepped back, the
    # Escape has been handled too.
    x, y, w, h = outline.box("button", "< Previous")
    page.click_at(TITLE, x + w // 2, y + h // 2)
    eventually(lambda: (outline.value("step") or "").startswith("16 of 17: teacup, "), 20,
               lambda: f"Previous after Escape did not step back: {outline.value('step')!r}")
    assert not page.state()["ended"], "Escape in the outline ended the program"
    page.click_at("Side", 200, 200)
    page.keys(Keys.ESCAPE)
    eventually(lambda: page.state()["ended"], 20, "Escape in a view did not show the ended screen")
