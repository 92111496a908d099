"""The page's three views against teaparty-snapshot's pictures of the same scene: the options
come from the page's address, the same words go to the tool's command line, and each canvas,
read back at its own 400 x 400, matches the tool's picture (at most 1 pixel in 200 more than
13 levels apart in a channel). The sun is held (moving-sun=0) so that both draw one moment."""
import pytest

from teaparty_driving.site import VIEWS, address_words, snapshot_views, unlike

SCENES = {
    "noon": "moving-sun=0&time=12",
    "dawn": "moving-sun=0&time=6.2",
    "dusk": "moving-sun=0&time=19",
    "night": "moving-sun=0&time=2",
    "wireframe": "moving-sun=0&time=15&wireframe=1",
    "largest": "moving-sun=0&teapot-size=5&teacup-size=5&trunk-height=5&leaves-width=5&pole-height=9"
               "&light-width=1.5&sun-width=15&sun-distance=20&ground-height=2.5",
    "smallest": "moving-sun=0&teapot-size=0.5&teacup-size=0.5&trunk-height=1&trunk-width=0.2&leaves-width=0.5"
                "&pole-height=1&pole-width=0.05&light-width=0.05&sun-width=1&sun-distance=5&ground-height=-0.5",
    "zoomed in": "moving-sun=0&front-zoom=5&side-zoom=5&perspective-zoom=5",
    "zoomed out": "moving-sun=0&front-zoom=-5&side-zoom=-5&perspective-zoom=-5",
    "panned": "moving-sun=0&front-pan-and-crane=1.5,-2&side-pan-and-crane=-3,1&perspective-pan-and-crane=2,2",
    "turned": "moving-sun=0&rotate=0.3,1,0.2,40&perspective-zoom=1.5",
    "moved": "moving-sun=0&teapot-x=-2&teapot-z=1.5&tree-x=2&pole-x=-3&pole-z=1&teaspoon-x=1",
}


@pytest.mark.parametrize("query", SCENES.values(), ids=SCENES.keys())
def test_each_view_matches_the_snapshot(page, work, query):
    page.open(f"{page.base}/index.html?{query}")
    state = page.wait_started()
    assert not state["message"], f"the page refused ?{query}: {state['message']}"
    want = snapshot_views(address_words(query), work)
    for view in VIEWS:
        seen = page.picture(view)
        assert seen.size == (400, 400), f"{view}: a canvas of {seen.size}"
        differing, allowed = unlike(seen, want[view])
        if differing > allowed:
            seen.save(work / f"page-{view.lower()}.png")
        assert differing <= allowed, (f"?{query}: {view} differs from teaparty-snapshot's in {differing} "
                                      f"pixels (at most {allowed}); TEAPARTY_E2E_KEEP keeps the pictures in {work}")
