// immediate.h - what glBegin/glEnd's vertices become for GLES, which has no immediate mode and
// no quads: the primitives of a mode as independent triangles, lines or points, each with the
// vertex that gives it its colour under GL's flat-shading rule. Pure: no GL context needed.
// Internal to the layer (immediate.cpp draws with it).
#pragma once

#include <vector>

namespace gl11 {

// One primitive of a glBegin/glEnd pair: the indices of its vertices (1 to 3 of them) into the
// pair's vertex list, in the order that keeps its winding, and its provoking vertex (GL takes a
// flat primitive's colour from it: a quad's from its fourth, a polygon's from its first).
struct Primitive {
  int vertices[3];
  int count;
  int provoking;
};

// The mode's primitives over count vertices, in GL's order; vertices that complete no
// primitive (the fifth of GL_QUADS, a lone GL_LINES vertex) draw nothing, as in GL. A quad
// (v0, v1, v2, v3) is the triangles (v0, v1, v3) and (v1, v2, v3), as Mesa's gallium cuts it,
// so colours interpolate across it as on the desktop. Unknown modes give none.
std::vector<Primitive> immediate_primitives(unsigned mode, int count);

// The GLES mode that draws count vertices of mode as they stand, or -1 where they must be cut
// into primitives first (quads, quad strips, polygons).
int gles_mode_of(unsigned mode);

}  // namespace gl11
