"""icons.py - remakes the menu entry's icon, packaging/icons/NxN/teaparty.png, at the sizes the
freedesktop icon theme looks for: the park in the Perspective view at 14 h, a little closer
than the viewer starts, drawn by teaparty-snapshot itself at each size (not scaled from one
picture, so the small ones are as sharp as the renderer makes them). A picture whose pixels
came out the same is left as it was, as the gallery's are (scripts/gallery.py).

Usage: scripts/python.sh scripts/icons.py
  builds ./build first, as run.sh does; with TEAPARTY_BUILD=DIR it uses the programs already
  built in DIR instead.
"""
import subprocess
import tempfile
from pathlib import Path

from teaparty_driving import paths
from teaparty_driving.pictures import replace_if_changed

ROOT = Path(__file__).resolve().parents[1]
ICONS = ROOT / "packaging" / "icons"
SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
SCENE = ["--view", "perspective", "--time", "14", "--perspective-zoom", "0.3"]


def main():
    snapshot = paths.built_programs("teaparty-snapshot") / "teaparty-snapshot"
    with tempfile.TemporaryDirectory() as work:
        for size in SIZES:
            subprocess.run([str(snapshot), *SCENE, "--size", str(size), "--out", work], check=True,
                           stdout=subprocess.DEVNULL)
            final = ICONS / f"{size}x{size}" / "teaparty.png"
            final.parent.mkdir(parents=True, exist_ok=True)
            if replace_if_changed(Path(work) / "perspective.png", final):
                print(f"icons: {final.relative_to(ROOT)}")


if __name__ == "__main__":
    main()
