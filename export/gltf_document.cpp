// gltf_document.cpp - writing a glTF asset: the JSON by hand (every number in the shortest form
// that reads back to the same float or double), the buffer packed at 4-byte boundaries, and
// the GLB container (12-byte header, a JSON chunk padded with spaces, a BIN chunk padded with
// zeros) or the JSON alone with the buffer as base64.
#include "export/gltf_document.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "base/quoted.h"

namespace {

constexpr int kFloat = 5126, kUnsignedShort = 5123, kUnsignedInt = 5125;
constexpr int kArrayBuffer = 34962, kElementArrayBuffer = 34963;

std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c < 0x20) {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\u%04x", c);
      out += esc;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// The shortest decimal that reads back as v; JSON has no NaN or infinity, and none is written.
std::string number(double v, int digits) {
  if (!std::isfinite(v)) v = 0;
  if (v == 0) return "0";
  char text[40];
  for (int d = 1; d <= digits; ++d) {
    std::snprintf(text, sizeof text, "%.*g", d, v);
    if (digits > 9 ? std::strtod(text, nullptr) == v : std::strtof(text, nullptr) == static_cast<float>(v)) break;
  }
  return text;
}
std::string num(double v) { return number(v, 17); }
std::string num(float v) { return number(v, 9); }
std::string num(int v) { return std::to_string(v); }
std::string num(size_t v) { return std::to_string(v); }

template <typename T>
std::string list(const T* values, size_t count) {
  std::string out = "[";
  for (size_t i = 0; i < count; ++i) out += (i ? "," : "") + num(values[i]);
  return out + "]";
}

// A JSON array of the texts, each already JSON.
std::string array(const std::vector<std::string>& items) {
  std::string out = "[";
  for (size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + items[i];
  return out + "]";
}

std::string extra_json(const GltfExtra& e) {
  if (e.kind == GltfExtra::FLAG) return e.flag ? "true" : "false";
  std::string out;
  for (size_t i = 0; i < e.numbers.size(); ++i)
    // A turn's zeros keep their signs, as its saved text has them.
    out += (i ? "," : "") + (e.numbers[i] == 0 && std::signbit(e.numbers[i]) ? std::string("-0")
                             : e.doubles ? num(e.numbers[i])
                                         : num(static_cast<float>(e.numbers[i])));
  return e.kind == GltfExtra::NUMBERS ? "[" + out + "]" : out;
}

// The buffer and what describes it, built up primitive by primitive.
struct Packer {
  std::vector<unsigned char> buffer;
  std::vector<std::string> views, accessors;

  int add_view(const void* data, size_t bytes, int target) {
    buffer.resize((buffer.size() + 3) / 4 * 4, 0);
    const size_t offset = buffer.size();
    buffer.insert(buffer.end(), static_cast<const unsigned char*>(data), static_cast<const unsigned char*>(data) + bytes);
    views.push_back("{\"buffer\":0,\"byteOffset\":" + num(offset) + ",\"byteLength\":" + num(bytes) +
                    ",\"target\":" + num(target) + "}");
    return static_cast<int>(views.size()) - 1;
  }

  int add_vec3(const std::vector<float>& xyz, bool bounds) {
    const size_t count = xyz.size() / 3;
    std::string extra;
    if (bounds) {
      float lo[3] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                     std::numeric_limits<float>::max()};
      float hi[3] = {-lo[0], -lo[1], -lo[2]};
      for (size_t i = 0; i < count; ++i)
        for (int c = 0; c < 3; ++c) {
          lo[c] = std::min(lo[c], xyz[i * 3 + c]);
          hi[c] = std::max(hi[c], xyz[i * 3 + c]);
        }
      extra = ",\"min\":" + list(lo, 3) + ",\"max\":" + list(hi, 3);
    }
    const int view = add_view(xyz.data(), xyz.size() * sizeof(float), kArrayBuffer);
    accessors.push_back("{\"bufferView\":" + num(view) + ",\"componentType\":" + num(kFloat) +
                        ",\"count\":" + num(count) + ",\"type\":\"VEC3\"" + extra + "}");
    return static_cast<int>(accessors.size()) - 1;
  }

  int add_indices(const std::vector<uint32_t>& indices, size_t vertex_count) {
    int view, type;
    if (vertex_count <= 0xffff) {
      const std::vector<uint16_t> narrow(indices.begin(), indices.end());
      view = add_view(narrow.data(), narrow.size() * sizeof(uint16_t), kElementArrayBuffer);
      type = kUnsignedShort;
    } else {
      view = add_view(indices.data(), indices.size() * sizeof(uint32_t), kElementArrayBuffer);
      type = kUnsignedInt;
    }
    accessors.push_back("{\"bufferView\":" + num(view) + ",\"componentType\":" + num(type) +
                        ",\"count\":" + num(indices.size()) + ",\"type\":\"SCALAR\"}");
    return static_cast<int>(accessors.size()) - 1;
  }
};

std::string mesh_json(const GltfMesh& mesh, Packer& packer) {
  std::vector<std::string> primitives;
  for (const GltfPrimitive& p : mesh.primitives) {
    const int position = packer.add_vec3(p.positions, true);
    const int normal = packer.add_vec3(p.normals, false);
    const int indices = packer.add_indices(p.indices, p.positions.size() / 3);
    std::string json = "{\"attributes\":{\"POSITION\":" + num(position) + ",\"NORMAL\":" + num(normal) +
                       "},\"indices\":" + num(indices) + ",\"mode\":" + num(p.mode);
    if (p.material >= 0) json += ",\"material\":" + num(p.material);
    primitives.push_back(json + "}");
  }
  return "{\"name\":" + quoted(mesh.name) + ",\"primitives\":" + array(primitives) + "}";
}

std::string material_json(const GltfMaterial& m) {
  std::string json = "{\"name\":" + quoted(m.name) + ",\"pbrMetallicRoughness\":{\"baseColorFactor\":" +
                     list(m.base_color, 4) + ",\"metallicFactor\":" + num(m.metallic) +
                     ",\"roughnessFactor\":" + num(m.roughness) + "}";
  if (m.emissive[0] > 0 || m.emissive[1] > 0 || m.emissive[2] > 0) json += ",\"emissiveFactor\":" + list(m.emissive, 3);
  if (m.double_sided) json += ",\"doubleSided\":true";
  return json + "}";
}

std::string node_json(const GltfNode& n) {
  std::string json = "{\"name\":" + quoted(n.name);
  if (n.translation[0] != 0 || n.translation[1] != 0 || n.translation[2] != 0)
    json += ",\"translation\":" + list(n.translation, 3);
  if (n.rotation[0] != 0 || n.rotation[1] != 0 || n.rotation[2] != 0 || n.rotation[3] != 1)
    json += ",\"rotation\":" + list(n.rotation, 4);
  if (n.scale[0] != 1 || n.scale[1] != 1 || n.scale[2] != 1) json += ",\"scale\":" + list(n.scale, 3);
  if (n.mesh >= 0) json += ",\"mesh\":" + num(n.mesh);
  if (n.camera >= 0) json += ",\"camera\":" + num(n.camera);
  if (!n.children.empty()) json += ",\"children\":" + list(n.children.data(), n.children.size());
  if (n.light >= 0) json += ",\"extensions\":{\"KHR_lights_punctual\":{\"light\":" + num(n.light) + "}}";
  return json + "}";
}

std::string base64(const std::vector<unsigned char>& bytes) {
  static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const size_t n = std::min<size_t>(3, bytes.size() - i);
    uint32_t v = static_cast<uint32_t>(bytes[i]) << 16;
    if (n > 1) v |= static_cast<uint32_t>(bytes[i + 1]) << 8;
    if (n > 2) v |= bytes[i + 2];
    out += kDigits[(v >> 18) & 63];
    out += kDigits[(v >> 12) & 63];
    out += n > 1 ? kDigits[(v >> 6) & 63] : '=';
    out += n > 2 ? kDigits[v & 63] : '=';
  }
  return out;
}

