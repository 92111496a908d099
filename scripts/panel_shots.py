"""panel_shots.py - pictures of the "Control" panel for the README: with every rollout closed and
with every rollout open, on a 96-dpi screen and on a 192-dpi one (Xvfb -dpi 192, a screen twice
as large), as docs/img/panel-closed-96dpi.png, docs/img/panel-open-96dpi.png and the same with
192dpi. Rollouts are opened and closed by clicking their headers, found where the toolkit says
it drew them (the layout it writes for tests). As gallery.py does, a picture whose pixels came
out the same is left as it was (replace_if_changed), so that git shows as changed only the
pictures that look different.

Usage: scripts/python.sh scripts/panel_shots.py   builds ./build first; TEAPARTY_BUILD=DIR uses
  DIR instead. scripts/python.sh makes the driving package (driving/) importable.
"""
import os
import sys
import tempfile
from pathlib import Path

from teaparty_driving import Failure, paths
from teaparty_driving.display import Display
from teaparty_driving.panel import Panel
from teaparty_driving.pictures import replace_if_changed, replaced_line, wait_still, window_picture
from teaparty_driving.program import Teaparty

ROOT = Path(__file__).resolve().parents[1]
DOCS = ROOT / "docs" / "img"
# Screens tall enough for the panel with every rollout open.
SCREENS = {96: "1400x2000x24", 192: "2800x4000x24"}


def set_all(panel, want):
    """Every rollout on screen opened ("1") or closed ("0"), outer ones first when opening: a
    rollout inside a closed one shows only once that one is open."""
    while True:
        pending = [line.label for line in panel.lines() if line.kind == "rollout" and line.state != want]
        if not pending:
            return
        panel.toggle_rollout(pending[0])


def shoot(panel, work, file):
    """The panel alone, with the pointer away from it, once its size has settled, taken in the
    folder work and put at file unless file shows the same pixels already; True when written.
    Open, it shows "Time" moving, which brings frames: settled when two keep one size. Closed,
    nothing on it moves and it draws no frames: settled when two pictures in a row are the same."""
    panel.park()
    if panel.find("Time"):
        panel.wait_settled()
        picture = window_picture(panel.window)
    else:
        picture = wait_still(panel.window)
    taken = Path(work) / file.name
    picture.save(taken)
    return replace_if_changed(taken, file)


def main():
    binary = paths.built_programs("teaparty") / "teaparty"
    DOCS.mkdir(parents=True, exist_ok=True)
    for dpi, screen in SCREENS.items():
        with Display(screen=screen, dpi=dpi) as display, tempfile.TemporaryDirectory(prefix="panel-shots.") as work:
            os.environ["DISPLAY"] = display.name
            os.environ.pop("XAUTHORITY", None)
            program = Teaparty(work, env=display.env(), binary=binary)
            try:
                panel = Panel(program)
                for state, want in (("closed", "0"), ("open", "1")):
                    set_all(panel, want)
                    shot = DOCS / f"panel-{state}-{dpi}dpi.png"
                    changed = shoot(panel, work, shot)
                    print(replaced_line(shot.relative_to(ROOT), changed))
            except Failure as e:
                print(f"panel_shots.py: {e}", file=sys.stderr)
                return 1
            finally:
                program.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
