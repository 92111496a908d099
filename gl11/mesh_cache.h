// mesh_cache.h - meshes kept in a context's buffer objects between frames: the evaluator's patch
// grids, GLU's cylinders and the client arrays of GLUT's solids come out the same frame after
// frame, and sending them to WebGL again on every draw was most of a frame's GL calls.
// Each entry is found by a key that holds every input its vertices are made from (the control
// points' values, the grid, the mode, the quadric's parameters and style, the arrays' contents),
// so a changed input can only miss, never find another input's mesh. The cache is bounded in
// bytes: the least recently drawn entries go first, so dragging a segments spinner through its
// range leaves memory where it was; the two newest entries always stay (a draw of elements
// needs its vertices' entry and its indices' at once). Internal to the layer.
#pragma once

#include <cstddef>
#include <cstring>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "gl11/mesh.h"

namespace gl11 {

// A key's bytes, field after field (no padding between them, so equal inputs give equal keys).
class MeshKey {
 public:
  explicit MeshKey(char kind) : bytes_(1, kind) {}
  template <typename T>
  MeshKey& add(const T& value) {
    return add_bytes(&value, sizeof value);
  }
  MeshKey& add_bytes(const void* data, std::size_t size) {
    bytes_.append(static_cast<const char*>(data), size);
    return *this;
  }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

// A mesh in buffer objects of the GLES context it was stored in: a vertex array of its own
// (points at attribute 0, normals at 1 when it has them), or an element buffer alone.
struct GpuMesh {
  unsigned vertex_array = 0, points = 0, normals = 0, elements = 0;
  bool with_normals = false;
  std::vector<Mesh::Run> runs;
  std::size_t bytes = 0;  // what it holds on the GPU, as the bound counts it
};

class MeshCache {
 public:
  // Room for the scene's meshes in every mode many times over (a view's are about 0.5 MB).
  static constexpr std::size_t kDefaultLimit = 8u << 20;
  // What an entry costs beyond its buffers' bytes (its GLES objects, its key, the book-keeping),
  // so that many tiny entries are bounded too.
  static constexpr std::size_t kEntryCost = 256;

  MeshCache() : MeshCache(kDefaultLimit) {}
  explicit MeshCache(std::size_t limit) : limit_(limit) {}

  // The entry stored under key, now the most recently used; null when there is none.
  const GpuMesh* find(const std::string& key);
  // Stores the mesh's points (and normals) under key in new buffers, its runs kept to draw.
  const GpuMesh& store_mesh(const std::string& key, const Mesh& mesh, bool with_normals);
  // Stores count packed points of 3 floats (and normals, when not null) under key: a vertex
  // array, no runs. The bytes need no alignment (a key's own may be handed in).
  const GpuMesh& store_vertices(const std::string& key, const void* points, const void* normals, int count);
  // Stores indices (size bytes) under key in an element buffer.
  const GpuMesh& store_elements(const std::string& key, const void* indices, std::size_t size);
  // Deletes every entry's GLES objects (the GLES context they were made in current).
  void clear();

  std::size_t bytes() const { return bytes_; }
  std::size_t entries() const { return order_.size(); }
  std::size_t limit() const { return limit_; }

 private:
  using Order = std::list<std::pair<std::string, GpuMesh>>;
  const GpuMesh& insert(const std::string& key, GpuMesh mesh);

  std::size_t limit_, bytes_ = 0;
  Order order_;  // most recently used first
  std::unordered_map<std::string, Order::iterator> index_;
};

}  // namespace gl11
