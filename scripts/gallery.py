"""gallery.py - remakes the README's pictures in docs/img/ from real renders: the scene at night
with the lamp lit, at dawn, noon and dusk, in wireframe (each the Front, Side and Perspective
views tiled by teaparty-snapshot, as its stills are), the animated day (day.webp: the three
views tiled, 0 to 24 h, a film from teaparty-snapshot), and panel.png, a screenshot of the
running viewer on a virtual display with rollouts of the "Control" panel opened by clicking them;
for the scene graph: outline.png, the viewer with its "Scene Graph" window and the pointer on
"teacup", highlight.png (teaparty-snapshot --highlight branch) and walk-step.png (step 6 of
teaparty-snapshot --walk).
A picture whose pixels came out the same is left as it was, so that the files git shows as
changed afterwards are the pictures that look different.

Usage: scripts/python.sh scripts/gallery.py [NAME]...
  builds ./build first, as run.sh does; with TEAPARTY_BUILD=DIR it uses the programs already
  built in DIR instead. NAMEs (night, dawn, noon, dusk, wireframe, day, panel, outline,
  highlight, walk-step) remake only those;
  none remakes all. scripts/python.sh makes the driving package (driving/) importable.
"""
import os
import subprocess
import sys
import tempfile
from pathlib import Path

from teaparty_driving import Failure, paths
from teaparty_driving.display import Display
from teaparty_driving.panel import Panel
from teaparty_driving.pictures import replace_if_changed, replaced_line, wait_still
from teaparty_driving.program import Teaparty
from teaparty_driving.user_input import move
from teaparty_driving.waiting import eventually
from teaparty_driving.windows import geometry, wait_window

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
NAMES = (*SCENES, "day", "panel", "outline", "highlight", "walk-step")
# As many rollouts open as fit on the screen without the panel scrolling.
PANEL_ROLLOUTS = ("View Controls", "Perspective View Control", "Park", "Tree", "Tea party")


def snapshot(build, *args):
    subprocess.run([str(build / "teaparty-snapshot"), *args], check=True, stdout=subprocess.DEVNULL)


def scene(build, work, name):
    """The three views in a row under their captions, as the tool tiles them."""
    snapshot(build, "--tile", "--size", "360", "--out", work / name, *SCENES[name])
    return replace_if_changed(work / name / "tiled.png", DOCS / f"{name}.png")


def day(build, work):
    """The three views tiled under captions, a frame every half hour from 0 to 24 h. 240-pixel
    views, lossy at quality 80 and 49 frames keep the file near 300 KB, small enough for a
    repository, while the sky, the sun and the lamp still read clearly."""
    snapshot(build, "--tile", "--size", "240", "--from", "0", "--to", "24", "--frames", "49",
             "--frame-ms", "150", "--quality", "80", "--out", work / "day")
    return replace_if_changed(work / "day" / "tiled.webp", DOCS / "day.webp")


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
    screen.crop((0, 0, place.x + place.width + 10, bottom + 10)).save(work / "panel.png")
    return replace_if_changed(work / "panel.png", DOCS / "panel.png")


def highlight(build, work):
    """The first branch lit up over noon, and fainter its sprout: a parent and its child."""
    snapshot(build, "--tile", "--size", "360", "--time", "14", "--highlight", "branch", "--out", work / "highlight")
    return replace_if_changed(work / "highlight" / "tiled.png", DOCS / "highlight.png")


def walk_step(build, work):
    """Step 6 of the walk at noon: the ground, the trunk, the first branch and its sprout."""
    snapshot(build, "--size", "360", "--time", "14", "--walk", "--out", work / "walk", "--frames-dir", work / "frames")
    return replace_if_changed(work / "frames" / "walk-0007.png", DOCS / "walk-step.png")


def outline_screenshot(build, work):
    """The viewer at 14 h, the sun still, its "Scene Graph" window beside the panel and the
    pointer on the teacup's row: the cup and its spoon lit in the views, the frame the cup
    hands on to the spoon in the window."""
    report = work / "outline-layout"
    with Display(screen="1920x1080x24") as display:
        os.environ["DISPLAY"] = display.name
        os.environ.pop("XAUTHORITY", None)
        env = dict(display.env(), TEAPARTY_OUTLINE_LAYOUT_FILE=str(report))
        viewer = Teaparty(work, ["--outline", "--moving-sun=0", "--time=14"], env=env, binary=build / "teaparty")
        try:
            Panel(viewer).park()
            window = wait_window("Scene Graph", viewer)
            eventually(lambda: report.exists() and "row teacup" in report.read_text(), 20, "no outline layout")
            g = geometry(window)
            row = next(line.split() for line in report.read_text().splitlines() if line.startswith("row teacup "))
            move(g.x + int(row[2]) + 40, g.y + int(row[3]) + 10)
            eventually(lambda: "lit 15" in report.read_text(), 20, "the teacup was not lit")
            screen = wait_still("root")
        finally:
            viewer.stop()
    screen.crop((0, 0, g.x + g.width + 10, g.y + g.height + 10)).save(work / "outline.png")
    return replace_if_changed(work / "outline.png", DOCS / "outline.png")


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
        def report(path, changed):
            print(replaced_line(path, changed))
        try:
            for name in SCENES:
                if name in wanted:
                    report(DOCS / f"{name}.png", scene(build, work, name))
            if "day" in wanted:
                report(DOCS / "day.webp", day(build, work))
            if "panel" in wanted:
                report(DOCS / "panel.png", panel_screenshot(build, work))
            if "outline" in wanted:
                report(DOCS / "outline.png", outline_screenshot(build, work))
            if "highlight" in wanted:
                report(DOCS / "highlight.png", highlight(build, work))
            if "walk-step" in wanted:
                report(DOCS / "walk-step.png", walk_step(build, work))
        except Failure as e:
            print(f"gallery.py: {e}", file=sys.stderr)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
