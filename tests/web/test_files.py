"""Saving and opening in the page: Ctrl+S and Ctrl+P over the panel hand the browser the files
the desktop viewer writes for the same scene, byte for byte (the scene file and teaparty.glb;
each picture is its canvas exactly, and the desktop's picture within the renderers' tolerance);
a scene file chosen in the page is read by the scene files' reader: its values set the scene,
and a malformed or oversized one gets the reader's own message, as teaparty --scene gives it."""
import io
import re
import subprocess
import time

import pytest
from PIL import Image
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from teaparty_driving import paths, user_input
from teaparty_driving.panel import Panel
from teaparty_driving.program import Teaparty
from teaparty_driving.site import VIEWS, PagePanel, address_words, snapshot_views, unlike
from teaparty_driving.waiting import eventually
from teaparty_driving.windows import wait_all_windows

SCENE = "moving-sun=0&time=16.5&wireframe=1&teapot-size=2.5&tree-x=-2.5&rotate=0,1,0,25"
STAMP = r"teaparty-[0-9]{8}-[0-9]{6}"
KEPT = ["front.png", "side.png", "perspective.png", "teaparty.scene", "teaparty.glb"]


@pytest.fixture(scope="module")
def desktop(display, tmp_path_factory):
    """What the desktop viewer keeps of SCENE with Ctrl+S and Ctrl+P over its panel:
    {"scene": bytes, name: bytes for each of KEPT}."""
    work = tmp_path_factory.mktemp("desktop")
    saves = work / "saves"
    saves.mkdir()
    program = Teaparty(work, [*address_words(SCENE), "--save-dir", saves])
    try:
        wait_all_windows(program)
        panel = Panel(program)
        x, y = panel.point("Toggle Wireframe")
        user_input.move(x + 40, y)
        kept = {}
        for letter, want in (("s", "Scene saved"), ("p", "Views saved")):
            user_input.keys(f"ctrl+{letter}")
            panel.wait(lambda p: (p.note() or "").startswith(want), f"the desktop's Ctrl+{letter} saved nothing", 60)
        names = sorted(n.name for n in saves.iterdir())
        scene = [n for n in names if re.fullmatch(STAMP + r"\.scene", n)]
        folder = [n for n in names if re.fullmatch(STAMP, n)]
        assert scene and folder, f"the desktop kept {names}"
        kept["scene"] = (saves / scene[0]).read_bytes()
        for name in KEPT:
            kept[name] = (saves / folder[0] / name).read_bytes()
        return kept
    finally:
        program.stop()


def ctrl_over_panel(page, letter):
    """Ctrl+letter with the panel's canvas focused, as after a click on it."""
    page.driver.execute_script("document.querySelector('canvas[data-title=Control]').focus();")
    ActionChains(page.driver).key_down(Keys.CONTROL).send_keys(letter).key_up(Keys.CONTROL).perform()


def test_ctrl_s_and_ctrl_p_download_the_desktops_bytes(page, desktop):
    page.open(f"{page.base}/index.html?{SCENE}")
    page.wait_started()
    page.catch_downloads()
    panel = PagePanel(page)
    ctrl_over_panel(page, "s")
    scene = eventually(lambda: page.downloads(), 30, "Ctrl+S downloaded nothing")
    assert len(scene) == 1 and re.fullmatch(STAMP + r"\.scene", scene[0][0]), f"Ctrl+S downloaded {scene}"
    assert scene[0][1] == desktop["scene"], "the scene file differs from the desktop's"
    panel.wait(lambda p: (p.note() or "").startswith("Scene downloaded: " + scene[0][0]), "no note of the download")
    shown = {v: page.picture(v) for v in VIEWS}

    ctrl_over_panel(page, "p")
    files = eventually(lambda: page.downloads()[1:] if len(page.downloads()) >= 1 + len(KEPT) else None, 60,
                       lambda: f"Ctrl+P downloaded {[n for n, _ in page.downloads()[1:]]}")
    assert [n for n, _ in files] == KEPT, f"Ctrl+P downloaded {[n for n, _ in files]}"
    got = dict(files)
    assert got["teaparty.scene"] == desktop["teaparty.scene"], "teaparty.scene differs from the desktop's"
    assert got["teaparty.glb"] == desktop["teaparty.glb"], "teaparty.glb differs from the desktop's"
    for view in VIEWS:
        name = f"{view.lower()}.png"
        picture = Image.open(io.BytesIO(got[name])).convert("RGB")
        assert picture.tobytes() == shown[view].tobytes(), f"{name} is not what the {view} canvas shows"
        differing, allowed = unlike(picture, Image.open(io.BytesIO(desktop[name])).convert("RGB"))
        assert differing <= allowed, f"{name} differs from the desktop's in {differing} pixels (at most {allowed})"


