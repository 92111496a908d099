// shapes.cpp - GLUT's solids and the quadric style, each in the form wireframe asks for. The
// solids are drawn as GLUT draws them but without GLUT, so that a context with no window
// (the snapshot tool's) draws them too.
#include "objects/shapes.h"

#include <GL/glu.h>

#include "objects/glut_solids.h"
#include "scene/state.h"

namespace shapes {

GLenum quadric_style() { return wireframe ? GLU_LINE : GLU_FILL; }

void cube(double edge) {
  if (wireframe)
    glut_solids::wire_cube(edge);
  else
    glut_solids::solid_cube(edge);
}

void sphere(double radius, int slices, int stacks) {
  if (wireframe)
    glut_solids::wire_sphere(radius, slices, stacks);
  else
    glut_solids::solid_sphere(radius, slices, stacks);
}

void torus(double tube_radius, double ring_radius, int sides, int rings) {
  if (wireframe)
    glut_solids::wire_torus(tube_radius, ring_radius, sides, rings);
  else
    glut_solids::solid_torus(tube_radius, ring_radius, sides, rings);
}

void upright_cylinder(GLUquadricObj* q, double base_radius, double top_radius, double height,
                      int slices, int stacks) {
  glPushMatrix();
  glRotatef(-90, 1, 0, 0);  // GLU builds it along +z
  gluCylinder(q, base_radius, top_radius, height, slices, stacks);
  glPopMatrix();
}

}  // namespace shapes
