// gltf_document_test.cpp - the glTF writer's cases the scene never reaches: an asset without
// geometry (no buffer, a GLB of one chunk), text that JSON must escape, and a primitive too big
// for 16-bit indices.
#include "export/gltf_document.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

namespace {

uint32_t u32(const std::vector<unsigned char>& b, size_t at) {
  uint32_t v;
  std::memcpy(&v, &b[at], 4);
  return v;
}

std::string json_chunk(const std::vector<unsigned char>& glb) {
  return std::string(glb.begin() + 20, glb.begin() + 20 + u32(glb, 12));
}

TEST(GltfDocument, FormatsByFileName) {
  EXPECT_EQ(gltf_format_for("a.glb"), GltfFormat::BINARY);
  EXPECT_EQ(gltf_format_for("dir.x/A.GLTF"), GltfFormat::EMBEDDED);
  for (const char* refused : {"a.gltf.txt", ".glb", "glb", "a.glb/", "a.obj", ""}) EXPECT_FALSE(gltf_format_for(refused)) << refused;
}

TEST(GltfDocument, AnAssetWithoutGeometryIsOneChunkAndItsTextIsEscaped) {
  GltfAsset a;
  a.generator = "say \"hi\"\n\\";
  a.extras_key = "k";
  GltfExtra flag, number, pair, turn;
  flag.kind = GltfExtra::FLAG;
  flag.flag = true;
  number.numbers = {0.7f};
  pair.kind = turn.kind = GltfExtra::NUMBERS;
  pair.numbers = {-1.5f, 0.1f};
  turn.numbers = {0.1, -0.0, 1, 179.99999999999997};
  turn.doubles = true;
  a.extras = {{"a\tb", flag}, {"n", number}, {"xy", pair}, {"turn", turn}};
  a.nodes.push_back(GltfNode{});
  a.nodes[0].name = "only";
  a.roots = {0};
  const std::vector<unsigned char> glb = gltf_bytes(a, GltfFormat::BINARY);
  ASSERT_GE(glb.size(), 20u);
  EXPECT_EQ(std::string(glb.begin(), glb.begin() + 4), "glTF");
  EXPECT_EQ(u32(glb, 4), 2u);
  EXPECT_EQ(u32(glb, 8), glb.size());
  EXPECT_EQ(u32(glb, 12) % 4, 0u);
  EXPECT_EQ(std::string(glb.begin() + 16, glb.begin() + 20), "JSON");
  EXPECT_EQ(20 + u32(glb, 12), glb.size()) << "a chunk after the JSON";
  const std::string json = json_chunk(glb);
  // Flags and numbers as JSON's own, floats in their shortest text, doubles in theirs; in the
  // asset's extras and in the scene's.
  const std::string extras = R"({"k":{"a\u0009b":true,"n":0.7,"xy":[-1.5,0.1],"turn":[0.1,-0,1,179.99999999999997]}})";
  EXPECT_NE(json.find(R"("generator":"say \"hi\"\n\\","extras":)" + extras + "}"), std::string::npos) << json;
  EXPECT_NE(json.find(R"("scenes":[{"nodes":[0],"extras":)" + extras + "}]"), std::string::npos) << json;
  EXPECT_EQ(json.find("buffers"), std::string::npos) << json;
  const std::vector<unsigned char> text = gltf_bytes(a, GltfFormat::EMBEDDED);
  EXPECT_EQ(std::string(text.begin(), text.end()), json.substr(0, json.find_last_not_of(' ') + 1));
}

TEST(GltfDocument, IndicesWiderThan16BitsAreWrittenAs32) {
  GltfAsset a;
  GltfPrimitive p;
  p.mode = GLTF_LINES;
  const uint32_t n = 70000;
  for (uint32_t i = 0; i < n; ++i) {
    p.positions.insert(p.positions.end(), {float(i), 0, 0});
    p.normals.insert(p.normals.end(), {0, 1, 0});
  }
  p.indices = {0, n - 1, 1, 2};
  a.meshes.push_back({"long", {p}});
  a.nodes.push_back(GltfNode{});
  a.nodes[0].mesh = 0;
  a.roots = {0};
  const std::vector<unsigned char> glb = gltf_bytes(a, GltfFormat::BINARY);
  const std::string json = json_chunk(glb);
  EXPECT_NE(json.find(R"("componentType":5125,"count":4,"type":"SCALAR")"), std::string::npos) << json;
  EXPECT_NE(json.find(R"("min":[0,0,0],"max":[69999,0,0])"), std::string::npos) << json;
  // Positions, normals and indices back to back: 12 n bytes each for the first two, then 16.
  EXPECT_NE(json.find(R"("byteOffset":1680000,"byteLength":16)"), std::string::npos) << json;
  const size_t bin = 20 + u32(glb, 12);
  EXPECT_EQ(u32(glb, bin), 24u * n + 16);
  EXPECT_EQ(u32(glb, bin + 8 + 24u * n + 4), n - 1) << "the second index";
}

// glTF's numbers are floats: a value that is not finite, or past a float's range, makes a file
// the validator refuses (and that JSON cannot even hold as NaN or infinity). Each such value is
// named, with the part that holds it; a value at the edge of the range is fine.
TEST(GltfDocument, ValuesPastAFloatAreNamedAndTheRestIsWritable) {
  const double inf = HUGE_VAL, nan = std::nan("");
  const struct {
    const char* what;
    std::function<void(GltfAsset&)> spoil;
    const char* named;  // in the message; "" for an asset that can be written
  } cases[] = {
      {"as built", [](GltfAsset&) {}, ""},
      {"the largest float", [](GltfAsset& a) { a.meshes[0].primitives[0].positions[0] = 3.4028234e38f; }, ""},
      {"a position overflowed", [](GltfAsset& a) { a.meshes[0].primitives[0].positions[4] = -HUGE_VALF; }, "'cup'"},
      {"a NaN normal", [nan](GltfAsset& a) { a.meshes[0].primitives[0].normals[2] = static_cast<float>(nan); }, "'cup'"},
      {"a node far away", [](GltfAsset& a) { a.nodes[0].translation[1] = 3.4e44; }, "'holder'"},
      {"a NaN turn", [nan](GltfAsset& a) { a.nodes[0].rotation[3] = nan; }, "'holder'"},
      {"an infinite scale", [inf](GltfAsset& a) { a.nodes[0].scale[2] = inf; }, "'holder'"},
      {"a camera's view", [inf](GltfAsset& a) { a.cameras[0].xmag = inf; }, "'eye'"},
      {"a camera's depth", [](GltfAsset& a) { a.cameras[0].zfar = 1e39; }, "'eye'"},
      {"a light's strength", [nan](GltfAsset& a) { a.lights[0].intensity = static_cast<float>(nan); }, "'glow'"},
      {"a material's colour", [inf](GltfAsset& a) { a.materials[0].emissive[1] = static_cast<float>(inf); }, "'cup'"},
  };
  for (const auto& c : cases) {
    GltfAsset a;
    GltfPrimitive p;
    p.positions = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    p.normals = {0, 0, 1, 0, 0, 1, 0, 0, 1};
    p.indices = {0, 1, 2};
    p.material = 0;
    a.meshes.push_back({"cup", {p}});
    a.materials.push_back(GltfMaterial{});
    a.materials[0].name = "cup";
    a.cameras.push_back(GltfCamera{});
    a.cameras[0].name = "eye";
    a.lights.push_back(GltfLight{});
    a.lights[0].name = "glow";
    a.nodes.push_back(GltfNode{});
    a.nodes[0].name = "holder";
    a.nodes[0].mesh = 0;
    a.roots = {0};
    c.spoil(a);
    const std::string why = gltf_unwritable(a);
    if (*c.named == 0) {
      EXPECT_EQ(why, "") << c.what;
    } else {
      EXPECT_NE(why.find(c.named), std::string::npos) << c.what << ": " << why;
      EXPECT_NE(why.find("float"), std::string::npos) << c.what << ": " << why;
    }
  }
}

}  // namespace
