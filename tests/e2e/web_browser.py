#!/usr/bin/python3
"""web_browser.py - a real browser (headless Chromium driven by Selenium) on the page run.sh
serves, used as a person uses it.

  web_browser.py --display :N --screenshot FILE [--stay SECONDS] <links

The links come on standard input, not on the command line where ps would show their password:
the first line is the link run.sh printed, each further line "TEXT<tab>LINK" a link that must
be refused with TEXT in the page's status line.

With the first link it waits until the noVNC canvas shows what the virtual display shows at the four
windows' places (the sky colour included), clears "Toggle Moving Sun" and clicks "Toggle
Wireframe" in the "Control" window through the canvas with the page's own mouse events, waits
until all three views show outlines, on the display and on the page,
and saves the browser's screenshot as FILE. Each refused link must end with TEXT in the page's
status line and never show the screen. With --stay it then opens the first link again, prints
"staying connected" once the page shows the screen, and waits up to SECONDS for the servers to
go: the page must then say that it is disconnected. Exit status 0 when all holds; every wait is
bounded.

The pixels on the virtual display come from ImageMagick's import on DISPLAY; those in the page
from the canvas's own pixel data, which is at the display's resolution however the page scales
it.
"""
import argparse
import base64
import subprocess
import sys
import time

from selenium import webdriver
from selenium.common.exceptions import WebDriverException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.actions.action_builder import ActionBuilder

WINDOWS = ("Front", "Side", "Perspective", "Control")
VIEWS = ("Front", "Side", "Perspective")
# A pixel of the canvas matches the display's when no channel differs by more than this: the
# sun moves between the two readings, and the sky's colour with it.
MATCH_TOLERANCE = 24
# Share of a window's pixels that must match.
MATCH_SHARE = 0.97
# A pixel counts as sky when no channel differs from the view's corner by more than this.
SKY_TOLERANCE = 6
# Outlines leave at least this much more of a view showing the sky than solid shapes do.
OUTLINE_GAIN = 0.05
# Pixels are compared on a grid of this pitch.
SAMPLE_STEP = 2

CANVAS = "#noVNC_container canvas"

# Returns the canvas's pixels in a rectangle as base64 of packed RGB bytes.
READ_PIXELS_JS = """
const [x, y, w, h] = arguments;
const canvas = document.querySelector('%s');
if (!canvas || canvas.width < x + w || canvas.height < y + h) return null;
const rgba = canvas.getContext('2d').getImageData(x, y, w, h).data;
const rgb = new Uint8Array(w * h * 3);
for (let i = 0, j = 0; i < rgba.length; i += 4) {
  rgb[j++] = rgba[i]; rgb[j++] = rgba[i + 1]; rgb[j++] = rgba[i + 2];
}
let bin = '';
for (let i = 0; i < rgb.length; i += 0x8000)
  bin += String.fromCharCode.apply(null, rgb.subarray(i, i + 0x8000));
return btoa(bin);
""" % CANVAS

STATE_JS = """
const canvas = document.querySelector('%s');
const status = document.getElementById('noVNC_status');
const r = canvas ? canvas.getBoundingClientRect() : null;
return {
  connected: document.documentElement.classList.contains('noVNC_connected'),
  status: status ? status.textContent : '',
  canvas: canvas ? [canvas.width, canvas.height, r.left, r.top, r.width, r.height] : null,
};
""" % CANVAS


class Failure(Exception):
    pass


def eventually(limit, what, check, interval=0.5):
    """Runs check until it returns a true value, for at most limit seconds; returns that value.
    what is the failure's message, or a function that makes it from what the checks saw."""
    deadline = time.monotonic() + limit
    while True:
        result = check()
        if result:
            return result
        if time.monotonic() >= deadline:
            raise Failure("%s (waited %d s)" % (what() if callable(what) else what, limit))
        time.sleep(interval)


