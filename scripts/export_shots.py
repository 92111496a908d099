"""export_shots.py - remakes docs/img/export-f3d.png: the scene exported by teaparty-snapshot
--gltf and drawn by F3D through each of the file's three cameras (the lower row), under
teaparty-snapshot's own pictures of the same views (the upper row). F3D runs on a private
virtual display; it lights the file with the file's own lights, in its own way, so the shapes,
places and sizes agree and the shading does not.

Usage: scripts/python.sh scripts/export_shots.py [teaparty-snapshot option]...
  the scene (default: --time 14). Builds ./build first, as run.sh does; with TEAPARTY_BUILD=DIR
  it uses the programs already built in DIR instead. Needs f3d (scripts/install-deps.sh installs
  it). scripts/python.sh makes the driving package (driving/) importable.
"""
import subprocess
import sys
import tempfile
from pathlib import Path

from PIL import Image, ImageDraw, ImageFont, ImageOps

from teaparty_driving import paths
from teaparty_driving.display import Display
from teaparty_driving.gltf import camera_index, f3d_picture, read_gltf

ROOT = Path(__file__).resolve().parents[1]
OUT = ROOT / "docs" / "img" / "export-f3d.png"
VIEWS = {"Front": "front", "Side": "side", "Perspective": "perspective"}
SIZE = 320
FRAME = "#303030"
# F3D's background: a dark grey of its own, apart from the sky of teaparty-snapshot's pictures.
BACKGROUND = (0.25, 0.25, 0.28)
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"


def labelled(image, text, font):
    """The picture framed, with text on a bar above it."""
    bar = Image.new("RGB", (image.width, 26), FRAME)
    ImageDraw.Draw(bar).text((8, 4), text, fill="#e0e0e0", font=font)
    column = Image.new("RGB", (image.width, bar.height + image.height), FRAME)
    column.paste(bar, (0, 0))
    column.paste(image, (0, bar.height))
    return ImageOps.expand(column, border=2, fill=FRAME)


def main(scene):
    build = paths.built_programs("teaparty-snapshot")
    tool = build / "teaparty-snapshot"
    font = ImageFont.truetype(FONT, 14)
    with tempfile.TemporaryDirectory(prefix="teaparty-export-shots.") as work:
        work = Path(work)
        glb = work / "teaparty.glb"
        subprocess.run([str(tool), *scene, "--gltf", str(glb), "--size", str(SIZE), "--out", str(work / "views")],
                       check=True, stdout=subprocess.DEVNULL)
        document = read_gltf(glb).doc
        rows = [[], []]
        with Display() as display:
            for title, view in VIEWS.items():
                ours = Image.open(work / "views" / f"{view}.png").convert("RGB")
                theirs = f3d_picture(glb, camera_index(document, title), work / f"f3d-{view}.png", display.name,
                                     BACKGROUND, SIZE)
                rows[0].append(labelled(ours, f"teaparty-snapshot: {title}", font))
                rows[1].append(labelled(theirs, f"F3D, camera \"{title}\"", font))
    width = sum(cell.width for cell in rows[0])
    height = sum(row[0].height for row in rows)
    sheet = Image.new("RGB", (width, height), FRAME)
    y = 0
    for row in rows:
        x = 0
        for cell in row:
            sheet.paste(cell, (x, y))
            x += cell.width
        y += row[0].height
    OUT.parent.mkdir(parents=True, exist_ok=True)
    sheet.save(OUT)
    print(OUT)


if __name__ == "__main__":
    main(sys.argv[1:] or ["--time", "14"])
