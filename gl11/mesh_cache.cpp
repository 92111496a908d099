// mesh_cache.cpp - the entries' buffer objects, made once with GL_STATIC_DRAW (a mesh's
// strips joined into one), and the least-recently-used bound on their bytes.
#include "gl11/mesh_cache.h"

#include <GLES3/gl3.h>

#include <utility>

#include "gl11/strips.h"

namespace gl11 {

namespace {

unsigned static_buffer(unsigned target, const void* data, std::size_t size) {
  unsigned buffer = 0;
  glGenBuffers(1, &buffer);
  glBindBuffer(target, buffer);
  glBufferData(target, static_cast<GLsizeiptr>(size), data, GL_STATIC_DRAW);
  return buffer;
}

// A vertex array reading packed points at attribute 0 and, if given, packed normals at 1. The
// element buffer binding is the vertex array's state: none is left bound in it here.
GpuMesh vertex_mesh(const void* points, const void* normals, int count) {
  GpuMesh m;
  const std::size_t size = static_cast<std::size_t>(count) * 3 * sizeof(float);
  glGenVertexArrays(1, &m.vertex_array);
  glBindVertexArray(m.vertex_array);
  m.points = static_buffer(GL_ARRAY_BUFFER, points, size);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
  m.bytes = size;
  if (normals) {
    m.normals = static_buffer(GL_ARRAY_BUFFER, normals, size);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    m.with_normals = true;
    m.bytes += size;
  }
  return m;
}

void release(GpuMesh& m) {
  const unsigned buffers[3] = {m.points, m.normals, m.elements};
  for (unsigned b : buffers)
    if (b) glDeleteBuffers(1, &b);
  if (m.vertex_array) glDeleteVertexArrays(1, &m.vertex_array);
  m = GpuMesh{};
}

}  // namespace

const GpuMesh* MeshCache::find(const std::string& key) {
  const auto found = index_.find(key);
  if (found == index_.end()) return nullptr;
  order_.splice(order_.begin(), order_, found->second);
  return &found->second->second;
}

const GpuMesh& MeshCache::store_mesh(const std::string& key, const Mesh& mesh, bool with_normals) {
  // One draw for a patch's rows instead of one a row: the same triangles (strips.h).
  const Mesh joined = joined_strips(mesh);
  GpuMesh m = vertex_mesh(joined.points.data(), with_normals ? joined.normals.data() : nullptr, joined.vertices());
  m.runs = joined.runs;
  return insert(key, std::move(m));
}

const GpuMesh& MeshCache::store_vertices(const std::string& key, const void* points, const void* normals,
                                         int count) {
  return insert(key, vertex_mesh(points, normals, count));
}

const GpuMesh& MeshCache::store_elements(const std::string& key, const void* indices, std::size_t size) {
  GpuMesh m;
  // Bound outside any entry's vertex array, so that none of them takes it as its own.
  glBindVertexArray(0);
  m.elements = static_buffer(GL_ELEMENT_ARRAY_BUFFER, indices, size);
  m.bytes = size;
  return insert(key, std::move(m));
}

const GpuMesh& MeshCache::insert(const std::string& key, GpuMesh mesh) {
  const auto old = index_.find(key);
  if (old != index_.end()) {  // not reached by the layer (it finds before it stores), kept sound
    bytes_ -= old->second->second.bytes + kEntryCost;
    release(old->second->second);
    order_.erase(old->second);
    index_.erase(old);
  }
  bytes_ += mesh.bytes + kEntryCost;
  order_.emplace_front(key, std::move(mesh));
  index_[key] = order_.begin();
  // The newest two stay even past the bound: they are drawn right after this.
  while (bytes_ > limit_ && order_.size() > 2) {
    GpuMesh& last = order_.back().second;
    bytes_ -= last.bytes + kEntryCost;
    release(last);
    index_.erase(order_.back().first);
    order_.pop_back();
  }
  return order_.front().second;
}

void MeshCache::clear() {
  for (auto& entry : order_) release(entry.second);
  order_.clear();
  index_.clear();
  bytes_ = 0;
}

}  // namespace gl11