class Image:
    """Packed RGB pixels of a w x h rectangle."""

    def __init__(self, w, h, data):
        if len(data) != w * h * 3:
            raise Failure("expected %d bytes of pixels, got %d" % (w * h * 3, len(data)))
        self.w, self.h, self.data = w, h, data

    def crop(self, rect):
        x, y, w, h = rect
        rows = [self.data[((y + r) * self.w + x) * 3:((y + r) * self.w + x + w) * 3] for r in range(h)]
        return Image(w, h, b"".join(rows))

    def pixel(self, x, y):
        i = (y * self.w + x) * 3
        return tuple(self.data[i:i + 3])

    def samples(self):
        """Offsets of every SAMPLE_STEP-th pixel of every SAMPLE_STEP-th row: a grid fine
        enough for a wire or a chain link to cross, and few enough for a quick look on a busy
        machine."""
        return [(y * self.w + x) * 3 for y in range(0, self.h, SAMPLE_STEP) for x in range(0, self.w, SAMPLE_STEP)]

    def share_close_to(self, other, tolerance):
        d1, d2 = self.data, other.data
        offsets = self.samples()
        close = 0
        for i in offsets:
            if (abs(d1[i] - d2[i]) <= tolerance and abs(d1[i + 1] - d2[i + 1]) <= tolerance
                    and abs(d1[i + 2] - d2[i + 2]) <= tolerance):
                close += 1
        return close / len(offsets)

    def block_means(self, n):
        """The mean colour of each n x n block, row by row (a partial block at an edge left out)."""
        d, w, k = self.data, self.w, n * n
        means = []
        for by in range(0, self.h - n + 1, n):
            for bx in range(0, w - n + 1, n):
                r = g = b = 0
                for y in range(by, by + n):
                    row = d[(y * w + bx) * 3:(y * w + bx + n) * 3]
                    r, g, b = r + sum(row[0::3]), g + sum(row[1::3]), b + sum(row[2::3])
                means.append((r / k, g / k, b / k))
        return means

    def share_of_blocks_close_to(self, other, n, tolerance):
        """Share of n x n blocks whose mean colours differ by at most tolerance in every channel:
        the same picture at the scale of a few pixels, whatever a lossy encoding did to single
        pixels round thin lines."""
        pairs = list(zip(self.block_means(n), other.block_means(n)))
        close = sum(1 for a, b in pairs if all(abs(x - y) <= tolerance for x, y in zip(a, b)))
        return close / len(pairs)

    def share_of_colour(self, colour, tolerance):
        d, (r, g, b) = self.data, colour
        offsets = self.samples()
        n = 0
        for i in offsets:
            if abs(d[i] - r) <= tolerance and abs(d[i + 1] - g) <= tolerance and abs(d[i + 2] - b) <= tolerance:
                n += 1
        return n / len(offsets)


def window_geometry(display, title):
    """(x, y, w, h) of the window titled exactly so on the display, or None."""
    try:
        out = subprocess.run(["xwininfo", "-display", display, "-name", title],
                             capture_output=True, text=True, timeout=10).stdout
    except subprocess.TimeoutExpired:
        return None
    values = {}
    for line in out.splitlines():
        key, _, value = line.strip().partition(":")
        if key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"):
            values[key] = int(value)
    if len(values) < 4:
        return None
    return (values["Absolute upper-left X"], values["Absolute upper-left Y"], values["Width"], values["Height"])


def display_pixels(display, rect):
    x, y, w, h = rect
    out = subprocess.run(["import", "-display", display, "-window", "root", "-crop", "%dx%d+%d+%d" % (w, h, x, y),
                          "+repage", "-depth", "8", "rgb:-"], capture_output=True, timeout=20)
    if out.returncode != 0:
        raise Failure("could not read the display %s: %s" % (display, out.stderr.decode(errors="replace").strip()))
    return Image(w, h, out.stdout)


class Page:
    def __init__(self, driver):
        self.driver = driver

    def state(self):
        return self.driver.execute_script(STATE_JS)

    def pixels(self, rect):
        x, y, w, h = rect
        data = self.driver.execute_script(READ_PIXELS_JS, x, y, w, h)
        return Image(w, h, base64.b64decode(data)) if data else None

    def move(self, x, y):
        """The pointer to (x, y) of the remote screen, through the canvas, with no button."""
        fb_w, fb_h, left, top, css_w, css_h = self.state()["canvas"]
        actions = ActionBuilder(self.driver)
        actions.pointer_action.move_to_location(round(left + (x + 0.5) * css_w / fb_w),
                                                round(top + (y + 0.5) * css_h / fb_h))
        actions.perform()

    def click(self, x, y):
        """A click at (x, y) of the remote screen, through the canvas as it is scaled on the page:
        press, a short pause, release, as a person clicks."""
        fb_w, fb_h, left, top, css_w, css_h = self.state()["canvas"]
        # In the page's viewport: an element's own origin would be the centre of its visible
        # part, which moves when the canvas does not fit.
        vx = round(left + (x + 0.5) * css_w / fb_w)
        vy = round(top + (y + 0.5) * css_h / fb_h)
        actions = ActionBuilder(self.driver)
        actions.pointer_action.move_to_location(vx, vy).pointer_down().pause(0.15).pointer_up()
        actions.perform()


