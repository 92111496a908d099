// shapes.cpp - GLUT's solids, GLU's cylinder, the evaluator's patches and the quadric style,
// each in the form wireframe asks for, or handed to the recorder while one is set.
// GLUT's solids come from glut_solids, in every program: they leave freeglut's own pixels and
// depths (a gl test holds them to freeglut's, byte for byte), and need no GLUT window, so
// that what draws offscreen links no window system.
#include "objects/shapes.h"

#include <GL/glu.h>

#include "objects/glut_solids.h"
#include "objects/teaset.h"
#include "scene/state.h"

namespace shapes {

namespace {

ShapeRecorder recorder = nullptr;
void* recorder_context = nullptr;

// Hands the call to the recorder, if one is set; says whether it took it.
bool recorded(const ShapeCall& call) {
  if (!recorder) return false;
  recorder(call, recorder_context);
  return true;
}

}  // namespace

void set_shape_recorder(ShapeRecorder r, void* context) {
  recorder = r;
  recorder_context = context;
}

GLenum quadric_style() { return wireframe ? GLU_LINE : GLU_FILL; }

void cube(double edge) {
  if (recorded({ShapeCall::CUBE, {edge, 0, 0}, 0, 0, nullptr, 0})) return;
  if (wireframe)
    glut_solids::wire_cube(edge);
  else
    glut_solids::solid_cube(edge);
}

void sphere(double radius, int slices, int stacks) {
  if (recorded({ShapeCall::SPHERE, {radius, 0, 0}, slices, stacks, nullptr, 0})) return;
  if (wireframe)
    glut_solids::wire_sphere(radius, slices, stacks);
  else
    glut_solids::solid_sphere(radius, slices, stacks);
}

void torus(double tube_radius, double ring_radius, int sides, int rings) {
  if (recorded({ShapeCall::TORUS, {tube_radius, ring_radius, 0}, sides, rings, nullptr, 0})) return;
  if (wireframe)
    glut_solids::wire_torus(tube_radius, ring_radius, sides, rings);
  else
    glut_solids::solid_torus(tube_radius, ring_radius, sides, rings);
}

void cylinder(GLUquadricObj* q, double base_radius, double top_radius, double height, int slices,
              int stacks) {
  if (recorded({ShapeCall::CYLINDER, {base_radius, top_radius, height}, slices, stacks, nullptr, 0})) return;
  gluCylinder(q, base_radius, top_radius, height, slices, stacks);
}

void patches(const float (*data)[4][4][3], int patch_count) {
  if (recorded({ShapeCall::PATCHES, {0, 0, 0}, 0, 0, data, patch_count})) return;
  const GLenum mode = wireframe ? GL_LINE : GL_FILL;
  for (int p = 0; p < patch_count; ++p) {
    // u runs along a row (next column 3 floats on), v down the rows (next row 12 floats on).
    glMap2f(GL_MAP2_VERTEX_3, 0, 1, 3, 4, 0, 1, 12, 4, &data[p][0][0][0]);
    glEvalMesh2(mode, 0, TEASET_GRID, 0, TEASET_GRID);
  }
}

void upright_cylinder(GLUquadricObj* q, double base_radius, double top_radius, double height,
                      int slices, int stacks) {
  glPushMatrix();
  glRotatef(-90, 1, 0, 0);  // GLU builds it along +z
  cylinder(q, base_radius, top_radius, height, slices, stacks);
  glPopMatrix();
}

void draw_call(const ShapeCall& call, GLUquadricObj* q) {
  switch (call.kind) {
    case ShapeCall::CUBE: cube(call.size[0]); break;
    case ShapeCall::SPHERE: sphere(call.size[0], call.slices, call.stacks); break;
    case ShapeCall::TORUS: torus(call.size[0], call.size[1], call.slices, call.stacks); break;
    case ShapeCall::CYLINDER: cylinder(q, call.size[0], call.size[1], call.size[2], call.slices, call.stacks); break;
    case ShapeCall::PATCHES: patches(call.patches, call.patch_count); break;
  }
}

}  // namespace shapes
