"""teaparty-snapshot --gltf as a user runs it: the binary file laid out as glTF 2.0 has it
(header, chunks, 4-byte boundaries, padding), its JSON read back whole, every accessor's bounds
and indices true to the data, the scene graph's nodes nested as the scene nests them, the
scene's values as provenance; the .gltf form holding the same with its buffer inside; no picture
unless one is asked for."""
import struct

import pytest

from teaparty_driving.gltf import SCENE_GRAPH_PARENTS as PARENTS
from teaparty_driving.gltf import accessor_values, float32, held_extras, node_parents, read_gltf, scene_file_extras
from teaparty_driving.snapshot import entries, run_snapshot, said

OPTIONS = ["--time", "2", "--teapot-size", "2.5", "--rotate", "0,1,0,30", "--wireframe=0"]


@pytest.fixture(scope="module")
def written(tmp_path_factory):
    """One scene written as .glb, as .gltf and as a scene file, by three runs of the tool."""
    work = tmp_path_factory.mktemp("gltf")
    runs = {}
    for name in ("scene.glb", "scene.gltf", "scene.scene"):
        flag = "--save-scene" if name.endswith(".scene") else "--gltf"
        runs[name] = run_snapshot(*OPTIONS, flag, work / name, cwd=work)
        assert runs[name].status == 0, f"{flag} {name}: {said(runs[name])}"
    return work, runs


def test_the_tool_writes_only_the_file_and_names_it(written):
    work, runs = written
    assert runs["scene.glb"].out == f"{work / 'scene.glb'}\n", f"printed {runs['scene.glb'].out!r}"
    assert entries(work) == ["scene.glb", "scene.gltf", "scene.scene"], f"the folder holds {entries(work)}"


def test_binary_layout(written):
    work, _ = written
    data = (work / "scene.glb").read_bytes()
    magic, version, length = struct.unpack_from("<4sII", data, 0)
    assert (magic, version, length) == (b"glTF", 2, len(data)), "the GLB header"
    gltf = read_gltf(work / "scene.glb")
    assert [(kind, size % 4) for kind, _, size in gltf.chunks] == [(b"JSON", 0), (b"BIN\0", 0)], \
        f"chunks (type, length mod 4): {gltf.chunks}"
    assert gltf.chunks[-1][1] + gltf.chunks[-1][2] == len(data), "bytes after the last chunk"
    assert gltf.raw_json.rstrip(b" ").endswith(b"}"), "the JSON chunk is padded with anything but spaces"
    byte_length = gltf.doc["buffers"][0]["byteLength"]
    assert byte_length <= len(gltf.buffer) < byte_length + 4, "the BIN chunk's length against the buffer's"
    assert gltf.buffer[byte_length:] == b"\0" * (len(gltf.buffer) - byte_length), "the BIN chunk's padding"
    assert "uri" not in gltf.doc["buffers"][0], "a GLB's buffer is its BIN chunk"
    for i, view in enumerate(gltf.doc["bufferViews"]):
        assert view["byteOffset"] % 4 == 0, f"buffer view {i} starts at {view['byteOffset']}"
        assert view["byteOffset"] + view["byteLength"] <= byte_length, f"buffer view {i} runs past the buffer"


def test_accessors_hold_true_bounds_and_indices_in_range(written):
    work, _ = written
    gltf = read_gltf(work / "scene.glb")
    checked = 0
    for mesh in gltf.doc["meshes"]:
        for p in mesh["primitives"]:
            position = gltf.doc["accessors"][p["attributes"]["POSITION"]]
            points = accessor_values(gltf, p["attributes"]["POSITION"])
            for axis in range(3):
                # The bounds are the float32 values themselves, in the shortest text that reads
                # back as them.
                lo, hi = min(q[axis] for q in points), max(q[axis] for q in points)
                assert float32(position["min"][axis]) == lo, f"{mesh['name']}: min[{axis}] {position['min']}, not {lo}"
                assert float32(position["max"][axis]) == hi, f"{mesh['name']}: max[{axis}] {position['max']}, not {hi}"
            indices = [i for (i,) in accessor_values(gltf, p["indices"])]
            assert indices and max(indices) < len(points), f"{mesh['name']}: an index past {len(points)} vertices"
            per = 3 if p["mode"] == 4 else 2
            assert len(indices) % per == 0, f"{mesh['name']}: {len(indices)} indices for mode {p['mode']}"
            normals = accessor_values(gltf, p["attributes"]["NORMAL"])
            assert len(normals) == len(points), f"{mesh['name']}: normals and positions differ in number"
            checked += 1
    assert checked >= 17, f"only {checked} primitives"