def find_checkbox(layout_file, panel, label):
    """The centre of the box of the checkbox labelled label on the screen, from the layout the
    panel writes for tests (GLUI_LAYOUT_FILE: kind|parent|label|x0 y0 x1 y1|shown|state|... per
    line, panel pixels): where the toolkit drew the box, whatever its look."""
    px, py, _, _ = panel
    try:
        with open(layout_file) as f:
            lines = f.read().splitlines()
    except OSError as e:
        raise Failure("no panel layout at %s: %s" % (layout_file, e.strerror))
    for line in lines:
        fields = line.split("|")
        if len(fields) >= 4 and fields[0] == "checkbox" and fields[2] == label:
            x0, y0, x1, y1 = (int(v) for v in fields[3].split())
            # The box is the row's left square, as tall as the row.
            side = y1 - y0
            return px + x0 + side // 2, py + (y0 + y1) // 2
    raise Failure("the panel layout %s has no \"%s\" checkbox" % (layout_file, label))


def display_sky_shares(display, rects):
    """Each view's share of pixels in its sky's colour (its corner's), on the display itself."""
    shares = {}
    for view in VIEWS:
        image = display_pixels(display, rects[view])
        shares[view] = image.share_of_colour(image.pixel(2, 2), SKY_TOLERANCE)
    return shares


def watch(page, args):
    rects = {}

    def windows_known():
        for title in WINDOWS:
            rects[title] = rects.get(title) or window_geometry(args.display, title)
        return all(rects.values())

    eventually(30, "the four windows are not all on the display %s" % args.display, windows_known)

    opened = time.monotonic()
    page.driver.get(args.link)

    def connected():
        s = page.state()
        return s["connected"] and s["canvas"] and s["canvas"][0] > 0 and s
    state = eventually(60, "the page did not connect", connected)
    fb_w, fb_h = state["canvas"][:2]
    print("page connected after %.1f s; the screen is %d x %d, shown %d x %d on the page"
          % (time.monotonic() - opened, fb_w, fb_h, state["canvas"][4], state["canvas"][5]))

    # The whole picture: every window's place in the canvas as the display shows it, read
    # just before and just after the canvas, so that a picture which changed between the two
    # readings is judged against the closer one.
    last = {}

    def picture_shown():
        screen = (0, 0, fb_w, fb_h)
        before_screen = display_pixels(args.display, screen)
        shown_windows = {title: page.pixels(rects[title]) for title in WINDOWS}
        after_screen = display_pixels(args.display, screen)
        for title in WINDOWS:
            shown = shown_windows[title]
            if shown is None:
                last[title] = "no canvas"
                return False
            before, after = before_screen.crop(rects[title]), after_screen.crop(rects[title])
            share = max(shown.share_close_to(before, MATCH_TOLERANCE), shown.share_close_to(after, MATCH_TOLERANCE))
            last[title] = "%.3f" % share
            if share < MATCH_SHARE:
                return False
            if title == "Front":
                sky, corner = shown.pixel(2, 2), after.pixel(2, 2)
                if max(abs(a - b) for a, b in zip(sky, corner)) > MATCH_TOLERANCE:
                    last[title] = "sky %s on the page, %s on the display" % (sky, corner)
                    return False
        return True

    eventually(90, lambda: "the canvas never showed the four windows as the display does (last: %s)" % last,
               picture_shown, 1)
    print("first full picture %.1f s after the page was opened (windows matching: %s)"
          % (time.monotonic() - opened, ", ".join("%s %s" % kv for kv in last.items())))

    # The sun stopped first, through the page as well, so that the views hold still while they
    # are compared before and after.
    page.click(*find_checkbox(args.layout, rects["Control"], "Toggle Moving Sun"))
    readings = []

    def sky_still():
        readings.append(display_sky_shares(args.display, rects))
        return len(readings) >= 3 and readings[-1] == readings[-2] == readings[-3]
    eventually(30, lambda: "the views did not hold still after \"Toggle Moving Sun\" was cleared "
               "(last sky shares %s)" % readings[-3:], sky_still, 1)
    solid = readings[-1]
    box = find_checkbox(args.layout, rects["Control"], "Toggle Wireframe")
    print("\"Toggle Wireframe\" box at (%d, %d) of the screen; sky share in solid: %s"
          % (box + (", ".join("%s %.3f" % kv for kv in solid.items()),)))
    page.click(*box)

    # Outlines are judged on the display, pixel for pixel; the page must then show the display's
    # picture. Its pixels come through the VNC encoding, lossy round thin lines on a coloured sky
    # (single pixels there strayed beyond any sky tolerance: the page read 0.80 sky in Front
    # where the display had 0.71 at dawn), so the two are compared in 4 x 4 blocks' means.
    now, matching = {}, {}

    def outlines():
        now.update(display_sky_shares(args.display, rects))
        return all(now[v] >= solid[v] + OUTLINE_GAIN for v in VIEWS)

    def page_shows_them():
        for view in VIEWS:
            shown = page.pixels(rects[view])
            if shown is None:
                return False
            matching[view] = shown.share_of_blocks_close_to(display_pixels(args.display, rects[view]), 4,
                                                            MATCH_TOLERANCE)
            if matching[view] < MATCH_SHARE:
                return False
        return True

    eventually(30, lambda: "the views did not turn to outlines after the click on \"Toggle Wireframe\" "
               "(sky share %s, solid %s)" % (now, solid), outlines, 1)
    print("outlines on the display: sky share %s" % ", ".join("%s %.3f" % kv for kv in now.items()))
    eventually(30, lambda: "the page never showed the display's outlines (blocks matching: %s)" % matching,
               page_shows_them, 1)
    print("the page shows them (blocks matching: %s)" % ", ".join("%s %.3f" % kv for kv in matching.items()))
    # The pointer leaves the panel, taking the checkbox's tooltip with it, before the picture.
    page.move(fb_w - 20, fb_h - 20)
    time.sleep(1.5)
    if not page.driver.save_screenshot(args.screenshot):
        raise Failure("could not save the browser's screenshot to %s" % args.screenshot)
    print("browser screenshot: %s" % args.screenshot)


