"""The driving package's glTF measures (teaparty_driving/gltf.py), where a fault would let the
F3D comparison of e2e.test_gltf pass or fail for the wrong reason: a silhouette is every pixel
not exactly the background, intersection over union counts pixels of small pictures made for
the purpose, a picture of one colour is told from one with a second, and F3D's camera number is
the camera's place in the file's list, not its node's. No display needed."""
import pytest
from PIL import Image

from teaparty_driving.gltf import camera_index, intersection_over_union, only_colour, pixel_count, silhouette
from teaparty_driving.waiting import Failure

SKY = (184, 178, 255)


def picture(size, colour, boxes=()):
    """A size x size picture of colour with each (left, top, right, bottom, colour) painted."""
    image = Image.new("RGB", (size, size), colour)
    for left, top, right, bottom, fill in boxes:
        image.paste(fill, (left, top, right, bottom))
    return image


@pytest.mark.parametrize("shape, pixels", [
    ((184, 178, 254), 16),  # one step off the sky in one channel is a shape
    ((0, 0, 0), 16),        # so is black (the night sky is black, the shapes are not)
    (SKY, 0),               # and the sky's own colour is not
])
def test_silhouette_is_every_pixel_not_the_background(shape, pixels):
    mask = silhouette(picture(10, SKY, [(2, 2, 6, 6, shape)]), SKY)
    assert mask.size == (10, 10) and pixel_count(mask) == pixels


@pytest.mark.parametrize("a, b, want", [
    ((0, 0, 4, 4), (0, 0, 4, 4), 1.0),
    ((0, 0, 4, 4), (2, 0, 6, 4), 8 / 24),   # 8 shared of 24 in either
    ((0, 0, 4, 4), (4, 4, 8, 8), 0.0),
    ((0, 0, 4, 4), (0, 0, 4, 2), 0.5),
])
def test_intersection_over_union_counts_pixels(a, b, want):
    masks = [silhouette(picture(8, SKY, [(*box, (1, 2, 3))]), SKY) for box in (a, b)]
    assert intersection_over_union(*masks) == pytest.approx(want)
    assert intersection_over_union(*reversed(masks)) == pytest.approx(want)


def test_intersection_over_union_of_different_sizes_is_refused():
    with pytest.raises(Failure):
        intersection_over_union(silhouette(picture(4, SKY), SKY), silhouette(picture(5, SKY), SKY))


def test_only_colour():
    assert only_colour(picture(6, SKY)) == SKY
    assert only_colour(picture(6, SKY, [(5, 5, 6, 6, (184, 178, 254))])) is None


def test_camera_index_is_the_place_in_the_camera_list():
    document = {"nodes": [{"name": "Side", "camera": 2}, {"name": "Front", "camera": 0}, {"name": "ground"}],
                "cameras": [{}, {}, {}]}
    assert camera_index(document, "Front") == 0 and camera_index(document, "Side") == 2
    for missing in ("ground", "Perspective"):
        with pytest.raises(Failure):
            camera_index(document, missing)