def choose(page, path):
    """The scene file chosen through the page's file input, as its dialog hands it over."""
    page.driver.find_element(By.ID, "open").send_keys(str(path))


DROP_JS = """
const [name, text] = arguments;
const data = new DataTransfer();
data.items.add(new File([text], name, {type: 'text/plain'}));
const target = document.querySelector('canvas[data-title=Front]');
for (const type of ['dragenter', 'dragover', 'drop'])
  target.dispatchEvent(new DragEvent(type, {dataTransfer: data, bubbles: true, cancelable: true}));
"""


def test_a_scene_file_dropped_on_a_view_sets_the_scene_and_a_bad_one_is_refused(page, work):
    """A drop as the browser delivers one from the desktop: a DragEvent carrying the file."""
    page.open(f"{page.base}/index.html?moving-sun=0")
    page.wait_started()
    page.driver.execute_script(DROP_JS, "dropped.scene", "teapot-size = 4.25\nwireframe = 1\n")
    panel = PagePanel(page)
    panel.wait_shown("Toggle Wireframe", "1")
    panel.press("Tea party")
    panel.press("Teapot")
    panel.wait_shown("Teapot Size", "4.250")
    page.driver.execute_script(DROP_JS, "bad.scene", "teapot-size = 4.5\ntree-x 2\n")
    said = eventually(lambda: page.state()["message"], 30, "the page said nothing of a malformed dropped file")
    assert said.startswith("bad.scene:2: "), f"the page said {said!r} of line 2 of bad.scene"
    panel.wait_shown("Teapot Size", "4.250")


def test_a_chosen_scene_file_sets_the_scene(page, work):
    scene = work / "park.scene"
    run = subprocess.run([str(paths.snapshot_bin()), "--moving-sun=0", "--time=20", "--teapot-size=3.5",
                          "--pole-x=-1", "--save-scene", scene], capture_output=True, timeout=120)
    assert run.returncode == 0, run.stderr
    page.open(f"{page.base}/index.html")
    page.wait_started()
    choose(page, scene)
    panel = PagePanel(page)
    panel.press("Tea party")
    panel.press("Teapot")
    panel.wait_shown("Teapot Size", "3.500")
    assert not page.state()["message"], f"the page said: {page.state()['message']}"
    drawn = {v: page.canvas(v)["drawn"] for v in VIEWS}
    for v in VIEWS:
        page.wait_drawn(v, drawn[v])
    want = snapshot_views(["--scene", str(scene)], work / "shots")
    for view in VIEWS:
        differing, allowed = unlike(page.picture(view), want[view])
        assert differing <= allowed, f"{view} after the file differs from its snapshot in {differing} pixels"


def bad_files(work):
    malformed = work / "malformed.scene"
    malformed.write_text("time = 19\ntree-x 2\n")
    over = work / "over.scene"
    over.write_text("teapot-size = 9\n")
    huge = work / "huge.scene"
    huge.write_bytes(b"# " + b"x" * 4000 + b"\n" * (1 << 20))
    return {"malformed": malformed, "over its limit": over, "oversized": huge}


@pytest.mark.parametrize("case", ["malformed", "over its limit", "oversized"])
def test_a_bad_scene_file_gets_the_readers_message_and_changes_nothing(page, work, case):
    path = bad_files(work)[case]
    viewer = subprocess.run([str(paths.teaparty_bin()), "--check", "--scene", path.name], cwd=work,
                            capture_output=True, text=True, timeout=60)
    assert viewer.returncode == 2, viewer.stderr
    want = re.sub(r"^teaparty: (.*) \(see --help\)$", r"\1", viewer.stderr.strip())
    page.open(f"{page.base}/index.html?moving-sun=0&teapot-size=1.5")
    page.wait_started()
    choose(page, path)
    said = eventually(lambda: page.state()["message"], 30, f"the page said nothing of the {case} file")
    assert said == want, f"the page said {said!r}, teaparty --scene {want!r}"
    panel = PagePanel(page)
    panel.press("Tea party")
    panel.press("Teapot")
    panel.wait_shown("Teapot Size", "1.500")
