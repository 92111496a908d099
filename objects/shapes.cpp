// shapes.cpp - GLUT's solids and the quadric style, each in the form wireframe asks for.
// The viewer draws with GLUT's own solids. Where GLUT was never initialised (the snapshot
// tool's context, which has no window and no display) freeglut refuses to draw, and the same
// vertices come from glut_solids instead.
#include "objects/shapes.h"

#include <GL/freeglut.h>
#include <GL/glu.h>

#include "objects/glut_solids.h"
#include "scene/state.h"

namespace shapes {

GLenum quadric_style() { return wireframe ? GLU_LINE : GLU_FILL; }

// GLUT answers this one question before glutInit.
static bool glut_draws() { return glutGet(GLUT_INIT_STATE) != 0; }

void cube(double edge) {
  if (glut_draws()) {
    if (wireframe)
      glutWireCube(edge);
    else
      glutSolidCube(edge);
  } else if (wireframe) {
    glut_solids::wire_cube(edge);
  } else {
    glut_solids::solid_cube(edge);
  }
}

void sphere(double radius, int slices, int stacks) {
  if (glut_draws()) {
    if (wireframe)
      glutWireSphere(radius, slices, stacks);
    else
      glutSolidSphere(radius, slices, stacks);
  } else if (wireframe) {
    glut_solids::wire_sphere(radius, slices, stacks);
  } else {
    glut_solids::solid_sphere(radius, slices, stacks);
  }
}

void torus(double tube_radius, double ring_radius, int sides, int rings) {
  if (glut_draws()) {
    if (wireframe)
      glutWireTorus(tube_radius, ring_radius, sides, rings);
    else
      glutSolidTorus(tube_radius, ring_radius, sides, rings);
  } else if (wireframe) {
    glut_solids::wire_torus(tube_radius, ring_radius, sides, rings);
  } else {
    glut_solids::solid_torus(tube_radius, ring_radius, sides, rings);
  }
}

void upright_cylinder(GLUquadricObj* q, double base_radius, double top_radius, double height,
                      int slices, int stacks) {
  glPushMatrix();
  glRotatef(-90, 1, 0, 0);  // GLU builds it along +z
  gluCylinder(q, base_radius, top_radius, height, slices, stacks);
  glPopMatrix();
}

}  // namespace shapes
