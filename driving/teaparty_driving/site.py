"""The page (the viewer built to WebAssembly, build/web/www) served on loopback and used in
headless Chromium as a person uses it: canvases found by their windows' titles, real pointer,
wheel and key events at canvas pixels (whatever the page's scale), each canvas read back at its
own backing size, downloads caught where the page hands them over, the console read."""
import base64
import io
import os
import re
import signal
import subprocess
import sys
from contextlib import contextmanager
from pathlib import Path

from PIL import Image
from selenium.webdriver.common.action_chains import ActionBuilder, ActionChains
from selenium.webdriver.common.actions.wheel_input import ScrollOrigin
from selenium.webdriver.common.actions.pointer_input import PointerInput
from selenium.webdriver.common.actions import interaction

from . import paths
from .browser import Browser
from .panel import PARTS, Panel
from .waiting import Failure, eventually

# WebGL 2 in software: Chromium's SwiftShader through ANGLE.
WEBGL_ARGS = ("--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist")


def site_dir():
    """The built site: TEAPARTY_SITE, else build/web/www of the source tree."""
    return Path(os.environ.get("TEAPARTY_SITE") or paths.SOURCE_DIR / "build" / "web" / "www")


@contextmanager
def served(folder=None):
    """The site served on a free loopback port while the block runs; yields its base address."""
    folder = folder or site_dir()
    if not (Path(folder) / "index.html").is_file():
        raise Failure(f"no site at {folder}: build it with scripts/build-web.sh")
    server = subprocess.Popen([sys.executable, str(paths.script("serve_site.py")), str(folder), "--port", "18000"],
                              stdout=subprocess.PIPE, text=True)
    try:
        line = server.stdout.readline()
        found = re.search(r"(http://\S+)/index\.html", line)
        if not found:
            raise Failure(f"the site's server said no link: {line!r}")
        yield found.group(1)
    finally:
        server.send_signal(signal.SIGTERM)
        try:
            server.wait(timeout=10)
        except subprocess.TimeoutExpired:
            server.kill()
            server.wait()


# What the page shows: each window's canvas (title, backing size, place on the page, frames
# drawn), the message line, whether the ended screen shows, the link it made and what it said of
# copying it.
STATE_JS = """
const canvases = [...document.querySelectorAll('#desktop canvas')].map(c => {
  const r = c.getBoundingClientRect();
  const id = parseInt(c.id.replace('glut-window-', ''), 10);
  return {title: c.dataset.title, id: c.id, width: c.width, height: c.height,
          box: [r.left, r.top, r.width, r.height], shown: c.parentNode.style.display !== 'none',
          place: [c.parentNode.offsetLeft, c.parentNode.offsetTop, c.parentNode.offsetWidth],
          drawn: (window.Module && Module.framesDrawn && Module.framesDrawn[id]) || 0};
});
return {canvases: canvases, message: document.getElementById('message').textContent,
        ended: document.getElementById('ended').classList.contains('shown'),
        link: document.getElementById('link-shown').textContent,
        linkNote: (document.getElementById('link-note') || {}).textContent || '',
        downloads: window.teapartyDownloads ? window.teapartyDownloads.length : 0};
"""

# Downloads kept by the page's own hand-over (Module.download) as well as started, so a test
# reads their bytes.
CATCH_DOWNLOADS_JS = """
window.teapartyDownloads = [];
const hand_over = Module.download;
Module.download = function (name, bytes, type) {
  window.teapartyDownloads.push({name: name, bytes: Array.from(bytes)});
  hand_over(name, bytes, type);
};
"""


LAYOUT_FILE = "/tmp/glui-layout.txt"  # in the page's memory file system
OUTLINE_LAYOUT_FILE = "/tmp/outline-layout.txt"  # the "Scene Graph" window's, the same


VIEWS = ("Front", "Side", "Perspective")
# Two renderers of one scene (the page's OpenGL 1.1 layer on WebGL 2 in SwiftShader, Mesa's
# llvmpipe) round edges and shading a little differently; a shape moved, missing or lit
# otherwise differs in far more pixels.
LEVELS = 13
SHARE = 1 / 200


