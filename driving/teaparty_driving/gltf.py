"""glTF files as the programs write them. Read back with the standard library alone: a GLB's
header and chunks as they lie in the file, or a .gltf's JSON with its embedded buffer, and the
numbers an accessor holds. And looked at with tools we did not write: Khronos' validator (run
with Node), F3D's pictures through the file's cameras, and the silhouettes those pictures share
with teaparty-snapshot's own."""
import base64
import json
import os
import re
import struct
import subprocess
from collections import namedtuple
from pathlib import Path

from PIL import Image, ImageChops

from . import paths
from .waiting import Failure

# doc: the parsed JSON; buffer: the binary buffer's bytes; chunks: a GLB's (type, offset,
# length) as the file holds them ([] for .gltf); raw_json: the JSON chunk's bytes as written.
Gltf = namedtuple("Gltf", "doc buffer chunks raw_json")

# The scene graph's nodes as the files nest them, each under the node it is placed in ("" for a
# root of the scene).
SCENE_GRAPH_PARENTS = {
    "environment": "", "sun": "environment", "ground": "environment", "trunk": "ground",
    "branch": "trunk", "sprout": "branch", "branch_2": "trunk", "sprout_2": "branch_2",
    "leaves": "trunk", "posts": "ground", "chains": "posts", "pole": "ground", "light": "pole",
    "bench": "ground", "teapot": "ground", "teacup": "ground", "teaspoon": "teacup",
}

COMPONENTS = {5123: "H", 5125: "I", 5126: "f"}
WIDTHS = {"SCALAR": 1, "VEC3": 3}


def read_gltf(path):
    data = open(path, "rb").read()
    if data[:4] != b"glTF":
        doc = json.loads(data)
        uri = doc["buffers"][0]["uri"] if doc.get("buffers") else ""
        buffer = base64.b64decode(uri.split(",", 1)[1]) if uri else b""
        return Gltf(doc, buffer, [], data)
    magic, version, length = struct.unpack_from("<4sII", data, 0)
    chunks, at = [], 12
    while at + 8 <= len(data):
        size, kind = struct.unpack_from("<I4s", data, at)
        chunks.append((kind, at + 8, size))
        at += 8 + size
    raw = data[chunks[0][1]:chunks[0][1] + chunks[0][2]]
    buffer = data[chunks[1][1]:chunks[1][1] + chunks[1][2]] if len(chunks) > 1 else b""
    return Gltf(json.loads(raw), buffer, chunks, raw)


def accessor_values(gltf, index):
    """An accessor's elements as tuples of numbers."""
    a = gltf.doc["accessors"][index]
    view = gltf.doc["bufferViews"][a["bufferView"]]
    code, width = COMPONENTS[a["componentType"]], WIDTHS[a["type"]]
    values = struct.unpack_from(f"<{a['count'] * width}{code}", gltf.buffer,
                                view.get("byteOffset", 0) + a.get("byteOffset", 0))
    return [values[i:i + width] for i in range(0, len(values), width)]


def node_parents(doc):
    """Each node's name with its parent's name ("" for a root of the scene)."""
    parents = {n["name"]: "" for n in doc["nodes"]}
    for n in doc["nodes"]:
        for c in n.get("children", []):
            parents[doc["nodes"][c]["name"]] = n["name"]
    return parents


def scene_file_extras(path):
    """{name: value} of a scene file's values as a glTF file's extras.teaparty_scene holds them:
    a checkbox (its comment says "0|1") as a flag, a single number as a number, a pad's or a
    turn's numbers as a list; each number as the float it reads as (a turn's as the double)."""
    values, shape = {}, ""
    for line in Path(path).read_text().splitlines():
        if line.startswith("# \""):
            shape = "0|1" if "0|1" in line else line.split(": ", 1)[1].split(" ")[0].rstrip(",")
            continue
        if not line or line.startswith("#"):
            continue
        name, value = re.fullmatch(r"(\S+) = (\S+)", line).groups()
        if shape == "0|1":
            values[name] = value == "1"
        elif "," in shape:
            numbers = [float(v) for v in value.split(",")]
            values[name] = numbers if shape.startswith("AXIS") else [float32(v) for v in numbers]
        else:
            values[name] = float32(float(value))
    return values


def held_extras(extras):
    """extras.teaparty_scene's values with their floats rounded to floats, as scene_file_extras
    gives them (a turn's numbers are doubles and stay so)."""
    def rounded(name, value):
        if isinstance(value, list):
            return value if name == "rotate" else [float32(v) for v in value]
        return float32(value) if isinstance(value, float) else value
    return {name: rounded(name, value) for name, value in extras["teaparty_scene"].items()}


def float32(number):
    """number rounded to the nearest float, as a double."""
    return struct.unpack("<f", struct.pack("<f", number))[0]


