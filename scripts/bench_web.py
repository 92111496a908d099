#!/usr/bin/env python3
"""bench_web.py - what the page costs and how fast it draws, beside the desktop viewer, in one
run on this machine: the site's bytes (and gzip and brotli compressed), the time from opening
the link to the first drawn picture, frames per second of the three views animating in headless
Chromium (WebGL 2 in SwiftShader) against the desktop viewer's passes per second under Xvfb
(Mesa's llvmpipe), the two taking turns; and the changed pictures per second a visitor sees of the
Perspective view in the page against the same view's box in today's VNC page (./run.sh without a
display) showing the same viewer, both counted by one counter (teaparty_driving.changes), with
the VNC page's whole canvas counted beside them.

Usage: scripts/python.sh scripts/bench_web.py [--rounds N] [--seconds S] [--loads N], after
scripts/build-web.sh and scripts/build.sh (python.sh puts the driving package on the path).
The last line is the summary: site_bytes=... site_gzip_bytes=... site_brotli_bytes=...
first_picture_ms=... page_fps=... desktop_fps=... fps_ratio=... vnc_changes=... page_changes=...
vnc_view_changes=... changes_ratio=... vnc_viewer_passes=...
(vnc_changes: the VNC page's whole canvas; vnc_view_changes: its Perspective box; changes_ratio:
page_changes over vnc_view_changes)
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

from teaparty_driving import changes, paths
from teaparty_driving.browser import CANVAS, Browser
from teaparty_driving.display import Display
from teaparty_driving.program import Teaparty
from teaparty_driving.run_sh import RunSh
from teaparty_driving.site import SitePage, served, site_dir
from teaparty_driving.waiting import eventually
from teaparty_driving.windows import geometry, wait_window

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


def changed_per_second_of_page(page, link, seconds):
    """The Perspective view's changed pictures a second at noon (its canvas counted by
    teaparty_driving.changes, as the VNC page's box of it is), where each pass moves the sun and
    so changes the picture (two reads a second apart must differ, or this is no measure); and
    the view's own frames a second meanwhile."""
    page.open(link + "?time=12")
    page.wait_started()
    time.sleep(2)
    first = page.picture("Perspective")
    time.sleep(1)
    if page.picture("Perspective").tobytes() == first.tobytes():
        raise SystemExit("bench_web: the Perspective view did not change at noon with the sun moving")
    selector = "#%s" % page.canvas("Perspective")["id"]
    drawn = lambda: page.driver.execute_script("return [Module.framesDrawn[3], performance.now()];")
    (f0, t0) = drawn()
    (count,), _ = changes.count(page.driver, selector, (None,), seconds)
    (f1, t1) = drawn()
    return count, (f1 - f0) * 1000.0 / (t1 - t0)


def vnc_changes(work, seconds):
    """What the VNC page (./run.sh without a display, the viewer at noon) shows, counted in its
    canvas (the whole remote screen): the changed pictures a second of the Perspective window's
    box and of the whole canvas, and the viewer's own passes a second meanwhile."""
    run = RunSh(work, options=("--", "--time", "12"), env={"TEAPARTY_BIN": str(paths.teaparty_bin()),
                           "TEAPARTY_SCREENSHOT": str(Path(work) / "screen.png")})
    saved = {name: os.environ.get(name) for name in ("DISPLAY", "XAUTHORITY")}
    try:
        link = run.link(280)
        os.environ["DISPLAY"] = run.display()
        os.environ["XAUTHORITY"] = eventually(run.xauthority, 20, "the viewer has no display cookie", program=run)
        box = geometry(wait_window("Perspective", run))
        with Browser() as browser:
            browser.open(link)
            browser.wait_connected()
            time.sleep(3)
            browser.driver.set_script_timeout(30)
            passes, t0 = run.frames_shown(), time.monotonic()
            (view, whole), _ = changes.count(browser.driver, CANVAS, ((box.x, box.y, box.width, box.height), None),
                                             seconds)
            return view, whole, (run.frames_shown() - passes) / (time.monotonic() - t0)
    finally:
        run.stop()
        for name, value in saved.items():
            if value is None:
                os.environ.pop(name, None)
            else:
                os.environ[name] = value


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
    print(f"load {open('/proc/loadavg').read().split()[0]}", flush=True)
    with tempfile.TemporaryDirectory() as work:
        vnc_view, vnc_whole, vnc_passes = vnc_changes(work, args.seconds)
    print(f"VNC page: {vnc_view:.1f} changed pictures a second of the Perspective view "
          f"({vnc_whole:.1f} of the whole canvas; the viewer behind it {vnc_passes:.1f} passes a second)", flush=True)
    with served() as base, SitePage() as page, Display() as display, tempfile.TemporaryDirectory() as work:
        page_changes, page_drawn = changed_per_second_of_page(page, f"{base}/index.html", args.seconds)
        print(f"the page: {page_changes:.1f} changed pictures a second of the Perspective view at noon "
              f"(the view drew {page_drawn:.1f} frames a second)", flush=True)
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
          f"fps_ratio={p / d:.2f} vnc_changes={vnc_whole:.1f} page_changes={page_changes:.1f} "
          f"vnc_view_changes={vnc_view:.1f} changes_ratio={page_changes / vnc_view:.2f} "
          f"vnc_viewer_passes={vnc_passes:.1f}")
    print(f"load {open('/proc/loadavg').read().split()[0]} at the end")


if __name__ == "__main__":
    main()
