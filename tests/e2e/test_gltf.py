"""teaparty-snapshot's glTF files (--gltf) looked at with tools we did not write, over a table of
scenes: the default one, noon, night, wireframe off and on, every size at its lower and its
upper limit, pans, zooms in and out, and a turned Perspective view.

- Khronos' glTF validator (npm gltf-validator, run with Node) finds no error and no warning;
  its infos and hints are printed.
- F3D (Debian's) renders the file through each of its three cameras at 400 x 400 on a private
  display; the shapes it draws (every pixel not its background) cover the same pixels as the
  shapes in teaparty-snapshot's picture of that view (every pixel not the sky) to at least 97%
  intersection over union. Lighting differs between the two renderers; shapes, places and sizes
  must not. The figures are printed; a failing view leaves both pictures and their difference
  in the test artifacts.
- three.js' GLTFLoader (npm three), in headless Chromium on a page served from 127.0.0.1, reads
  the 17 scene-graph nodes nested as the scene graph's walk nests them, the cameras "Front",
  "Side" and "Perspective", the sun's light and, while the lamp is lit, the lamp's; and it
  warns of nothing.
"""
import base64
import functools
import http.server
import io
import threading
import urllib.parse

import pytest
from PIL import Image, ImageChops

from teaparty_driving import paths
from teaparty_driving.browser import Browser
from teaparty_driving.controls import at_limit
from teaparty_driving.gltf import SCENE_GRAPH_PARENTS as PARENTS
from teaparty_driving.gltf import (camera_index, f3d_picture, intersection_over_union, mean_brightness, messages,
                               npm_tools, only_colour, pixel_count, read_gltf, silhouette, third_party_env, validate)
from teaparty_driving.pictures import read_picture
from teaparty_driving.snapshot import run_snapshot, said
from teaparty_driving.waiting import eventually

# Every spinner that sizes or places something in height, at one end of its range (the panel's
# own limits).
SIZES = ("ground-height", "trunk-height", "trunk-width", "leaves-width", "pole-height", "pole-width", "light-width",
         "sun-width", "sun-distance", "teapot-size", "teacup-size", "teaspoon-size")
SMALLEST = at_limit(SIZES, "low")
LARGEST = at_limit(SIZES, "high")

# Each scene as teaparty-snapshot's options, and the hour it shows (the lamp is lit before 9 and
# after 18.5, the start values of its switching times).
SCENES = {
    "default": ({}, 6),
    "noon": ({"time": 14}, 14),
    "night": ({"time": 2}, 2),
    "wireframe": ({"wireframe": 1}, 6),
    "wireframe-noon": ({"wireframe": 1, "time": 14}, 14),
    "smallest": (SMALLEST, 6),
    "largest": (dict(LARGEST, time=14), 14),
    "pans": ({"front-pan-and-crane": "1.5,-1", "side-pan-and-crane": "-2,0.8", "perspective-pan-and-crane": "1,1.5",
              "time": 10}, 10),
    "zoomed-in": ({"front-zoom": 1.5, "side-zoom": 0.6, "perspective-zoom": 1, "time": 16}, 16),
    "zoomed-out": ({"front-zoom": -4, "side-zoom": -2, "perspective-zoom": -3.5, "time": 20}, 20),
    "turned": ({"rotate": "1,1,0,35", "time": 12}, 12),
    "turned-zoomed-panned": ({"rotate": "0.2,-1,0.4,120", "perspective-zoom": 0.8,
                              "perspective-pan-and-crane": "-0.5,0.7", "time": 22}, 22),
}
LAMP_ON, LAMP_OFF = 18.5, 9
VIEWS = {"Front": "front", "Side": "side", "Perspective": "perspective"}
# Pans that carry the whole scene out of every view: the picture then shows the sky alone.
AWAY = {"front-pan-and-crane": "10000,10000", "side-pan-and-crane": "10000,10000",
        "perspective-pan-and-crane": "10000,10000"}
# F3D's background: a colour that no lighting of the scene gives (0 to 1 a channel).
F3D_BACKGROUND = (1, 0, 1)
SIZE = 400
IOU_LEAST = 0.97


def options(values):
    return [f"--{name}={value}" for name, value in values.items()]


def lamp_lit(hour):
    return hour < LAMP_OFF or hour > LAMP_ON


@pytest.fixture(scope="module")
def exported(tmp_path_factory):
    """export(scene, suffix): the scene written by teaparty-snapshot --gltf, once per module."""
    files = {}

    def export(scene, suffix=".glb"):
        if (scene, suffix) not in files:
            path = tmp_path_factory.mktemp(f"gltf-{scene}") / f"teaparty{suffix}"
            run = run_snapshot(*options(SCENES[scene][0]), "--gltf", path)
            assert run.status == 0, f"{scene}: teaparty-snapshot --gltf {path.name}: {said(run)}"
            assert path.is_file() and path.stat().st_size > 0, f"{scene}: --gltf wrote no {path}"
            files[scene, suffix] = path
        return files[scene, suffix]
    return export


