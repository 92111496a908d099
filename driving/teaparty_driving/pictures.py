"""Pictures of windows as the screen shows them, read with Pillow."""
import io
import shutil
import subprocess
from pathlib import Path

from PIL import Image

from . import paths, x11
from .waiting import Failure, eventually


def window_picture(window="root"):
    """What the window (an id, or "root" for the whole screen) shows now, as an RGB image."""
    data = x11.run(["import", "-window", window, "png:-"], limit=30, what=f"a picture of window {window}",
                   binary=True)
    try:
        return Image.open(io.BytesIO(data)).convert("RGB")
    except OSError as e:
        raise Failure(f"the picture of window {window} could not be read: {e}") from None


def pixel(image, x, y):
    """(R, G, B) at (x, y), 0 to 255."""
    if not (0 <= x < image.width and 0 <= y < image.height):
        raise Failure(f"pixel ({x}, {y}) lies outside the {image.width} x {image.height} picture")
    return image.getpixel((x, y))[:3]


def pixel_of(window, x, y):
    return pixel(window_picture(window), x, y)


def near(colour, want, tolerance):
    """Whether every channel of colour lies within tolerance of want's."""
    return all(abs(a - b) <= tolerance for a, b in zip(colour, want))


def share(image, predicate, box=None):
    """The share (0 to 1) of the picture's pixels (or those in box: left, top, right, bottom)
    whose (R, G, B) satisfies predicate."""
    if box is not None:
        image = image.crop(box)
    counts = image.getcolors(maxcolors=image.width * image.height)
    total = image.width * image.height
    return sum(n for n, colour in counts if predicate(colour[:3])) / total if total else 0.0


def identical(a, b):
    """Whether two pictures are the same, pixel for pixel."""
    return a.size == b.size and a.tobytes() == b.tobytes()


def differing_pixels(a, b, tolerance=0):
    """How many pixels of two pictures of one size differ by more than tolerance in a channel."""
    if a.size != b.size:
        raise Failure(f"pictures of different sizes: {a.size} and {b.size}")
    return sum(1 for p, q in zip(a.getdata(), b.getdata()) if not near(p, q, tolerance))


def wait_still(window="root", limit=20):
    """The window's picture once two taken one after the other are the same: what it shows has
    stopped changing (a resize done, the last frame drawn). For a window whose contents hold
    still; one that shows something moving never settles."""
    last = []

    def still():
        picture = window_picture(window)
        same = bool(last) and last[-1].size == picture.size and last[-1].tobytes() == picture.tobytes()
        last[:] = [picture]
        return picture if same else None
    return eventually(still, limit, f"window {window} did not hold still for two pictures in a row", every=0)


def compare_golden(reference, actual, diff):
    """Compares a picture file with its reference as the golden tests do (their tolerance):
    None when they match, else the comparer's description of the difference. A picture of the
    difference is written to diff."""
    done = subprocess.run([str(paths.golden_compare_bin()), str(reference), str(actual), str(diff)],
                          capture_output=True, text=True, timeout=60)
    return None if done.returncode == 0 else (done.stderr.strip() or f"golden_compare status {done.returncode}")


def read_picture(path):
    """A picture file (PNG, ...) as an RGB image."""
    try:
        with Image.open(path) as image:
            return image.convert("RGB")
    except OSError as e:
        raise Failure(f"the picture {path} could not be read: {e}") from None


def _frames(path):
    """Every frame of a picture file (one for a still) as (RGBA bytes, how long it shows)."""
    with Image.open(path) as image:
        frames = []
        for k in range(getattr(image, "n_frames", 1)):
            image.seek(k)
            frames.append((image.size, image.convert("RGBA").tobytes(), image.info.get("duration")))
        return frames


def same_pixels(a, b):
    """Whether two picture files show the same thing: the same size, the same pixels in every
    frame and each frame shown as long. How the bytes encode it (compression, chunks, the
    encoder's settings) does not count."""
    try:
        return _frames(a) == _frames(b)
    except OSError:
        return False  # a file that is not a picture (or not there) shows nothing the same


def replace_if_changed(new, final):
    """Moves the picture file new to final unless final already shows the same pixels, in which
    case final is left as it is, bytes and date, and new is removed: a remade picture that looks
    the same is not a change. True when final was written."""
    new, final = Path(new), Path(final)
    if final.exists() and same_pixels(new, final):
        new.unlink()
        return False
    shutil.move(str(new), str(final))
    return True


def replaced_line(final, changed):
    """What the picture scripts print for each picture replace_if_changed was given."""
    return f"{final}{'' if changed else ': the same pixels, kept as it was'}"
