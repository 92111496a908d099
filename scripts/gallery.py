"""gallery.py - remakes the README's pictures in docs/img/ from real renders: the scene at night
with the lamp lit, at dawn, noon and dusk, in wireframe (each the Front, Side and Perspective
views side by side, from teaparty-snapshot), the animated day (day.webp: the three views tiled,
0 to 24 h, a film from teaparty-snapshot), and panel.png, a screenshot of the running viewer on
a virtual display with rollouts of the "Control" panel opened by clicking them.

Usage: scripts/python.sh scripts/gallery.py [NAME]...
  builds ./build first, as run.sh does; with TEAPARTY_BUILD=DIR it uses the programs already
  built in DIR instead. NAMEs (night, dawn, noon, dusk, wireframe, day, panel) remake only those;
  none remakes all. scripts/python.sh makes the driving package (driving/) importable.
"""
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

from PIL import Image, ImageOps

from teaparty_driving import Failure, paths
from teaparty_driving.display import Display
from teaparty_driving.panel import Panel
from teaparty_driving.pictures import wait_still
from teaparty_driving.program import Teaparty

ROOT = Path(__file__).resolve().parents[1]
DOCS = ROOT / "docs" / "img"
# The scene at four hours of its day, and in outline: teaparty-snapshot's options for each.
SCENES = {
    "night": ["--time", "23"],
    "dawn": ["--time", "8.5"],
    "noon": ["--time", "14"],
    "dusk": ["--time", "19.5"],
    "wireframe": ["--time", "14", "--wireframe"],
}
NAMES = (*SCENES, "day", "panel")
# As many rollouts open as fit on the screen without the panel scrolling.
PANEL_ROLLOUTS = ("View Controls", "Perspective View Control", "Park", "Tree", "Tea party")


def snapshot(build, *args):
    subprocess.run([str(build / "teaparty-snapshot"), *args], check=True, stdout=subprocess.DEVNULL)


def scene(build, work, name):
    """The three views in a row, each framed in dark grey."""
    snapshot(build, "--size", "360", "--out", work / name, *SCENES[name])
    views = [ImageOps.expand(Image.open(work / name / f"{view}.png").convert("RGB"), border=2, fill="#303030")
             for view in ("front", "side", "perspective")]
    row = Image.new("RGB", (sum(v.width for v in views), max(v.height for v in views)), "#303030")
    x = 0
    for view in views:
        row.paste(view, (x, 0))
        x += view.width
    row.save(DOCS / f"{name}.png")


def day(build, work):
    """The three views tiled under captions, a frame every half hour from 0 to 24 h. 240-pixel
    views, lossy at quality 80 and 49 frames keep the file near 300 KB, small enough for a
    repository, while the sky, the sun and the lamp still read clearly."""
    snapshot(build, "--tile", "--size", "240", "--from", "0", "--to", "24", "--frames", "49",
             "--frame-ms", "150", "--quality", "80", "--out", work / "day")
    shutil.copy(work / "day" / "tiled.webp", DOCS / "day.webp")


def panel_screenshot(build, work):
    """The running viewer at 13 h with the sun still and rollouts open: the screen down to the
    lowest window and across to the panel's right edge."""
    with Display(screen="1400x1000x24") as display:
        os.environ["DISPLAY"] = display.name
        os.environ.pop("XAUTHORITY", None)
        viewer = Teaparty(work, env=display.env(), binary=build / "teaparty")
        try:
            panel = Panel(viewer)
            for label in PANEL_ROLLOUTS:
                panel.open_rollout(label)
            # Settled while the moving sun still brings frames, then daylight and a still sun.
            place = panel.wait_settled()
            panel.click("Toggle Moving Sun")
            panel.wait_shown("Toggle Moving Sun", "0")
            panel.type_into("Time", "13", "Return")
            panel.park()
            panel.wait_shown("Time", "13.000")
            screen = wait_still("root")
        finally:
            viewer.stop()
    bottom = max(place.y + place.height, 870)
    screen.crop((0, 0, place.x + place.width + 10, bottom + 10)).save(DOCS / "panel.png")


def main(names):
    unknown = [n for n in names if n not in NAMES]
    if unknown:
        print(f"gallery.py: unknown picture '{unknown[0]}' ({', '.join(NAMES)})", file=sys.stderr)
        return 2
    wanted = names or NAMES
    build = paths.built_programs()
    DOCS.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="teaparty-gallery.") as work:
        work = Path(work)
        try:
            for name in SCENES:
                if name in wanted:
                    scene(build, work, name)
                    print(DOCS / f"{name}.png")
            if "day" in wanted:
                day(build, work)
                print(DOCS / "day.webp")
            if "panel" in wanted:
                panel_screenshot(build, work)
                print(DOCS / "panel.png")
        except Failure as e:
            print(f"gallery.py: {e}", file=sys.stderr)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
