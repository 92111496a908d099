// glut_solids.cpp - GLUT's solids for the page's GLUT: the objects' own meshes of them
// (objects/glut_solids.h), which give freeglut's vertices and normals, drawn through the
// OpenGL 1.1 layer.
#include <GL/freeglut.h>

#include "objects/glut_solids.h"

void glutSolidCube(double edge) { glut_solids::solid_cube(edge); }
void glutWireCube(double edge) { glut_solids::wire_cube(edge); }
void glutSolidSphere(double radius, int slices, int stacks) { glut_solids::solid_sphere(radius, slices, stacks); }
void glutWireSphere(double radius, int slices, int stacks) { glut_solids::wire_sphere(radius, slices, stacks); }
void glutSolidTorus(double inner_radius, double outer_radius, int sides, int rings) {
  glut_solids::solid_torus(inner_radius, outer_radius, sides, rings);
}
void glutWireTorus(double inner_radius, double outer_radius, int sides, int rings) {
  glut_solids::wire_torus(inner_radius, outer_radius, sides, rings);
}
