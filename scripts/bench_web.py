#!/usr/bin/env python3
"""bench_web.py - what the page costs and how fast it draws, beside the desktop viewer, in one
run on this machine: the site's bytes (and gzip and brotli compressed), the time from opening
the link to the first drawn picture, frames per second of the three views animating in headless
Chromium (WebGL 2 in SwiftShader) against the desktop viewer's passes per second under Xvfb
(Mesa's llvmpipe), the two taking turns; and the changed pictures per second a visitor sees in the
page against today's VNC page (./run.sh without a display) showing the same viewer.

Usage: scripts/python.sh scripts/bench_web.py [--rounds N] [--seconds S] [--loads N], after
scripts/build-web.sh and scripts/build.sh (python.sh puts the driving package on the path).
The last line is the summary: site_bytes=... site_gzip_bytes=... site_brotli_bytes=...
first_picture_ms=... page_fps=... desktop_fps=... fps_ratio=... vnc_changes=... page_changes=...
"""
import argparse
import gzip
import os
import shutil
import statistics
import subprocess
import tempfile
import time
from pathlib import Path

from teaparty_driving import paths
from teaparty_driving.browser import Browser
from teaparty_driving.display import Display
from teaparty_driving.program import Teaparty
from teaparty_driving.run_sh import RunSh
from teaparty_driving.site import SitePage, served, site_dir

# Counts, for the given seconds, the animation frames in which the canvas shows a picture other
# than the one before (a sample of its pixels compared): the changed pictures a visitor sees.
CHANGES_JS = """
const [selector, seconds, done] = arguments;
const canvas = document.querySelector(selector);
const probe = document.createElement('canvas');
probe.width = 200; probe.height = 200;
const g = probe.getContext('2d', {willReadFrequently: true});
let last = null, changes = 0;
const end = performance.now() + seconds * 1000;
function look() {
  g.drawImage(canvas, 0, 0, 200, 200);
  const now = g.getImageData(0, 0, 200, 200).data;
  if (last && now.some((v, i) => v !== last[i])) changes++;
  last = now;
  if (performance.now() < end) requestAnimationFrame(look); else done(changes / seconds);
}
requestAnimationFrame(look);
"""


def site_bytes(folder):
    files = [f for f in Path(folder).iterdir() if f.is_file()]
    raw = sum(f.stat().st_size for f in files)
    gz = sum(len(gzip.compress(f.read_bytes(), 9)) for f in files)
    br = None
    if shutil.which("brotli"):
        br = sum(len(subprocess.run(["brotli", "-c", "-q", "11", str(f)], capture_output=True, check=True).stdout)
                 for f in files)
    return raw, gz, br


def first_picture_ms(page, link):
    page.open(link)
    page.wait_started()
    return page.driver.execute_script("return Module.firstPictureAt;")


def page_fps(page, link, seconds, view=1):
    """Pictures per second of a view (1 Front, 3 Perspective; all three draw each pass) with the
    sun moving."""
    page.open(link)
    page.wait_started()
    time.sleep(2)  # past the start
    count = lambda: page.driver.execute_script("return [Module.framesDrawn[%d], performance.now()];" % view)
    (f0, t0) = count()
    time.sleep(seconds)
    (f1, t1) = count()
    return (f1 - f0) * 1000.0 / (t1 - t0)


def changed_per_second(browser, selector, seconds):
    browser.driver.set_script_timeout(seconds + 30)
    return browser.driver.execute_async_script(CHANGES_JS, selector, seconds)


def changed_per_second_of_page(page, link, seconds):
    """The Perspective view's pictures per second at noon, where each pass moves the sun and so
    changes the picture (two reads a second apart must differ, or this is no measure)."""
    page.open(link + "?time=12")
    page.wait_started()
    time.sleep(2)
    first = page.picture("Perspective")
    time.sleep(1)
    if page.picture("Perspective").tobytes() == first.tobytes():
        raise SystemExit("bench_web: the Perspective view did not change at noon with the sun moving")
    return page_fps(page, link + "?time=12", seconds, view=3)


def vnc_changes(work, seconds):
    """Changed pictures per second the VNC page (./run.sh without a display, the viewer at noon)
    shows: its canvas, the whole remote screen, every view on it moving with the sun."""
    run = RunSh(work, options=("--", "--time", "12"), env={"TEAPARTY_BIN": str(paths.teaparty_bin()),
                           "TEAPARTY_SCREENSHOT": str(Path(work) / "screen.png")})
    try:
        link = run.link(280)
        with Browser() as browser:
            browser.open(link)
            browser.wait_connected()
            time.sleep(3)
            return changed_per_second(browser, "#noVNC_container canvas", seconds)
    finally:
        run.stop()


def desktop_fps(work, seconds):
    """The desktop viewer's panel frames per second (one each pass while the time moves)."""
    program = Teaparty(work)
    try:
        program.wait_layout(60)
        time.sleep(2)
        f0, t0 = program.frames_shown(), time.monotonic()
        time.sleep(seconds)
        f1, t1 = program.frames_shown(), time.monotonic()
        return (f1 - f0) / (t1 - t0)
    finally:
        program.stop()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--loads", type=int, default=5)
    args = parser.parse_args()
    raw, gz, br = site_bytes(site_dir())
    print(f"site: {raw} bytes, {gz} gzip -9, {br} brotli -q 11")
    with tempfile.TemporaryDirectory() as work:
        vnc = vnc_changes(work, args.seconds)
    print(f"VNC page: {vnc:.1f} changed pictures a second")
    with served() as base, SitePage() as page, Display() as display, tempfile.TemporaryDirectory() as work:
        page_changes = changed_per_second_of_page(page, f"{base}/index.html", args.seconds)
        print(f"the page: {page_changes:.1f} changed pictures a second (the Perspective view at noon)")
        os.environ["DISPLAY"] = display.name
        os.environ.pop("XAUTHORITY", None)
        link = f"{base}/index.html"
        firsts = [first_picture_ms(page, link) for _ in range(args.loads)]
        print(f"first picture: {', '.join(f'{t:.0f}' for t in firsts)} ms")
        pages, desktops = [], []
        for r in range(args.rounds):
            pages.append(page_fps(page, link, args.seconds))
            desktops.append(desktop_fps(Path(work), args.seconds))
            print(f"round {r + 1}: page {pages[-1]:.1f} fps, desktop {desktops[-1]:.1f} fps")
    p, d = statistics.median(pages), statistics.median(desktops)
    print(f"site_bytes={raw} site_gzip_bytes={gz} site_brotli_bytes={br} "
          f"first_picture_ms={statistics.median(firsts):.0f} page_fps={p:.1f} desktop_fps={d:.1f} "
          f"fps_ratio={p / d:.2f} vnc_changes={vnc:.1f} page_changes={page_changes:.1f}")


if __name__ == "__main__":
    main()
