// gltf_document_test.cpp - the glTF writer's cases the scene never reaches: an asset without
// geometry (no buffer, a GLB of one chunk), text that JSON must escape, and a primitive too big
// for 16-bit indices.
#include "export/gltf_document.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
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
  a.extras = {{"tab", "a\tb"}};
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
  EXPECT_NE(json.find(R"("generator":"say \"hi\"\n\\")"), std::string::npos) << json;
  EXPECT_NE(json.find(R"("tab":"a\u0009b")"), std::string::npos) << json;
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

}  // namespace
