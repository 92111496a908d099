"""Remade pictures (scripts/gallery.py) are compared by what they show, not by their bytes: a
picture whose pixels came out the same is kept as it was, bytes and date, so that only the
pictures that look different show as changed. No display needed."""
import os

import pytest
from PIL import Image, PngImagePlugin

from teaparty_driving.pictures import replace_if_changed

SKY, GROUND = (180, 180, 255), (72, 30, 30)


def picture(spot=None, size=(24, 16), mode="RGB"):
    image = Image.new(mode, size, SKY)
    image.paste(GROUND, (0, 12, size[0], size[1]))
    if spot:
        image.putpixel((5, 7), spot)
    return image


def png(**options):
    """Writes a PNG of picture(spot, size, mode) with the encoder's options."""
    look = {k: options.pop(k) for k in ("spot", "size", "mode") if k in options}
    return lambda path: picture(**look).save(path, "PNG", **options)


def text_chunk(text):
    info = PngImagePlugin.PngInfo()
    info.add_text("Software", text)
    return info


def film(durations=(100, 150, 100), changed_frame=None, **options):
    """Writes a lossless animated WebP of three frames, each a sun a little further along."""
    def write(path):
        frames = []
        for k in range(len(durations)):
            frame = picture()
            frame.paste((255, 255, 0), (2 + 6 * k, 2, 6 + 6 * k, 6))
            if k == changed_frame:
                frame.putpixel((20, 14), (0, 0, 0))
            frames.append(frame)
        frames[0].save(path, "WEBP", save_all=True, append_images=frames[1:], duration=list(durations),
                       lossless=True, **options)
    return write


def not_a_picture(path):
    path.write_text("not a picture\n")


# old file (None: none) | new file | whether the new one takes the old one's place
CASES = {
    "png-recompressed-with-a-text-chunk": (png(compress_level=9), png(compress_level=1, pnginfo=text_chunk("x")),
                                           False),
    "png-with-an-opaque-alpha-channel": (png(), png(mode="RGBA"), False),
    "png-one-pixel-changed": (png(), png(spot=(255, 0, 0)), True),
    "png-of-another-size": (png(), png(size=(24, 17)), True),
    "webp-film-re-encoded": (film(method=0), film(method=6, minimize_size=True), False),
    "webp-film-one-frame-changed": (film(), film(changed_frame=2), True),
    "webp-film-a-frame-shown-longer": (film(), film(durations=(100, 150, 200)), True),
    "png-where-there-was-none": (None, png(), True),
    "png-over-a-file-that-is-not-a-picture": (not_a_picture, png(), True),
}


@pytest.mark.parametrize("case", CASES)
def test_a_picture_is_replaced_only_when_its_pixels_changed(tmp_path, case):
    write_old, write_new, replaced = CASES[case]
    final, new = tmp_path / "picture", tmp_path / "remade"
    write_new(new)
    new_bytes = new.read_bytes()
    if write_old:
        write_old(final)
        os.utime(final, (1000000000, 1000000000))
        old_bytes = final.read_bytes()
        assert old_bytes != new_bytes, f"[{case}] the fixture wrote the same bytes twice: it shows nothing"
    assert replace_if_changed(new, final) == replaced, f"[{case}] replaced: expected {replaced}"
    assert not new.exists(), f"[{case}] the remade file was left behind"
    if replaced:
        assert final.read_bytes() == new_bytes, f"[{case}] the remade picture is not in place"
    else:
        assert final.read_bytes() == old_bytes, f"[{case}] the picture was rewritten"
        assert final.stat().st_mtime == 1000000000, f"[{case}] the picture's date changed"