def named_nodes(document):
    """{name: node} for the nodes that have a name."""
    return {n["name"]: n for n in document.get("nodes", []) if "name" in n}


def camera_index(document, name):
    """The index in the file's camera list of the camera on the node called name: what F3D's
    --camera-index selects (it counts the file's cameras, not the nodes that carry them)."""
    node = named_nodes(document).get(name)
    if node is None or "camera" not in node:
        raise Failure(f"the file has no node called {name!r} with a camera; its nodes: "
                      f"{sorted(named_nodes(document))}")
    return node["camera"]


def npm_tools():
    """The folder scripts/npm-tools.sh filled for the tests (TEAPARTY_NPM_TOOLS, else the build's)."""
    folder = Path(os.environ.get("TEAPARTY_NPM_TOOLS") or paths.BUILD_DIR / "npm-tools")
    if not (folder / "node_modules").is_dir():
        raise Failure(f"the tests' npm packages are not in {folder}: run scripts/npm-tools.sh {folder} "
                      "(ctest's fixture e2e.npm_tools does)")
    return folder


def third_party_env(**extra):
    """The environment for a tool of someone else's: ours, less the sanitizer pass's preloads,
    which are for our programs."""
    env = {k: v for k, v in os.environ.items() if k != "LD_PRELOAD"}
    env.update({k: str(v) for k, v in extra.items()})
    return env


def validate(path):
    """Khronos' glTF validator's report on the file, as a dict."""
    script = paths.SOURCE_DIR / "tests" / "npm" / "validate.cjs"
    done = subprocess.run(["node", str(script), str(npm_tools()), str(path)], capture_output=True, text=True,
                          timeout=120, env=third_party_env())
    if done.returncode != 0:
        raise Failure(f"the glTF validator did not run on {path} (status {done.returncode}): {done.stderr.strip()}")
    return json.loads(done.stdout)


def messages(report, severity=None):
    """The report's messages as "CODE at POINTER: message" lines (severity 0 errors, 1 warnings,
    2 infos, 3 hints; None: all)."""
    return [f"{m['code']} at {m.get('pointer', '?')}: {m['message']}"
            for m in report["issues"]["messages"] if severity is None or m["severity"] == severity]


def f3d_picture(path, camera, out, display, background=(1, 0, 1), size=400):
    """F3D's picture of the file through its camera number camera, size x size, on a background
    of the given colour (0 to 1 a channel), rendered on display; returns it as an RGB image.
    --dry-run: no configuration file of the user's changes what F3D draws."""
    argv = ["f3d", str(path), "--dry-run", "--camera-index", str(camera), "--output", str(out),
            "--resolution", f"{size},{size}", "--bg-color", ",".join(f"{c:g}" for c in background)]
    done = subprocess.run(argv, capture_output=True, text=True, timeout=120, env=third_party_env(DISPLAY=display))
    if done.returncode != 0 or not Path(out).is_file():
        raise Failure(f"F3D drew no picture of {path} through camera {camera} (status {done.returncode}): "
                      f"{(done.stdout + done.stderr).strip()[-2000:]}")
    with Image.open(out) as image:
        return image.convert("RGB")


def silhouette(image, background):
    """The picture's pixels that are not the background colour (0 to 255 a channel), as a
    1-bit mask."""
    plain = Image.new("RGB", image.size, tuple(background))
    # The largest difference of the three channels: a grey conversion would weigh blue by 0.11
    # and round a pixel one step off the background in blue alone back to it.
    red, green, blue = ImageChops.difference(image.convert("RGB"), plain).split()
    difference = ImageChops.lighter(ImageChops.lighter(red, green), blue)
    return difference.point(lambda v: 255 if v else 0).convert("1")


def pixel_count(mask):
    return mask.histogram()[-1]


def intersection_over_union(a, b):
    """Pixels in both masks over pixels in either (1 when both are empty)."""
    if a.size != b.size:
        raise Failure(f"masks of different sizes: {a.size} and {b.size}")
    union = pixel_count(ImageChops.logical_or(a, b))
    return pixel_count(ImageChops.logical_and(a, b)) / union if union else 1.0


def only_colour(image):
    """The one colour of a picture that shows nothing but it, else None."""
    colours = image.getcolors(maxcolors=2)
    return colours[0][1][:3] if colours and len(colours) == 1 else None


def mean_brightness(image, mask):
    """The mean luma (Rec. 709 weights, 0 to 255) of the picture's pixels inside the 1-bit mask,
    as a person sees the picture: the numbers as they are shown, sRGB."""
    grey = image.convert("RGB").convert("L", (0.2126, 0.7152, 0.0722, 0))
    count = pixel_count(mask)
    if count == 0:
        raise Failure("no pixels to weigh")
    histogram = grey.histogram(mask=mask)
    return sum(level * n for level, n in enumerate(histogram)) / count
