// arrays.cpp - client vertex and normal arrays: pointers kept as GL 1.1 keeps them, their
// vertices (as many as the draw's indices reach) and indices read at each draw, as GL reads
// them, and drawn from buffer objects (WebGL draws from nothing else) kept in the context's
// mesh cache for as long as the same values come again.
#include <cstddef>
#include <GLES3/gl3.h>

#include <algorithm>
#include <cstdint>

#include "gl11/gl11.h"
#include "gl11/pipeline.h"
#include "gl11/state.h"

namespace {

gl11::ClientArray* array_of(Gl11Context& c, unsigned array) {
  if (array == gl11::kVertexArray) return &c.vertex_array;
  if (array == gl11::kNormalArray) return &c.normal_array;
  c.fail(gl11::kInvalidEnum);
  return nullptr;
}

// Floats from one element to the next: a stride of 0 means packed.
int float_stride(const gl11::ClientArray& a, int size) { return a.stride == 0 ? size : a.stride / 4; }

// The first count vertices of the enabled arrays, from the context's mesh cache: the key holds
// them packed (and their normals), so a solid drawn again with the same vertices is sent once,
// and any change of them is another key. Null where there is nothing to draw.
const gl11::GpuMesh* cached_arrays(Gl11Context& c, int count) {
  if (!c.vertex_array.enabled || !c.vertex_array.pointer || count <= 0) return nullptr;
  if (c.vertex_array.size != 3) {
    c.fail(gl11::kInvalidOperation);  // the routines give 3 coordinates; 2 and 4 are not carried
    return nullptr;
  }
  const float* normals = c.normal_array.enabled ? static_cast<const float*>(c.normal_array.pointer) : nullptr;
  gl11::MeshKey key('a');
  key.add(count).add(normals != nullptr);
  const std::size_t header = key.bytes().size(), size = static_cast<std::size_t>(count) * 3 * sizeof(float);
  auto add_packed = [&](const float* data, int stride) {
    if (stride == 3) return void(key.add_bytes(data, size));
    for (int i = 0; i < count; ++i) key.add_bytes(data + static_cast<std::size_t>(i) * stride, 3 * sizeof(float));
  };
  add_packed(static_cast<const float*>(c.vertex_array.pointer), float_stride(c.vertex_array, 3));
  if (normals) add_packed(normals, float_stride(c.normal_array, 3));
  gl11::MeshCache& cache = c.objects.meshes;
  if (const gl11::GpuMesh* found = cache.find(key.bytes())) return found;
  const char* packed = key.bytes().data() + header;
  return &cache.store_vertices(key.bytes(), packed, normals ? packed + size : nullptr, count);
}

template <typename Index>
int highest(const void* indices, int count) {
  const Index* i = static_cast<const Index*>(indices);
  return count > 0 ? static_cast<int>(*std::max_element(i, i + count)) : -1;
}

}  // namespace

void gl11_enable_client_state(unsigned array) {
  if (gl11::ClientArray* a = array_of(gl11::current(), array)) a->enabled = true;
}

void gl11_disable_client_state(unsigned array) {
  if (gl11::ClientArray* a = array_of(gl11::current(), array)) a->enabled = false;
}

void gl11_vertex_pointer(int size, unsigned type, int stride, const void* pointer) {
  Gl11Context& c = gl11::current();
  if (type != gl11::kFloat) return c.fail(gl11::kInvalidEnum);
  if (size < 2 || size > 4 || stride < 0) return c.fail(gl11::kInvalidValue);
  c.vertex_array = {c.vertex_array.enabled, size, stride, pointer};
}

void gl11_normal_pointer(unsigned type, int stride, const void* pointer) {
  Gl11Context& c = gl11::current();
  if (type != gl11::kFloat) return c.fail(gl11::kInvalidEnum);
  if (stride < 0) return c.fail(gl11::kInvalidValue);
  c.normal_array = {c.normal_array.enabled, 3, stride, pointer};
}

void gl11_draw_arrays(unsigned mode, int first, int count) {
  Gl11Context& c = gl11::current();
  if (mode > gl11::kTriangleFan) return c.fail(gl11::kInvalidEnum);
  if (first < 0 || count < 0) return c.fail(gl11::kInvalidValue);
  const gl11::GpuMesh* vertices = cached_arrays(c, first + count);
  if (!vertices) return;
  gl11::bind_cached(c, *vertices);
  glDrawArrays(mode, first, count);
}

void gl11_draw_elements(unsigned mode, int count, unsigned type, const void* indices) {
  Gl11Context& c = gl11::current();
  if (mode > gl11::kTriangleFan) return c.fail(gl11::kInvalidEnum);
  if (count < 0) return c.fail(gl11::kInvalidValue);
  int size = 0, top = -1;
  if (type == gl11::kUnsignedShort) {
    size = 2;
    top = highest<std::uint16_t>(indices, count);
  } else if (type == gl11::kUnsignedInt) {
    size = 4;
    top = highest<std::uint32_t>(indices, count);
  } else if (type == gl11::kUnsignedByte) {
    size = 1;
    top = highest<std::uint8_t>(indices, count);
  } else {
    return c.fail(gl11::kInvalidEnum);
  }
  if (!indices) return;
  const gl11::GpuMesh* vertices = cached_arrays(c, top + 1);
  if (!vertices) return;
  // Found or stored after the vertices, the indices' entry leaves theirs among the two newest,
  // which the cache's bound never drops.
  gl11::MeshCache& cache = c.objects.meshes;
  gl11::MeshKey key('i');
  key.add(size).add_bytes(indices, static_cast<std::size_t>(count) * size);
  const gl11::GpuMesh* elements = cache.find(key.bytes());
  if (!elements) elements = &cache.store_elements(key.bytes(), indices, static_cast<std::size_t>(count) * size);
  gl11::bind_cached(c, *vertices);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, elements->elements);
  glDrawElements(mode, count, type, nullptr);
}
