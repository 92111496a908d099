// gltf_document.h - a glTF 2.0 asset held as plain data, and its bytes: binary glTF (GLB) or
// JSON with its one buffer embedded as a data: URI. Knows nothing of the scene; the scene
// export (export/scene_export.h) fills one in.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

enum class GltfFormat { BINARY, EMBEDDED };

// The format a file name asks for: .glb binary, .gltf JSON (either case); none for any other.
std::optional<GltfFormat> gltf_format_for(const std::string& path);

constexpr int GLTF_LINES = 1, GLTF_TRIANGLES = 4;  // primitive modes

struct GltfPrimitive {
  int mode = GLTF_TRIANGLES;
  int material = -1;
  std::vector<float> positions, normals;  // x, y, z per vertex
  std::vector<uint32_t> indices;
};

struct GltfMesh {
  std::string name;
  std::vector<GltfPrimitive> primitives;
};

struct GltfMaterial {
  std::string name;
  float base_color[4] = {1, 1, 1, 1};  // each 0 to 1
  float emissive[3] = {0, 0, 0};       // each 0 to 1
  float metallic = 0, roughness = 1;
  bool double_sided = false;
};

// Orthographic: half the width and height seen, and the depth seen in front of the camera.
struct GltfCamera {
  std::string name;
  double xmag = 1, ymag = 1, znear = 0, zfar = 1;
};

// A KHR_lights_punctual point light.
struct GltfLight {
  std::string name;
  float color[3] = {1, 1, 1};  // each 0 to 1
  float intensity = 1;
};

struct GltfNode {
  std::string name;
  double translation[3] = {0, 0, 0};
  double rotation[4] = {0, 0, 0, 1};  // a unit quaternion x, y, z, w
  double scale[3] = {1, 1, 1};
  int mesh = -1, camera = -1, light = -1;
  std::vector<int> children;
};

// A value in extras, as JSON has it: a flag (true or false), one number, or a list of them.
// Numbers are floats (written in the shortest text that reads back as the float) unless
// doubles says they are doubles.
struct GltfExtra {
  enum Kind { FLAG, NUMBER, NUMBERS } kind = NUMBER;
  bool flag = false;
  std::vector<double> numbers;
  bool doubles = false;
};

struct GltfAsset {
  std::string generator;
  // One object of named values under extras_key, in the asset's extras and in the scene's (the
  // one of the two Blender imports, as the scene's custom properties).
  std::string extras_key;
  std::vector<std::pair<std::string, GltfExtra>> extras;
  std::vector<GltfNode> nodes;
  std::vector<int> roots;  // the nodes of the one scene
  std::vector<GltfMesh> meshes;
  std::vector<GltfMaterial> materials;
  std::vector<GltfCamera> cameras;
  std::vector<GltfLight> lights;
};

// Why no valid file can hold the asset ("" when one can): glTF's numbers are floats, so every
// position, normal, transform, colour and camera or light value must be finite and within a
// float's range. Names the first part that holds such a value ("mesh 'teacup': ...").
std::string gltf_unwritable(const GltfAsset& asset);

// The asset as a file of the format (an asset gltf_unwritable refuses is written with its
// values past a float as 0: check first). Every primitive's positions (with their bounds), normals
// and indices (16 bits where they fit, else 32) are an accessor each, in a buffer view of its
// own at a 4-byte boundary of the one buffer: GLB's binary chunk, or a base64 data: URI.
std::vector<unsigned char> gltf_bytes(const GltfAsset& asset, GltfFormat format);
