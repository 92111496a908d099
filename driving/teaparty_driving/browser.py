"""A real browser on the page run.sh serves (noVNC): headless Chromium driven by Selenium
through Debian's chromium-driver, used as a person uses the page: a link opened, clicks and drags
on the remote screen as the page shows it, the page's status line read, the canvas seen."""
import io
import os

from PIL import Image
from selenium import webdriver
from selenium.common.exceptions import WebDriverException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionBuilder
from selenium.webdriver.common.by import By

from .waiting import Failure, eventually

CANVAS = "#noVNC_container canvas"

# The page's state: connected; done (its attempt over for good: not connecting, connected,
# disconnecting nor reconnecting, and the connect dialog open for the user); the status line;
# the canvas's framebuffer size and its place and size on the page.
STATE_JS = """
const classes = document.documentElement.classList;
const canvas = document.querySelector('%s');
const status = document.getElementById('noVNC_status');
const dialog = document.getElementById('noVNC_connect_dlg');
const r = canvas ? canvas.getBoundingClientRect() : null;
return {
  connected: classes.contains('noVNC_connected'),
  done: !['noVNC_connecting', 'noVNC_connected', 'noVNC_disconnecting', 'noVNC_reconnecting']
          .some(c => classes.contains(c)) && !!dialog && dialog.classList.contains('noVNC_open'),
  status: status ? status.textContent : '',
  canvas: canvas ? [canvas.width, canvas.height, r.left, r.top, r.width, r.height] : null,
};
""" % CANVAS

# The note the page shows once the run has ended (web/ended.js), when it is visible; what the
# page shows to a reader otherwise.
ENDED_JS = """
const note = document.getElementById('teaparty_ended');
return note && note.getClientRects().length > 0 ? note.innerText : '';
"""
SHOWN_JS = "return document.body ? document.body.innerText : '';"


class Browser:
    """Headless Chromium while the object is open: `with Browser(env=...) as page: ...`. env is
    chromedriver's environment, which Chromium inherits (a tag to find them by)."""

    def __init__(self, env=None, window_size=(1280, 900), extra_args=(), console=False):
        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        # Headless: there is no screen. --no-sandbox only as root, where Chromium refuses to
        # start with its sandbox (CI runs as root); the page it opens is our own, on this machine.
        for arg in ("--headless=new", "--window-size=%d,%d" % window_size,
                    "--disable-dev-shm-usage", "--no-first-run"):
            options.add_argument(arg)
        for arg in extra_args:
            options.add_argument(arg)
        if console:  # the page's console, for get_log("browser")
            options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        if os.geteuid() == 0:
            options.add_argument("--no-sandbox")
        try:
            self.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver", env=env), options=options)
        except WebDriverException as e:
            raise Failure(f"could not start Chromium through chromedriver: {e.msg}") from None
        self.driver.set_page_load_timeout(30)
        self.driver.set_script_timeout(30)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.driver.quit()
        return False

    def state(self):
        return self.driver.execute_script(STATE_JS)

    def open(self, link):
        """Opens link afresh (from a blank page, so that nothing of the last one stays)."""
        self.driver.get("about:blank")
        self.driver.get(link)

    def _wait(self, condition, limit, message):
        """Waits until condition(state) is true; returns its value. The failure's message ends
        with what the page's status line last said."""
        seen = {}

        def check():
            seen.update(self.state())
            return condition(seen)
        return eventually(check, limit, lambda: f'{message} (the page\'s status: "{seen.get("status")}")')

    def wait_connected(self, limit=60):
        """Waits until the page shows the remote screen; returns its state."""
        return self._wait(lambda s: s["connected"] and s["canvas"] and s["canvas"][0] > 0 and dict(s), limit,
                          "the page did not connect")

    def wait_refused(self, text, limit=30):
        """Waits until the page's attempt is over for good with text in its status line, never
        connected on the way; returns the status."""
        def refused(s):
            if s["connected"]:
                raise Failure("the page connected with a link it must refuse")
            return s["done"] and text in s["status"] and s["status"]
        return self._wait(refused, limit, f'the page did not end its attempt with "{text}"')

    def wait_ended(self, limit):
        """Waits until the page says that the run it showed has ended; returns what it says."""
        said = {}

        def ended():
            said["text"] = self.driver.execute_script(ENDED_JS)
            return said["text"]
        return eventually(ended, limit, lambda: "the page does not say that teaparty has ended (it shows: "
                          f'"{self.driver.execute_script(SHOWN_JS)[:300]}")')

    def wait_disconnected(self, limit):
        """Waits until the page no longer shows the remote screen; returns its status line."""
        return self._wait(lambda s: not s["connected"] and (s["status"] or "(none)"), limit,
                          "the page still shows the screen")

    def setting(self, name):
        """What the page's settings panel shows for one of noVNC's settings (quality,
        compression, ...): the value the page took from its link, or its own default."""
        return self.driver.execute_script(
            "const e = document.getElementById('noVNC_setting_' + arguments[0]); return e ? e.value : null;", name)

    def _viewport_point(self, x, y):
        """(x, y) of the remote screen as a point of the page, where the canvas shows it scaled."""
        fb_w, fb_h, left, top, css_w, css_h = self.state()["canvas"]
        return round(left + (x + 0.5) * css_w / fb_w), round(top + (y + 0.5) * css_h / fb_h)

    def move(self, x, y):
        """The pointer to (x, y) of the remote screen, through the canvas, with no button."""
        actions = ActionBuilder(self.driver)
        actions.pointer_action.move_to_location(*self._viewport_point(x, y))
        actions.perform()

    def click(self, x, y):
        """A click at (x, y) of the remote screen through the canvas as the page shows it: press,
        a short pause, release, as a person clicks."""
        actions = ActionBuilder(self.driver)
        actions.pointer_action.move_to_location(*self._viewport_point(x, y)).pointer_down().pause(0.15).pointer_up()
        actions.perform()

    def drag(self, x0, y0, x1, y1, steps=10, pause=0.02):
        """A drag through the canvas from (x0, y0) to (x1, y1) of the remote screen in steps with
        a pause after each, released at the last one, as a Selenium script drags. WebDriver makes
        each move a jump at the end of its move's time (Selenium's default, 250 ms), so the
        remote side sees steps a quarter second apart and the release as long after the last."""
        actions = ActionBuilder(self.driver)
        pointer = actions.pointer_action
        pointer.move_to_location(*self._viewport_point(x0, y0)).pointer_down()
        for i in range(1, steps + 1):
            pointer.move_to_location(*self._viewport_point(x0 + (x1 - x0) * i // steps, y0 + (y1 - y0) * i // steps))
            pointer.pause(pause)
        pointer.pointer_up()
        actions.perform()

    def screen_picture(self, box):
        """The part (x, y, width, height) of the remote screen the canvas shows, as an RGB image
        at the page's scale."""
        fb_w, fb_h, _, _, css_w, css_h = self.state()["canvas"]
        x, y, w, h = box
        sx, sy = css_w / fb_w, css_h / fb_h
        return self.canvas_picture().crop((round(x * sx), round(y * sy), round((x + w) * sx), round((y + h) * sy)))

    def canvas_picture(self):
        """The canvas as the page shows it (scaled to fit), as an RGB image."""
        png = self.driver.find_element(By.CSS_SELECTOR, CANVAS).screenshot_as_png
        return Image.open(io.BytesIO(png)).convert("RGB")

    def save_screenshot(self, path):
        if not self.driver.save_screenshot(str(path)):
            raise Failure(f"could not save the browser's screenshot to {path}")
