// immediate.cpp - glBegin/glEnd: the vertices between them kept with the colour and normal
// current at each, and drawn at glEnd through the layer's one pipeline, so the matrices,
// lighting, blending and depth state of the moment apply as to any other draw. A pair whose
// vertices share one colour draws in its own mode (quads as two triangles each); one whose
// colour changes draws each primitive in its provoking vertex's colour (GL's flat rule: smooth
// shading does not blend two colours within one primitive here).
#include <GLES3/gl3.h>

#include <array>
#include <vector>

#include "gl11/gl11.h"
#include "gl11/immediate.h"
#include "gl11/pipeline.h"
#include "gl11/state.h"

namespace {

constexpr unsigned kPolygon = 9;

// The pair being given: one at a time, as GL allows no other call but vertex state inside one.
struct Batch {
  Gl11Context* context = nullptr;  // null outside glBegin/glEnd
  unsigned mode = 0;
  std::vector<float> points, normals;
  std::vector<gl11::Vec4> colours;
};
Batch batch;

void draw_batch(Gl11Context& c) {
  const int n = static_cast<int>(batch.colours.size());
  const gl11::Vec4 current = c.color;
  bool one_colour = true;
  for (const gl11::Vec4& colour : batch.colours) one_colour = one_colour && colour == batch.colours[0];
  const int gles_mode = gl11::gles_mode_of(batch.mode);
  if (n > 0 && one_colour && gles_mode >= 0) {
    gl11_color4fv(batch.colours[0].data());
    gl11::bind_vertices(c, batch.points.data(), 3, batch.normals.data(), 3, n);
    glDrawArrays(static_cast<unsigned>(gles_mode), 0, n);
  } else {
    const std::vector<gl11::Primitive> primitives = gl11::immediate_primitives(batch.mode, n);
    // Runs of primitives of one kind and one colour, each a draw of its own.
    for (size_t start = 0; start < primitives.size();) {
      const gl11::Primitive& first = primitives[start];
      std::vector<unsigned> indices;
      size_t end = start;
      for (; end < primitives.size(); ++end) {
        const gl11::Primitive& p = primitives[end];
        if (p.count != first.count || batch.colours[p.provoking] != batch.colours[first.provoking]) break;
        indices.insert(indices.end(), p.vertices, p.vertices + p.count);
      }
      gl11_color4fv(batch.colours[first.provoking].data());
      gl11::bind_vertices(c, batch.points.data(), 3, batch.normals.data(), 3, n);
      gl11::bind_indices(c, indices.data(), static_cast<int>(indices.size()), sizeof(unsigned));
      const unsigned modes[4] = {0, gl11::kPoints, gl11::kLines, gl11::kTriangles};
      glDrawElements(modes[first.count], static_cast<int>(indices.size()), GL_UNSIGNED_INT, nullptr);
      start = end;
    }
  }
  gl11_color4fv(current.data());  // glEnd leaves the current colour as the last glColor set it
}

void vertex(float x, float y, float z) {
  Gl11Context& c = gl11::current();
  if (batch.context != &c) return;  // outside a pair GL draws nothing for a vertex
  batch.points.insert(batch.points.end(), {x, y, z});
  batch.normals.insert(batch.normals.end(), c.normal, c.normal + 3);
  batch.colours.push_back(c.color);
}

}  // namespace

void gl11_begin(unsigned mode) {
  Gl11Context& c = gl11::current();
  if (batch.context) return c.fail(gl11::kInvalidOperation);
  if (mode > kPolygon) return c.fail(gl11::kInvalidEnum);
  batch.context = &c;
  batch.mode = mode;
  batch.points.clear();
  batch.normals.clear();
  batch.colours.clear();
}

void gl11_end() {
  Gl11Context& c = gl11::current();
  if (batch.context != &c) return c.fail(gl11::kInvalidOperation);
  batch.context = nullptr;
  draw_batch(c);
}

void gl11_vertex2i(int x, int y) { vertex(static_cast<float>(x), static_cast<float>(y), 0.0f); }
void gl11_vertex2f(float x, float y) { vertex(x, y, 0.0f); }
void gl11_vertex3f(float x, float y, float z) { vertex(x, y, z); }
