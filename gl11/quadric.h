// quadric.h - GLU's cylinder as a mesh: the slices and stacks, vertex order, normals and
// single-precision rounding of Mesa's GLU, for its fill, line, silhouette and point styles.
// Pure: no GL context needed.
#pragma once

#include "gl11/mesh.h"

namespace gl11 {

// What gluQuadricDrawStyle, gluQuadricNormals and gluQuadricOrientation set.
struct QuadricStyle {
  unsigned draw_style;   // kGluFill, kGluLine, kGluSilhouette or kGluPoint
  unsigned normals;      // kGluSmooth, kGluFlat or kGluNone
  unsigned orientation;  // kGluOutside or kGluInside
};

// gluCylinder(base, top, height, slices, stacks) along +z from the origin; the fill style's
// quad strips come as the triangles Mesa cuts them into. Empty for what GLU refuses: fewer than 2 slices or 1 stack, a negative size, or no
// length. Normals are zero under kGluNone.
Mesh cylinder_mesh(const QuadricStyle& style, double base_radius, double top_radius, double height, int slices,
                   int stacks);

}  // namespace gl11
