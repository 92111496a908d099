// glut_solids.cpp - GLUT's solids for the page's GLUT: the objects' own meshes of them
// (objects/glut_solids.h), which give freeglut's vertices and normals, drawn through the
// OpenGL 1.1 layer; the solid ones with their strips joined (joined_solids.h).
#include <GL/freeglut.h>

#include "objects/glut_solids.h"
#include "site/joined_solids.h"

using site_solids::draw_joined_strips;

void glutSolidCube(double edge) { glut_solids::solid_cube(edge); }  // triangles: nothing to join
void glutWireCube(double edge) { glut_solids::wire_cube(edge); }
void glutSolidSphere(double radius, int slices, int stacks) {
  draw_joined_strips(glut_solids::sphere_arrays(radius, slices, stacks, false));
}
void glutWireSphere(double radius, int slices, int stacks) { glut_solids::wire_sphere(radius, slices, stacks); }
void glutSolidTorus(double inner_radius, double outer_radius, int sides, int rings) {
  draw_joined_strips(glut_solids::torus_arrays(inner_radius, outer_radius, sides, rings, false));
}
void glutWireTorus(double inner_radius, double outer_radius, int sides, int rings) {
  glut_solids::wire_torus(inner_radius, outer_radius, sides, rings);
}