// The JSON, with the buffer it describes; the buffer's uri is embedded for EMBEDDED.
std::string asset_json(const GltfAsset& a, GltfFormat format, std::vector<unsigned char>& buffer) {
  Packer packer;
  std::vector<std::string> meshes, materials, nodes, cameras, lights, extras;
  for (const GltfMesh& m : a.meshes) meshes.push_back(mesh_json(m, packer));
  for (const GltfMaterial& m : a.materials) materials.push_back(material_json(m));
  for (const GltfNode& n : a.nodes) nodes.push_back(node_json(n));
  for (const GltfCamera& c : a.cameras)
    cameras.push_back("{\"name\":" + quoted(c.name) + ",\"type\":\"orthographic\",\"orthographic\":{\"xmag\":" +
                      num(c.xmag) + ",\"ymag\":" + num(c.ymag) + ",\"znear\":" + num(c.znear) +
                      ",\"zfar\":" + num(c.zfar) + "}}");
  for (const GltfLight& l : a.lights)
    lights.push_back("{\"name\":" + quoted(l.name) + ",\"type\":\"point\",\"color\":" + list(l.color, 3) +
                     ",\"intensity\":" + num(l.intensity) + "}");
  for (const auto& e : a.extras) extras.push_back(quoted(e.first) + ":" + extra_json(e.second));
  std::string extras_json;
  if (!a.extras_key.empty()) {
    std::string object = "{";
    for (size_t i = 0; i < extras.size(); ++i) object += (i ? "," : "") + extras[i];
    extras_json = ",\"extras\":{" + quoted(a.extras_key) + ":" + object + "}}";
  }

  std::string json = "{\"asset\":{\"version\":\"2.0\",\"generator\":" + quoted(a.generator) + extras_json + "}";
  if (!a.lights.empty()) json += ",\"extensionsUsed\":[\"KHR_lights_punctual\"]";
  json += ",\"scene\":0,\"scenes\":[{\"nodes\":" + list(a.roots.data(), a.roots.size()) + extras_json + "}]";
  json += ",\"nodes\":" + array(nodes);
  if (!meshes.empty()) json += ",\"meshes\":" + array(meshes);
  if (!materials.empty()) json += ",\"materials\":" + array(materials);
  if (!cameras.empty()) json += ",\"cameras\":" + array(cameras);
  if (!packer.accessors.empty()) {
    json += ",\"accessors\":" + array(packer.accessors) + ",\"bufferViews\":" + array(packer.views);
    std::string uri;
    if (format == GltfFormat::EMBEDDED) uri = ",\"uri\":" + quoted("data:application/octet-stream;base64," + base64(packer.buffer));
    json += ",\"buffers\":[{\"byteLength\":" + num(packer.buffer.size()) + uri + "}]";
  }
  if (!lights.empty()) json += ",\"extensions\":{\"KHR_lights_punctual\":{\"lights\":" + array(lights) + "}}";
  buffer = std::move(packer.buffer);
  return json + "}";
}

