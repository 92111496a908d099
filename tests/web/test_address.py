"""The scene from the page's address: a refused option shows the command line's own message on
the page as text (markup in it runs nothing and is not made into elements) and the page starts
with the start values; the "link to this view" address, read back from the clipboard it was
copied to, reopens the scene as it was, pixel for pixel; where the browser gives no clipboard
(refused, or an address that is not secure) the page says so and leaves the link selected."""
import subprocess
import urllib.parse

import pytest
from selenium.common.exceptions import NoAlertPresentException
from selenium.webdriver.common.by import By

from teaparty_driving import paths
from teaparty_driving.site import VIEWS, PagePanel, SitePage
from teaparty_driving.waiting import eventually

MARKUP = "<img src=x onerror=alert(1)>"


def viewer_refusal(words):
    """What teaparty itself says of the words: its one line without the program's name and the
    pointer to --help."""
    done = subprocess.run([str(paths.teaparty_bin()), "--check", *words], capture_output=True, text=True,
                          timeout=60)
    assert done.returncode == 2, f"teaparty --check {words}: status {done.returncode}"
    line = done.stderr.strip()
    assert line.startswith("teaparty: ") and line.endswith(" (see --help)"), line
    return line[len("teaparty: "):-len(" (see --help)")]


@pytest.mark.parametrize("option, value", [
    ("time", "x"), ("tme", "14"), ("teapot-size", "9"), ("rotate", "0,0,0,30"), ("wireframe", "2"),
    ("time", MARKUP), (MARKUP, "1"),
], ids=["not a number", "unknown", "over its limit", "no axis", "not a switch", "markup value", "markup name"])
def test_a_refused_option_is_said_as_text_and_the_page_starts_as_always(page, option, value):
    query = "teapot-size=5&" + urllib.parse.quote(option, safe="") + "=" + urllib.parse.quote(value, safe="")
    page.open(f"{page.base}/index.html?{query}")
    state = page.wait_started()
    want = viewer_refusal(["--teapot-size=5", f"--{option}={value}"])
    assert state["message"] == want, f"the page says {state['message']!r}, the viewer {want!r}"
    # The rest of the address does not count: the teapot has its start size.
    panel = PagePanel(page)
    panel.press("Tea party")
    panel.press("Teapot")
    panel.wait_shown("Teapot Size", "0.800")
    assert not page.driver.find_elements(By.CSS_SELECTOR, "#message *"), "the message was made into elements"
    assert not page.driver.find_elements(By.CSS_SELECTOR, "img"), "the address's markup became an image"
    with pytest.raises(NoAlertPresentException):
        page.driver.switch_to.alert.text


def test_the_link_to_this_view_reopens_it_pixel_for_pixel(page):
    page.allow_clipboard(page.base)
    page.open(f"{page.base}/index.html?moving-sun=0&time=9.5")
    page.wait_started()
    panel = PagePanel(page)
    panel.press("Toggle Wireframe")
    panel.wait_shown("Toggle Wireframe", "1")
    panel.press("View Controls")
    panel.press("Perspective View Control")
    panel.drag("Rotate", 23, -11)
    panel.press("Rotate")  # a click stops a spin, so the view holds still
    panel.wait(lambda p: p.state("Rotate") == "0", 'a click on "Rotate" did not stop it')
    panel.drag("Perspective View Control>Zoom", 37, 0)
    panel.wait_shown("Perspective View Control>Zoom", differs_from="0.000")
    page.driver.find_element(By.ID, "link").click()
    note = eventually(lambda: page.state()["linkNote"], 10, "the page said nothing of copying the link")
    link = page.clipboard()
    assert link == page.state()["link"], f"the clipboard holds {link!r}, the page shows {page.state()['link']!r}"
    assert note == "Copied.", f"the link was copied, and the page says {note!r}"
    # What shows once the link is made (a turn drifted by the spin takes the one the link says).
    drawn = {v: page.canvas(v)["drawn"] for v in VIEWS}
    for v in VIEWS:
        page.wait_drawn(v, drawn[v])
    before = {v: page.picture(v) for v in VIEWS}
    query = urllib.parse.urlsplit(link).query
    for part in ("wireframe=1", "time=9.5", "moving-sun=0", "rotate=", "perspective-zoom="):
        assert part in query, f"the link {link} lacks {part}"
    page.open(link)
    state = page.wait_started()
    assert not state["message"], f"the link was refused: {state['message']}"
    for v in VIEWS:
        assert page.picture(v).tobytes() == before[v].tobytes(), f"{v} differs when reopened from {link}"


# An address by a name that is not this machine's own is not a secure context: the browser offers
# its pages no clipboard at all.
INSECURE_HOST = "teaparty.invalid"


@pytest.mark.parametrize("how", ["refused", "insecure address"])
def test_a_link_that_cannot_be_copied_is_said_so_and_left_selected(site, how):
    port = urllib.parse.urlsplit(site).port
    args = [f"--host-resolver-rules=MAP {INSECURE_HOST} 127.0.0.1"] if how == "insecure address" else []
    base = f"http://{INSECURE_HOST}:{port}" if args else site
    with SitePage(extra_args=args) as page:
        if how == "refused":
            page.allow_clipboard(base, allowed=False)
        page.open(f"{base}/index.html?moving-sun=0&wireframe=1")
        page.wait_started()
        page.driver.find_element(By.ID, "link").click()
        note = eventually(lambda: page.state()["linkNote"], 10, "the page said nothing of copying the link")
        link = page.state()["link"]
        assert link.startswith(f"{base}/index.html?") and "wireframe=1" in link, f"the page shows {link!r}"
        assert note.startswith("Not copied") and "select" in note, f"the copy failed and the page says {note!r}"
        assert page.selected() == link, f"the page selected {page.selected()!r}, not the link"
