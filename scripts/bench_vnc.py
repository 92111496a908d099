#!/usr/bin/env python3
"""bench_vnc.py - what the browser page of ./run.sh shows, measured as a person sees it: run.sh
started without a display, its link opened in headless Chromium, and in the page itself:

- pictures: how many distinct pictures a second the Perspective view's box of the canvas shows
  while the sun moves by day (every pass of the viewer then changes it), and, beside it, the
  whole canvas (the remote screen: all the windows, the panel's "Time" included), each counted
  on every one of the page's animation frames, which is as often as the page is painted, when it
  differs from the frame before (teaparty_driving.changes: the page built to WebAssembly is
  counted with the same counter); and the viewer's own passes a second meanwhile;
- bytes: what the page's WebSocket receives a second over the same time;
- drag: with the sun stopped, "Rotate" held down and moved a few pixels at a time through the
  page, the time from the page's pointer event to the first picture of the Perspective view
  that differs from the one before it.

Usage: scripts/python.sh scripts/bench_vnc.py [--seconds S] [--windows N] [--drags N]
                                              [--quality Q,...] [--compression C,...]
--quality and --compression replace the link's own values (noVNC's JPEG quality 0 to 9 and
zlib level 0 to 9); given lists, the settings take turns window after window in one run, so
that the machine's load hits each alike. The last line printed is a summary for scripts:
  pictures_per_s=... bytes_per_s=... drag_ms=... view_pictures_per_s=... viewer_passes_per_s=...
  (one line per setting when several; pictures_per_s is the whole canvas's count)
Speed is measured here, never asserted in the tests. See docs/browser.md and docs/benchmark.md.
"""
import argparse
import itertools
import os
import re
import statistics
import sys
import tempfile
import time
from pathlib import Path

from selenium.webdriver.common.action_chains import ActionBuilder

from teaparty_driving import changes, paths
from teaparty_driving.browser import CANVAS, Browser
from teaparty_driving.panel import Panel
from teaparty_driving.run_sh import RunSh, new_tag
from teaparty_driving.waiting import Failure, eventually
from teaparty_driving.windows import geometry, wait_window

# Installed before the page's own scripts: every WebSocket the page opens counts the bytes it
# receives, and the page's pointer events on the canvas are stamped with the page's clock.
COUNTERS_JS = """
window.__benchBytes = 0;
window.__benchPointer = [];
// The page's own WebSocket is kept (noVNC talks to it as it is); only the handler it is given
// for messages is wrapped.
const slot = Object.getOwnPropertyDescriptor(WebSocket.prototype, 'onmessage');
Object.defineProperty(WebSocket.prototype, 'onmessage', {
  configurable: true,
  get() { return slot.get.call(this); },
  set(handler) {
    slot.set.call(this, handler && (e => {
      window.__benchBytes += e.data.byteLength !== undefined ? e.data.byteLength
                           : (e.data.size !== undefined ? e.data.size : e.data.length);
      return handler.call(this, e);
    }));
  },
});
document.addEventListener('mousemove', () => window.__benchPointer.push(performance.now()), true);
"""

# The hour each counting window starts from: day until after 20, so a window of a few seconds
# (a third of an hour a second at the viewer's speed here) ends long before nightfall.
MORNING = 9

READ_JS = """
return {now: performance.now(), bytes: window.__benchBytes, pointer: window.__benchPointer.slice()};
"""


def with_settings(link, quality, compression):
    """The link with noVNC's quality and compression set (None: the link's own)."""
    base, _, fragment = link.partition("#")
    for name, value in (("quality", quality), ("compression", compression)):
        if value is None:
            continue
        base = re.sub(rf"[?&]{name}=[^&]*", "", base)
        base += ("&" if "?" in base else "?") + f"{name}={value}"
    return f"{base}#{fragment}"


def described(setting):
    quality, compression = ("the link's" if value is None else value for value in setting)
    return f"quality {quality}, compression {compression}"


def link_settings(link):
    found = {}
    for name in ("quality", "compression"):
        m = re.search(rf"[?&]{name}=(\d+)", link.partition("#")[0])
        found[name] = m.group(1) if m else "noVNC's default"
    return found