void put_u32(std::vector<unsigned char>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

// A GLB chunk: length, type, then the data padded to 4 bytes with pad.
void put_chunk(std::vector<unsigned char>& out, const char type[4], const unsigned char* data, size_t size, unsigned char pad) {
  const size_t padded = (size + 3) / 4 * 4;
  put_u32(out, static_cast<uint32_t>(padded));
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data, data + size);
  out.resize(out.size() + (padded - size), pad);
}

}  // namespace

namespace {

bool float_range(double v) { return std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max(); }

template <typename T>
bool all_in_float_range(const T* values, size_t count) {
  for (size_t i = 0; i < count; ++i)
    if (!float_range(values[i])) return false;
  return true;
}

template <typename T>
bool all_in_float_range(const std::vector<T>& values) {
  return all_in_float_range(values.data(), values.size());
}

}  // namespace

std::string gltf_unwritable(const GltfAsset& a) {
  const std::string past = " past the range of a float (3.4e38) or not a number";
  for (const GltfMesh& m : a.meshes)
    for (const GltfPrimitive& p : m.primitives) {
      if (!all_in_float_range(p.positions)) return "mesh " + in_quotes(m.name) + ": a vertex lies" + past;
      if (!all_in_float_range(p.normals)) return "mesh " + in_quotes(m.name) + ": a normal is" + past;
    }
  for (const GltfNode& n : a.nodes)
    if (!all_in_float_range(n.translation, 3) || !all_in_float_range(n.rotation, 4) || !all_in_float_range(n.scale, 3))
      return "node " + in_quotes(n.name) + ": its place, turn or scale is" + past;
  for (const GltfMaterial& m : a.materials)
    if (!all_in_float_range(m.base_color, 4) || !all_in_float_range(m.emissive, 3) || !float_range(m.metallic) ||
        !float_range(m.roughness))
      return "material " + in_quotes(m.name) + ": a colour is" + past;
  for (const GltfCamera& c : a.cameras)
    if (!float_range(c.xmag) || !float_range(c.ymag) || !float_range(c.znear) || !float_range(c.zfar))
      return "camera " + in_quotes(c.name) + ": what it sees reaches" + past;
  for (const GltfLight& l : a.lights)
    if (!all_in_float_range(l.color, 3) || !float_range(l.intensity))
      return "light " + in_quotes(l.name) + ": its colour or strength is" + past;
  for (const auto& e : a.extras)
    if (!all_in_float_range(e.second.numbers)) return "the scene's value " + in_quotes(e.first) + " is" + past;
  return "";
}

std::optional<GltfFormat> gltf_format_for(const std::string& path) {
  auto ends_in = [&path](const std::string& ending) {
    if (path.size() <= ending.size()) return false;
    for (size_t i = 0; i < ending.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(path[path.size() - ending.size() + i])) != ending[i]) return false;
    return true;
  };
  if (ends_in(".glb")) return GltfFormat::BINARY;
  if (ends_in(".gltf")) return GltfFormat::EMBEDDED;
  return std::nullopt;
}

std::vector<unsigned char> gltf_bytes(const GltfAsset& asset, GltfFormat format) {
  std::vector<unsigned char> buffer;
  const std::string json = asset_json(asset, format, buffer);
  if (format == GltfFormat::EMBEDDED) return std::vector<unsigned char>(json.begin(), json.end());
  std::vector<unsigned char> out;
  out.insert(out.end(), {'g', 'l', 'T', 'F'});
  put_u32(out, 2);
  put_u32(out, 0);  // the total length, once known
  put_chunk(out, "JSON", reinterpret_cast<const unsigned char*>(json.data()), json.size(), ' ');
  if (!buffer.empty()) put_chunk(out, "BIN", buffer.data(), buffer.size(), 0);
  const uint32_t total = static_cast<uint32_t>(out.size());
  for (int i = 0; i < 4; ++i) out[8 + i] = static_cast<unsigned char>(total >> (8 * i));
  return out;
}