def address_words(query):
    """The command line an address's options stand for: "time=14&wireframe" is
    ["--time=14", "--wireframe"] (no decoding: the tests' addresses need none)."""
    return ["--" + part for part in query.split("&") if part]


def snapshot_views(words, folder):
    """teaparty-snapshot's pictures of the scene the words give: {title: RGB image}."""
    from .snapshot import run_snapshot, said
    run = run_snapshot(*words, "--out", folder)
    if run.status != 0:
        raise Failure(f"teaparty-snapshot {' '.join(words)}: {said(run)}")
    return {v: Image.open(Path(folder) / f"{v.lower()}.png").convert("RGB") for v in VIEWS}


def unlike(a, b):
    """How many pixels of a and b differ by more than LEVELS in a channel, and how many may."""
    from .pictures import differing_pixels
    return differing_pixels(a, b, LEVELS), int(a.size[0] * a.size[1] * SHARE)


class SitePage(Browser):
    """Headless Chromium with WebGL 2 on the page: `with SitePage() as page: page.open(...)`.
    Every page it opens gets the environment variables GLUI_LAYOUT_FILE and
    TEAPARTY_OUTLINE_LAYOUT_FILE, so the panel and the "Scene Graph" window write their layouts
    (PagePanel and PageOutline read them)."""

    def __init__(self, window_size=(1400, 1000), extra_args=(), scale=None):
        """scale: the screen's device pixels per CSS pixel (devicePixelRatio), as a HiDPI screen
        has them; the browser's own when None."""
        density = ("--force-device-scale-factor=%g" % scale,) if scale else ()
        super().__init__(window_size=window_size, extra_args=WEBGL_ARGS + density + tuple(extra_args),
                         console=True)
        self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {
            "source": "window.teapartyEnvironment = {GLUI_LAYOUT_FILE: '%s', TEAPARTY_OUTLINE_LAYOUT_FILE: '%s'};"
                      % (LAYOUT_FILE, OUTLINE_LAYOUT_FILE)})

    def as_phone(self, width, height, scale):
        """The pages from now on as a phone shows them: width x height CSS pixels at scale device
        pixels each, its page laid out for that width (the page's viewport tag read), touch."""
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": scale, "mobile": True})
        self.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})

    def allow_clipboard(self, origin, allowed=True):
        """Grants origin's pages the clipboard (as a person's "Allow" does), or refuses it."""
        if allowed:
            self.driver.execute_cdp_cmd("Browser.grantPermissions", {
                "origin": origin, "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
        else:
            for name in ("clipboard-write", "clipboard-read"):
                self.driver.execute_cdp_cmd("Browser.setPermission", {
                    "origin": origin, "permission": {"name": name}, "setting": "denied"})

    def clipboard(self):
        """The text on the clipboard, read in the page (it needs allow_clipboard)."""
        return self.driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "navigator.clipboard.readText().then(done, e => done('(unread: ' + e.name + ')'));")

    def selected(self):
        """The text selected on the page."""
        return self.driver.execute_script("return String(window.getSelection());")

    def state(self):
        return self.driver.execute_script(STATE_JS)

    def wait_started(self, limit=60, windows=4):
        """Waits until the windows (the four, or five with the "Scene Graph" window) are on the
        page and each has drawn a picture; returns the state."""
        def started():
            s = self.state()
            titles = [c["title"] for c in s["canvases"]]
            return len(titles) == windows and all(c["drawn"] > 0 for c in s["canvases"]) and s
        seen = self.state
        return eventually(started, limit, lambda: f"the page did not start: {seen()}")

    def canvas(self, title):
        for c in self.state()["canvases"]:
            if c["title"] == title:
                return c
        raise Failure(f'no window "{title}" on the page')

    def wait_drawn(self, title, more_than, limit=30):
        """Waits until window title has drawn more than more_than pictures."""
        return eventually(lambda: self.canvas(title)["drawn"] > more_than, limit,
                          f'"{title}" drew no new picture')

    def picture(self, title):
        """Window title's canvas at its own backing size, as an RGB image."""
        url = self.driver.execute_script(
            "return document.getElementById(arguments[0]).toDataURL('image/png');", self.canvas(title)["id"])
        return Image.open(io.BytesIO(base64.b64decode(url.split(",", 1)[1]))).convert("RGB")

    def point(self, title, x, y):
        """Canvas pixel (x, y) of window title as a point of the page's viewport."""
        c = self.canvas(title)
        left, top, w, h = c["box"]
        return round(left + (x + 0.5) * w / c["width"]), round(top + (y + 0.5) * h / c["height"])

    def pointer(self, kind="mouse", move_ms=20):
        """Actions of one pointer of the kind (mouse, touch or pen) whose moves take move_ms."""
        actions = ActionBuilder(self.driver, mouse=PointerInput(
            {"mouse": interaction.POINTER_MOUSE, "touch": interaction.POINTER_TOUCH,
             "pen": interaction.POINTER_PEN}[kind], kind), duration=move_ms)
        return actions, actions.pointer_action

    def click_at(self, title, x, y, kind="mouse", button=0):
        actions, p = self.pointer(kind)
        p.move_to_location(*self.point(title, x, y)).pointer_down(button=button).pause(0.15).pointer_up(button=button)
        actions.perform()

    def drag_in(self, title, points, kind="mouse", pause=0.03, hold=0.0):
        """Presses at the first canvas point, moves through the others, releases at the last
        (after hold seconds still there)."""
        actions, p = self.pointer(kind)
        p.move_to_location(*self.point(title, *points[0])).pointer_down()
        for x, y in points[1:]:
            p.move_to_location(*self.point(title, x, y))
            p.pause(pause)
        if hold:
            p.pause(hold)
        p.pointer_up()
        actions.perform()

    def wheel_at(self, title, x, y, notches):
        """Wheel notches over canvas pixel (x, y), as the wheel sends them: up when positive."""
        px, py = self.point(title, x, y)
        for _ in range(abs(notches)):
            ActionChains(self.driver).scroll_from_origin(ScrollOrigin.from_viewport(px, py), 0,
                                                         -100 if notches > 0 else 100).perform()

    def move_to(self, title, x, y):
        """The mouse over canvas pixel (x, y) of window title, no button held."""
        actions, p = self.pointer()
        p.move_to_location(*self.point(title, x, y))
        actions.perform()

    def keys(self, *keys):
        """Keys typed into whatever has the focus (the canvas last pressed)."""
        ActionChains(self.driver).send_keys(*keys).perform()

    def catch_downloads(self):
        self.driver.execute_script(CATCH_DOWNLOADS_JS)

    def downloads(self):
        """[(name, bytes)] handed over for download since catch_downloads()."""
        kept = self.driver.execute_script("return window.teapartyDownloads || [];")
        return [(d["name"], bytes(d["bytes"])) for d in kept]

    def console(self):
        """The console's entries since the last call: [(level, message)]."""
        return [(e["level"], e["message"]) for e in self.driver.get_log("browser")]


def read_page_file(page, path):
    """A file of the page's memory file system as text; None while there is none."""
    return page.driver.execute_script(
        "try { return Module.FS.readFile(arguments[0], {encoding: 'utf8'}); } catch (e) { return null; }", path)


class PageOutline:
    """The "Scene Graph" window in the page, read from the report it writes where its rows and
    buttons lie and where the walk stands (TEAPARTY_OUTLINE_LAYOUT_FILE), as on the desktop."""
    TITLE = "Scene Graph"

    def __init__(self, page, limit=30):
        self.page = page
        eventually(lambda: "step " in (read_page_file(page, OUTLINE_LAYOUT_FILE) or ""), limit,
                   "the page's outline wrote no layout")

    def lines(self):
        return (read_page_file(self.page, OUTLINE_LAYOUT_FILE) or "").splitlines()

    def rows(self):
        return [line.split()[1] for line in self.lines() if line.startswith("row ")]

    def box(self, kind, name):
        """(x, y, w, h) of row name or button name in the window."""
        for line in self.lines():
            part = line.split()
            if part[0] == kind and (part[1] == name or (kind == "button" and " ".join(part[6:]) == name)):
                return tuple(map(int, part[2:6]))
        raise Failure(f"no {kind} {name} in the outline's layout: {self.lines()}")

    def row_centre(self, name):
        x, y, w, h = self.box("row", name)
        return x + min(w, 120) // 2, y + h // 2

    def value(self, key):
        for line in self.lines():
            if line.startswith(key + " "):
                return line[len(key) + 1:]
        return None

    def wait(self, key, want, limit=20):
        eventually(lambda: self.value(key) == want, limit,
                   lambda: f"the outline's {key} did not become {want!r} (it is {self.value(key)!r})")


class PagePanel(Panel):
    """The "Control" panel in the page, read from the layout it writes in the page's memory file
    system and driven through its canvas; the reading and waiting of panel.Panel."""

    def __init__(self, page, limit=30):
        self.page = page
        self.program = None  # nothing to watch but the page
        eventually(lambda: self._read() is not None, limit, "the page's panel wrote no layout")

    def _read(self):
        return read_page_file(self.page, LAYOUT_FILE)

    def text(self):
        text = self._read()
        if text is None:
            raise Failure(f"no panel layout at {LAYOUT_FILE} in the page")
        return text

    def wait_fitted(self, limit=30):
        """Waits until the panel's canvas is as tall as the contents the layout shows; returns
        the canvas's state."""
        def fitted(panel):
            c = panel.page.canvas("Control")
            return c if c["height"] == panel.contents_height() else None
        return self.wait(fitted, "the panel's canvas did not take the height of its contents", limit)

    def point(self, name, part="rect", limit=20):
        """(x, y) in the "Control" canvas: the centre of the control's part, once the panel shows
        the control and it lies in the canvas (the canvas takes the panel's size a frame after the
        layout shows it)."""
        if part not in PARTS:
            raise Failure(f'no part "{part}" of a control')

        def placed(panel):
            line = panel.find(name)
            if line is None:  # a rollout just opened shows its controls a frame later
                return None
            box = getattr(line, part)
            if box is None:
                raise Failure(f'"{name}" has no {part} on the panel')
            x0, y0, x1, y1 = box
            c = panel.page.canvas("Control")
            cx, cy = (x0 + x1) // 2, (y0 + y1) // 2
            return (cx, cy) if 0 <= cy < c["height"] and cx < c["width"] else None
        return self.wait(placed, f'"{name}" stayed outside the panel\'s canvas', limit)

    def press(self, name, part="rect", kind="mouse"):
        self.page.click_at("Control", *self.point(name, part), kind=kind)

    def drag(self, name, dx, dy, steps=8, kind="mouse", hold=0.0, part="rect"):
        """A drag from the control's part by (dx, dy) canvas pixels."""
        x, y = self.point(name, part)
        self.page.drag_in("Control", [(x + dx * i // steps, y + dy * i // steps) for i in range(steps + 1)],
                          kind=kind, hold=hold)

    def type_into(self, name, text, *keys):
        """Opens spinner name's field with a click (its number selected), types text and presses
        each key (Keys.RETURN, Keys.TAB, Keys.ESCAPE), a short pause between them."""
        self.press(name)
        chain = ActionChains(self.page.driver)
        if text:
            chain.send_keys(text)
        for key in keys:
            chain.pause(0.3).send_keys(key)
        chain.perform()

    def park(self):
        """The pointer off the panel, on the page's bar, so no control shows highlighted."""
        actions, p = self.page.pointer()
        p.move_to_location(5, 5)
        actions.perform()

    def view_words(self):
        """The scene as the page's "link to this view" gives it, as a command line's words."""
        query = self.page.driver.execute_script("return Module.ccall('site_view_address', 'string', [], []);")
        from urllib.parse import unquote
        return ["--" + unquote(part) for part in query.lstrip("?").split("&") if part]