# ---- Khronos' validator ------------------------------------------------------------------------

@pytest.mark.parametrize("scene, suffix", [(s, ".glb") for s in SCENES]
                         + [(s, ".gltf") for s in ("default", "night", "wireframe", "largest")])
def test_validator_finds_no_error_and_no_warning(exported, capsys, scene, suffix):
    path = exported(scene, suffix)
    report = validate(path)
    issues = report["issues"]
    with capsys.disabled():
        print(f"\nglTF-Validator {report['validatorVersion']} on {scene}{suffix} ({path.stat().st_size} bytes): "
              f"{issues['numErrors']} errors, {issues['numWarnings']} warnings, {issues['numInfos']} infos, "
              f"{issues['numHints']} hints")
        for line in messages(report, 2) + messages(report, 3):
            print(f"  {line}")
    assert issues["numErrors"] == 0 and issues["numWarnings"] == 0, \
        f"{scene}{suffix}: the validator reports:\n" + "\n".join(messages(report, 0) + messages(report, 1))
    assert not issues["truncated"], f"{scene}{suffix}: the validator's report was cut short"


# ---- F3D's pictures through the file's cameras -------------------------------------------------

def snapshot_views(folder, values):
    """teaparty-snapshot's three pictures of the scene, SIZE x SIZE, in folder."""
    run = run_snapshot(*options(values), "--size", SIZE, "--out", folder)
    assert run.status == 0, f"teaparty-snapshot {' '.join(options(values))}: {said(run)}"
    return {view: read_picture(folder / f"{view}.png") for view in VIEWS.values()}


def keep_pictures(name, pictures):
    """Saves pictures ({part: image}) as gltf-NAME-PART.png among the test artifacts; returns the folder."""
    folder = paths.artifacts()
    folder.mkdir(parents=True, exist_ok=True)
    for part, image in pictures.items():
        image.save(folder / f"gltf-{name}-{part}.png")
    return folder


@pytest.mark.parametrize("scene", list(SCENES))
def test_f3d_draws_the_shapes_of_each_view(exported, display, work, capsys, scene):
    values = SCENES[scene][0]
    path = exported(scene)
    document = read_gltf(path).doc
    pictures = snapshot_views(work / "views", values)
    # The sky is one colour all over: rendered with the scene panned out of sight, it is the only
    # colour in the picture, and every other pixel of the view is a shape.
    skies = snapshot_views(work / "sky", dict(values, **AWAY))
    figures, failed = {}, []
    for title, view in VIEWS.items():
        sky = only_colour(skies[view])
        assert sky is not None, f"{scene}: {view} with the scene panned away shows more than the sky"
        ours = silhouette(pictures[view], sky)
        assert pixel_count(ours) > 0, f"{scene}: teaparty-snapshot's {view} shows nothing but the sky"
        drawn = f3d_picture(path, camera_index(document, title), work / f"f3d-{view}.png", display.name,
                            F3D_BACKGROUND, SIZE)
        theirs = silhouette(drawn, [round(255 * c) for c in F3D_BACKGROUND])
        figures[title] = intersection_over_union(ours, theirs)
        if figures[title] < IOU_LEAST:
            folder = keep_pictures(f"{scene}-{view}", {"f3d": drawn, "snapshot": pictures[view],
                                                       "difference": ImageChops.logical_xor(ours, theirs)})
            failed.append(f"{title}: {figures[title]:.4f} (F3D's shapes {pixel_count(theirs)} pixels, "
                          f"teaparty-snapshot's {pixel_count(ours)}; pictures in {folder})")
    with capsys.disabled():
        print(f"\nsilhouette IoU, F3D against teaparty-snapshot, {scene}: "
              + ", ".join(f"{title} {iou:.4f}" for title, iou in figures.items()))
    assert not failed, f"{scene}: F3D's shapes differ from the view's by more than {1 - IOU_LEAST:.0%}:\n" \
        + "\n".join(failed)


# ---- three.js ----------------------------------------------------------------------------------

class QuietHandler(http.server.SimpleHTTPRequestHandler):
    """Serves one folder; says nothing on the test's output."""

    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{".js": "text/javascript", ".mjs": "text/javascript", ".glb": "model/gltf-binary",
                             ".gltf": "model/gltf+json"})

    def log_message(self, *args):
        pass


@pytest.fixture(scope="module")
def site(tmp_path_factory):
    """(folder, address): a folder served over HTTP on 127.0.0.1 while the module's tests run,
    holding the loader's page and the npm packages beside it."""
    folder = tmp_path_factory.mktemp("site")
    (folder / "node_modules").symlink_to(npm_tools() / "node_modules")
    (folder / "three-load.html").symlink_to(paths.SOURCE_DIR / "tests" / "npm" / "three-load.html")
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0),
                                             functools.partial(QuietHandler, directory=str(folder)))
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    try:
        yield folder, f"http://127.0.0.1:{server.server_address[1]}"
    finally:
        server.shutdown()
        server.server_close()
        thread.join(timeout=30)