class Page:
    def __init__(self, browser, run):
        self.browser, self.run = browser, run
        browser.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": COUNTERS_JS})

    def open(self, link):
        self.browser.open(link)
        self.browser.wait_connected()

    def sample(self, boxes=(None,)):
        """Counts the changes of the boxes of the remote screen (framebuffer pixels; None: all of
        it) from now on."""
        changes.start(self.browser.driver, CANVAS, boxes)

    def read(self):
        """The page's bytes and pointer stamps, and the counter's changes (per box)."""
        r = self.browser.driver.execute_script(READ_JS)
        r.update(counted=changes.read(self.browser.driver))
        return r

    def window(self, seconds, morning, boxes):
        """(changed pictures a second per box, bytes a second, page frames a second, viewer's
        passes a second) over seconds, from a morning (morning() sets the viewer's time)."""
        self.sample(boxes)
        morning()
        time.sleep(1)  # the sampler's first picture and the page settled
        start, passes = self.read(), self.run.frames_shown()
        time.sleep(seconds)
        end, passes_end = self.read(), self.run.frames_shown()
        span = (end["now"] - start["now"]) / 1000
        counts, frames = changes.per_second(start["counted"], end["counted"])
        return counts, (end["bytes"] - start["bytes"]) / span, frames, (passes_end - passes) / span

    def wait_still(self, quiet=1.0, limit=60):
        """Waits until the sampled box has not changed for quiet seconds."""
        def still():
            r = self.read()["counted"]
            last = r["changes"][0][-1] if r["changes"][0] else 0
            return r["now"] - last >= quiet * 1000
        eventually(still, limit, "the sampled part of the page does not hold still", program=self.run)

    def drags(self, point, count, step=6):
        """Drag-to-picture times in ms: "Rotate" held down at point, moved step pixels and back
        by turns, each move waited for until the page's view shows it and then holds still."""
        driver = self.browser.driver
        times = []
        actions = ActionBuilder(driver, duration=0)
        actions.pointer_action.move_to_location(*self.browser._viewport_point(*point)).pointer_down()
        actions.perform()
        try:
            self.wait_still()
            for i in range(count):
                before = self.read()
                x = point[0] + (step if i % 2 == 0 else 0)
                actions = ActionBuilder(driver, duration=0)
                actions.pointer_action.move_to_location(*self.browser._viewport_point(x, point[1]))
                actions.perform()

                def shown():
                    r = self.read()
                    moved = [t for t in r["pointer"] if t > before["now"]]
                    seen = [t for t in r["counted"]["changes"][0] if moved and t > moved[0]]
                    return moved and seen and seen[0] - moved[0]
                times.append(eventually(shown, 30, "the page's view did not follow the drag", program=self.run))
                self.wait_still(quiet=0.5)
        finally:
            # Released after the view held still: the ball is let go without a fling.
            actions = ActionBuilder(driver, duration=0)
            actions.pointer_action.pointer_up()
            actions.perform()
        return times


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--seconds", type=float, default=10, help="length of a counting window (10)")
    parser.add_argument("--windows", type=int, default=3, help="counting windows per setting (3)")
    parser.add_argument("--drags", type=int, default=20, help="drag-to-picture moves per setting (20)")
    parser.add_argument("--quality", default="", help="noVNC's JPEG quality(s), 0 to 9, e.g. 0,1,2")
    parser.add_argument("--compression", default="", help="noVNC's compression level(s), 0 to 9")
    args = parser.parse_args()
    qualities = [int(q) for q in args.quality.split(",")] if args.quality else [None]
    compressions = [int(c) for c in args.compression.split(",")] if args.compression else [None]
    settings = list(itertools.product(qualities, compressions))

    viewer = paths.built_programs("teaparty") / "teaparty"
    with tempfile.TemporaryDirectory(prefix="bench-vnc.") as work:
        run = RunSh(Path(work), env={"TEAPARTY_BIN": str(viewer), "TEAPARTY_SCREENSHOT": f"{work}/screen.png"})
        with run:
            link = run.link(280)
            os.environ["DISPLAY"] = run.display()
            os.environ["XAUTHORITY"] = eventually(run.xauthority, 20, "the viewer has no display cookie", program=run)
            tag = new_tag("bench-vnc-browser")
            run.extra_tags.append(tag)
            with Browser(env=dict(os.environ, TEAPARTY_TEST_TAG=tag)) as browser:
                page = Page(browser, run)
                results = {s: {"pictures": [], "view": [], "passes": [], "bytes": [], "frames": [], "drag": []}
                           for s in settings}
                own = link_settings(link)
                print(f"bench_vnc: the link's own quality {own['quality']}, compression {own['compression']}; "
                      f"load {open('/proc/loadavg').read().split()[0]}", flush=True)
                panel = Panel(run, limit=60)

                def morning():
                    """The scene's time set to 9 on the display itself: the day then lasts
                    long past a window, and only by day does every frame change the picture
                    (at night the sun's light and the sky are black and hold still)."""
                    panel.type_into("Time", str(MORNING), "Return")
                    panel.park()
                    panel.wait(lambda p: MORNING <= float(p.shown("Time")) < MORNING + 1, '"Time" did not take 9')

                # The Perspective window's place on the remote screen: the noVNC canvas shows
                # that screen pixel for pixel, so it is the view's box in the canvas too.
                box = geometry(wait_window("Perspective", run))
                view_box = (box.x, box.y, box.width, box.height)
                for round_ in range(args.windows):
                    for s in settings:
                        page.open(with_settings(link, *s))
                        (pictures, view), rate, frames, passes = page.window(args.seconds, morning, (None, view_box))
                        r = results[s]
                        for name, value in (("pictures", pictures), ("view", view), ("passes", passes),
                                            ("bytes", rate), ("frames", frames)):
                            r[name].append(value)
                        print(f"bench_vnc: round {round_ + 1}, {described(s)}: {view:.1f} pictures/s of the "
                              f"Perspective view, {pictures:.1f} of the whole canvas (viewer's passes {passes:.1f}/s), "
                              f"{rate / 1e6:.3f} MB/s (page painted {frames:.0f}/s)", flush=True)
                page.open(with_settings(link, *settings[0]))
                if panel.shown("Toggle Moving Sun") != "0":
                    browser.click(*panel.point("Toggle Moving Sun"))
                    panel.wait_shown("Toggle Moving Sun", "0")
                for rollout in ("View Controls", "Perspective View Control"):
                    if panel.state(rollout) != "1":
                        browser.click(*panel.point(rollout))
                        panel.wait(lambda p: p.state(rollout) == "1", f'"{rollout}" did not open')
                rotate = panel.point("Rotate")
                for s in settings:
                    page.open(with_settings(link, *s))
                    page.sample((view_box,))
                    results[s]["drag"] = page.drags(rotate, args.drags)
                    if panel.state("Rotate") == "1":
                        browser.click(*rotate)
                        panel.wait(lambda p: p.state("Rotate") == "0", 'a click on "Rotate" did not stop it')
                print(f"bench_vnc: load {open('/proc/loadavg').read().split()[0]} at the end", flush=True)
                for s in settings:
                    r = results[s]
                    d = sorted(r["drag"])
                    print(f"bench_vnc: {described(s)}: drag to picture median "
                          f"{statistics.median(d):.0f} ms (p10 {d[len(d) // 10]:.0f}, p90 {d[len(d) * 9 // 10]:.0f})")
                for s in settings:
                    r = results[s]
                    label = "".join(f"{name}={value} " for name, value in zip(("quality", "compression"), s)
                                    if value is not None and len(settings) > 1)
                    print(f"{label}pictures_per_s={statistics.median(r['pictures']):.1f} "
                          f"bytes_per_s={statistics.median(r['bytes']):.0f} drag_ms={statistics.median(r['drag']):.0f} "
                          f"view_pictures_per_s={statistics.median(r['view']):.1f} "
                          f"viewer_passes_per_s={statistics.median(r['passes']):.1f}")


if __name__ == "__main__":
    try:
        main()
    except Failure as e:
        sys.exit(f"bench_vnc: {e}")
