// pipeline.h - the layer's one drawing path: the current context's state turned into the
// uniforms of a GLSL ES 3.00 program that runs GL 1.1's per-vertex lighting, and its vertices
// copied into buffer objects (WebGL draws from nothing else). Internal to the layer.
#pragma once

#include "gl11/mesh.h"
#include "gl11/state.h"

namespace gl11 {

// Vertices for the next draw: count points of 3 floats (point_stride floats apart) and their
// normals (normal_stride apart), or null normals for the current normal on every vertex.
// Sets the program, its uniforms and the vertex array up; the caller then draws with
// glDrawArrays or glDrawElements (element buffer bound to the vertex array).
void bind_vertices(Gl11Context& c, const float* points, int point_stride, const float* normals, int normal_stride,
                   int count);
// Copies indices (count of them, 2 or 4 bytes each) into the context's element buffer.
void bind_indices(Gl11Context& c, const void* indices, int count, int index_size);
// Every run of mesh, its vertices uploaded once.
void draw_mesh(Gl11Context& c, const Mesh& mesh, bool with_normals);
// Deletes a context's GLES objects (its GLES context current), if it made any.
void release_objects(Objects& objects);

}  // namespace gl11