@pytest.fixture(scope="module")
def page():
    with Browser(env=third_party_env()) as browser:
        yield browser


def parents(nodes, parent="", found=None):
    """{name: [the name of each glTF node it was found under]} over the page's node tree ("" for
    its top)."""
    found = {} if found is None else found
    for node in nodes:
        found.setdefault(node["name"], []).append(parent)
        parents(node["children"], node["name"], found)
    return found


@pytest.mark.parametrize("scene, suffix", [(s, ".glb") for s in SCENES] + [("default", ".gltf")])
def test_three_js_reads_the_scene_graph_cameras_and_lights(exported, site, page, scene, suffix):
    folder, address = site
    name = f"{scene}{suffix}"
    (folder / name).write_bytes(exported(scene, suffix).read_bytes())
    page.open(f"{address}/three-load.html?file={urllib.parse.quote(name)}")
    loaded = eventually(lambda: page.driver.execute_script("return window.loaded || null"), 60,
                        f"three.js did not finish loading {name}")
    assert "failed" not in loaded, f"{name}: three.js could not load it: {loaded['failed']}; the console: {loaded['said']}"
    assert loaded["said"] == [], f"{name}: the loader warned:\n" + "\n".join(loaded["said"])

    found = parents(loaded["nodes"])
    wrong = {n: found.get(n) for n, p in PARENTS.items() if found.get(n) != [p]}
    assert not wrong, f"{name}: scene-graph nodes missing, repeated or under the wrong parent " \
        f"(name: the parents they were found under): {wrong}; expected parents: {PARENTS}"

    cameras = sorted((camera["node"], camera["type"]) for camera in loaded["cameras"])
    assert cameras == sorted((title, "OrthographicCamera") for title in VIEWS), \
        f"{name}: cameras (node, kind): {cameras}, expected the three views' orthographic ones"

    lights = sorted(light["type"] for light in loaded["lights"])
    lit = lamp_lit(SCENES[scene][1])
    assert lights == ["PointLight"] * (2 if lit else 1), \
        f"{name}: lights {loaded['lights']}; expected the sun's{' and the lamp' if lit else ' alone'}: " \
        f"the lamp is {'lit' if lit else 'out'} at {SCENES[scene][1]} h"
    # The lights keep the names the file gives them: getObjectByName finds them by those.
    assert loaded["time"] == SCENES[scene][1], f"{name}: gltf.scene.userData's time is {loaded['time']!r}"
    expected = {"sun_light": "PointLight", **({"lamp_light": "PointLight"} if lit else {})}
    assert loaded["named"] == expected, \
        f"{name}: getObjectByName found {loaded['named']}"


# ---- The file's light in three.js, as the views light the park --------------------------------

# three.js' picture through the Front camera, against teaparty-snapshot's Front view, over the
# pixels where the view shows the park (not the sky): the mean brightness as shown, by day and
# by night, with nothing but the file's own lights and materials. At least half the view's: the
# file lights the park, its ambient light as each material's glow and the sun's or the lamp's
# from just outside its sphere; and not blown past it either.
BRIGHTNESS_LEAST, BRIGHTNESS_MOST = 0.5, 1.5


@pytest.mark.parametrize("scene", ["noon", "night"])
def test_three_js_lights_the_park_as_brightly_as_the_view(exported, site, page, work, capsys, scene):
    folder, address = site
    name = f"bright-{scene}.glb"
    (folder / name).write_bytes(exported(scene).read_bytes())
    page.open(f"{address}/three-load.html?file={urllib.parse.quote(name)}&render=Front")
    loaded = eventually(lambda: page.driver.execute_script("return window.loaded || null"), 60,
                        f"three.js did not finish loading {name}")
    assert loaded.get("picture"), f"{name}: three.js drew no picture: {loaded.get('failed')}; {loaded['said']}"
    drawn = Image.open(io.BytesIO(base64.b64decode(loaded["picture"].split(",", 1)[1]))).convert("RGB")
    view = snapshot_views(work / "views", SCENES[scene][0])["front"]
    sky = only_colour(snapshot_views(work / "sky", dict(SCENES[scene][0], **AWAY))["front"])
    park = silhouette(view, sky)
    ours, theirs = mean_brightness(view, park), mean_brightness(drawn, park)
    with capsys.disabled():
        print(f"\npark brightness through Front, {scene}: teaparty-snapshot {ours:.1f}, three.js {theirs:.1f} "
              f"({theirs / ours:.2f} of the view's)")
    if not BRIGHTNESS_LEAST <= theirs / ours <= BRIGHTNESS_MOST:
        kept = keep_pictures(f"bright-{scene}", {"three": drawn, "snapshot": view})
        pytest.fail(f"{scene}: three.js shows the park at {theirs:.1f}, {theirs / ours:.2f} of the view's {ours:.1f} "
                    f"(from {BRIGHTNESS_LEAST} to {BRIGHTNESS_MOST} expected); pictures in {kept}")
