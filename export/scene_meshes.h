// scene_meshes.h - the vertices and faces of each drawing piece (objects/shapes.h), as the views
// draw them: GLUT's solids from the very arrays they are drawn from (objects/glut_solids.h),
// GLU's cylinder as gluCylinder tessellates it, and each Bezier patch on the views' evaluator
// grid with the normals GL_AUTO_NORMAL gives. In the piece's own frame, before any matrix.
#pragma once

#include <cstdint>
#include <vector>

#include "objects/shapes.h"

struct ShapeMesh {
  std::vector<float> positions, normals;  // x, y, z per vertex, each vertex once
  // Counter-clockwise seen from the side the normals point to; faces without area left out.
  std::vector<uint32_t> triangles;
  std::vector<uint32_t> lines;  // segments, two indices each
  // Whether the surface is open, so that its inside can be seen (a cylinder has no caps; a
  // patch set need not be closed).
  bool open = false;
};

// The piece filled (triangles) or in wireframe (lines).
ShapeMesh shape_mesh(const shapes::ShapeCall& call, bool wire);
