// shapes.cpp - GLUT's solids and the quadric style, each in the form wireframe asks for.
#include "objects/shapes.h"

#include <GL/freeglut.h>
#include <GL/glu.h>

#include "scene/state.h"

namespace shapes {

GLenum quadric_style() { return wireframe ? GLU_LINE : GLU_FILL; }

void cube(double edge) {
  if (wireframe)
    glutWireCube(edge);
  else
    glutSolidCube(edge);
}

void sphere(double radius, int slices, int stacks) {
  if (wireframe)
    glutWireSphere(radius, slices, stacks);
  else
    glutSolidSphere(radius, slices, stacks);
}

void torus(double tube_radius, double ring_radius, int sides, int rings) {
  if (wireframe)
    glutWireTorus(tube_radius, ring_radius, sides, rings);
  else
    glutSolidTorus(tube_radius, ring_radius, sides, rings);
}

void upright_cylinder(GLUquadricObj* q, double base_radius, double top_radius, double height,
                      int slices, int stacks) {
  glPushMatrix();
  glRotatef(-90, 1, 0, 0);  // GLU builds it along +z
  gluCylinder(q, base_radius, top_radius, height, slices, stacks);
  glPopMatrix();
}

}  // namespace shapes