def refused(page, url, text):
    page.driver.get("about:blank")
    page.driver.get(url)
    seen = {}

    def ended():
        s = page.state()
        if s["connected"]:
            raise Failure("the page connected with a wrong link %s" % url.split("#")[0])
        seen["status"] = s["status"]
        return text in s["status"]

    eventually(30, lambda: "the page never said \"%s\" (last status: \"%s\")" % (text, seen.get("status")), ended)
    # Refused for good: it stays unconnected.
    time.sleep(2)
    if page.state()["connected"]:
        raise Failure("the page connected later with a wrong link")
    print("refused: \"%s\"" % seen["status"])


def stay(page, link, limit):
    """Connected until the run's servers end: the page says so and does not come back."""
    page.driver.get("about:blank")
    page.driver.get(link)
    eventually(60, "the page did not connect again", lambda: page.state()["connected"])
    print("staying connected", flush=True)
    seen = {}

    def gone():
        s = page.state()
        seen.update(s)
        return not s["connected"]

    eventually(limit, lambda: "the page still shows the screen (status \"%s\")" % seen.get("status"), gone)
    print("disconnected: \"%s\"" % seen["status"])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--display", required=True)
    parser.add_argument("--screenshot", required=True)
    parser.add_argument("--window-size", default="1280,900")
    parser.add_argument("--stay", type=float, default=0)
    parser.add_argument("--layout", required=True, help="the panel's GLUI_LAYOUT_FILE")
    args = parser.parse_args()
    lines = [line.rstrip("\n") for line in sys.stdin if line.strip()]
    if not lines:
        parser.error("no link on standard input")
    args.link = lines[0]
    args.refused = []
    for line in lines[1:]:
        text, _, url = line.partition("\t")
        if not url:
            parser.error("a refused link needs TEXT<tab>LINK: %r" % line[:40])
        args.refused.append((url, text))

    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    # Headless: there is no screen. --no-sandbox: Chromium refuses to start as root with its
    # sandbox, and CI runs as root; the page it opens is our own, on this machine.
    for arg in ("--headless=new", "--no-sandbox", "--window-size=" + args.window_size,
                "--disable-dev-shm-usage", "--no-first-run"):
        options.add_argument(arg)
    started = time.monotonic()
    try:
        driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    except WebDriverException as e:
        print("FAIL: could not start Chromium through chromedriver: %s" % e.msg, file=sys.stderr)
        return 1
    driver.set_page_load_timeout(30)
    driver.set_script_timeout(30)
    print("browser started in %.1f s" % (time.monotonic() - started))
    page = Page(driver)
    try:
        watch(page, args)
        for url, text in args.refused:
            refused(page, url, text)
        if args.stay:
            stay(page, args.link, args.stay)
    except Failure as e:
        print("FAIL: %s" % e, file=sys.stderr)
        try:
            driver.save_screenshot(args.screenshot)
            print("browser screenshot at the failure: %s" % args.screenshot, file=sys.stderr)
        except WebDriverException:
            pass
        return 1
    finally:
        driver.quit()
    return 0


if __name__ == "__main__":
    sys.exit(main())
