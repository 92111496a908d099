// pipeline.h - the layer's one drawing path: the current context's state turned into the
// uniforms of a GLSL ES 3.00 program that runs GL 1.1's per-vertex lighting, and its vertices
// in buffer objects (WebGL draws from nothing else): streamed, or kept in the mesh cache.
// Internal to the layer.
#pragma once

#include "gl11/mesh.h"
#include "gl11/state.h"

namespace gl11 {

// Vertices for the next draw, streamed (for what changes from draw to draw; what comes again
// goes through the mesh cache and bind_cached): count points of 3 floats (point_stride floats
// apart) and their normals (normal_stride apart), or null normals for the current normal on
// every vertex. Sets the program, its uniforms and the context's vertex array up; the caller
// then draws with glDrawArrays.
void bind_vertices(Gl11Context& c, const float* points, int point_stride, const float* normals, int normal_stride,
                   int count);
// Indices for the next glDrawElements after bind_vertices, streamed into its vertex array
// (count indices of index_size bytes).
void bind_indices(Gl11Context& c, const void* indices, int count, int index_size);
// Every run of mesh, its vertices streamed once.
void draw_mesh(Gl11Context& c, const Mesh& mesh, bool with_normals);
// The program and uniforms set up as bind_vertices does, with the vertices of a cached mesh (its
// vertex array bound; the current normal on every vertex where it has no normals).
void bind_cached(Gl11Context& c, const GpuMesh& mesh);
// Every run of a cached mesh.
void draw_cached(Gl11Context& c, const GpuMesh& mesh);
// Deletes a context's GLES objects and its cached meshes (its GLES context current), if it made any.
void release_objects(Objects& objects);

}  // namespace gl11