def test_the_scene_graph_and_what_lies_beside_it(written):
    work, _ = written
    doc = read_gltf(work / "scene.glb").doc
    parents = node_parents(doc)
    assert {n: p for n, p in parents.items() if n in PARENTS} == PARENTS, "the nesting of the scene's nodes"
    roots = [doc["nodes"][i]["name"] for i in doc["scenes"][doc["scene"]]["nodes"]]
    # At 2 the lamp is lit: the sun's light and the lamp's.
    assert roots == ["environment", "Front", "Side", "Perspective", "sun_light", "lamp_light"], f"roots {roots}"
    cameras = [doc["cameras"][n["camera"]] for n in doc["nodes"] if "camera" in n]
    assert [c["type"] for c in cameras] == ["orthographic"] * 3, f"cameras {cameras}"
    lights = doc["extensions"]["KHR_lights_punctual"]["lights"]
    assert [l["type"] for l in lights] == ["point", "point"], f"lights {lights}"
    assert doc["extensionsUsed"] == ["KHR_lights_punctual"]
    named = [m["name"] for m in doc["meshes"]]
    assert "environment" not in named and set(named) <= set(PARENTS), f"meshes {named}"


def test_provenance_is_the_scene_files_values_as_numbers_and_flags(written):
    work, _ = written
    doc = read_gltf(work / "scene.glb").doc
    asset = doc["asset"]
    assert asset["generator"] == "teaparty-snapshot" and asset["version"] == "2.0", f"asset {asset}"
    values = scene_file_extras(work / "scene.scene")
    assert values["teapot-size"] == 2.5 and values["wireframe"] is False, "the options given are not in the scene file"
    # In the asset's extras, and in the scene's, which Blender makes the scene's custom properties.
    for where, extras in (("asset", asset["extras"]), ("scene", doc["scenes"][doc["scene"]]["extras"])):
        def kind(value):
            return "flag" if isinstance(value, bool) else "list" if isinstance(value, list) else "number"
        kinds = {name: kind(value) for name, value in extras["teaparty_scene"].items()}
        assert kinds == {name: kind(value) for name, value in values.items()}, \
            f"the {where}'s extras hold other kinds of value than the scene file: {kinds}"
        assert held_extras(extras) == values, f"the {where}'s extras against the scene file's values"


def test_the_text_form_holds_the_same(written):
    work, _ = written
    binary, text = read_gltf(work / "scene.glb"), read_gltf(work / "scene.gltf")
    uri = text.doc["buffers"][0].pop("uri")
    assert uri.startswith("data:application/octet-stream;base64,"), f"the buffer's uri starts {uri[:60]!r}"
    assert text.doc == binary.doc, "the .gltf's JSON differs from the .glb's beyond the buffer's uri"
    length = binary.doc["buffers"][0]["byteLength"]
    assert text.buffer == binary.buffer[:length], "the embedded buffer differs from the BIN chunk"


def test_with_pictures_both_are_written(tmp_path):
    run = run_snapshot("--view", "front", "--size", 32, "--out", tmp_path / "pictures", "--gltf", tmp_path / "s.gltf")
    assert run.status == 0, said(run)
    assert entries(tmp_path) == ["pictures", "s.gltf"] and entries(tmp_path / "pictures") == ["front.png"], \
        f"written: {entries(tmp_path)}, {entries(tmp_path / 'pictures')}"
    assert sorted(run.out.split()) == sorted([str(tmp_path / "pictures" / "front.png"), str(tmp_path / "s.gltf")])


# Scenes whose numbers no glTF file can hold (its numbers are floats): objects moved to the edge
# of a float's range, whose vertices then overflow; and pans so far that a camera's place,
# scaled by its zoom, lies past a float.
@pytest.mark.parametrize("options", [
    ["--teacup-x=-3.4e38", "--teaspoon-x=-3.4e38"],
    ["--front-pan-and-crane=1e38,0", "--front-zoom=-5"],
], ids=["objects-at-the-edge", "pans-past-a-float"])
def test_a_scene_no_file_can_hold_is_refused_and_nothing_written(tmp_path, options):
    run = run_snapshot(*options, "--gltf", tmp_path / "out" / "t.glb", "--save-scene", tmp_path / "t.scene")
    assert run.status == 2, f"{' '.join(options)}: {said(run)}"
    assert "--gltf" in run.err and "float" in run.err, f"the message: {run.err!r}"
    assert run.out == "", f"printed as written: {run.out!r}"
    assert entries(tmp_path) == [], f"left behind: {entries(tmp_path)}"
