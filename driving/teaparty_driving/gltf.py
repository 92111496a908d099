"""glTF files as the programs write them, read back with the standard library alone: a GLB's
header and chunks as they lie in the file, or a .gltf's JSON with its embedded buffer, and the
numbers an accessor holds."""
import base64
import json
import struct
from collections import namedtuple

# doc: the parsed JSON; buffer: the binary buffer's bytes; chunks: a GLB's (type, offset,
# length) as the file holds them ([] for .gltf); raw_json: the JSON chunk's bytes as written.
Gltf = namedtuple("Gltf", "doc buffer chunks raw_json")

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
