// glut_solids.h - GLUT's cube, sphere and torus, solid and wire, drawn vertex for vertex as
// freeglut 3 draws them (the same vertices, normals, order and primitives), but with no GLUT
// window behind them: freeglut's own refuse to draw before glutInit, which needs an X display.
// Every program draws its solids with these (the viewer, the page, and the snapshot tool in a
// context of its own with no display at all), so the objects link no window system.
// The arrays a solid is drawn from are also what the scene export writes, so a file holds
// exactly the vertices the views draw.
// Each draw is at the origin of the current frame and leaves the matrices as it found them.
#pragma once

#include <GL/gl.h>

#include <vector>

namespace glut_solids {

// A solid as freeglut builds it: points and normals (x, y, z each), and the runs of indices it
// draws them with, each run `parts` primitives of `per_part` indices, one glDrawElements each.
struct Arrays {
  struct Run {
    GLenum mode;  // GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_LINE_LOOP or GL_LINE_STRIP
    std::vector<GLushort> indices;
    int parts, per_part;
  };
  std::vector<GLfloat> vertices, normals;
  std::vector<Run> runs;  // none for a solid that draws nothing
};

// A cube of the given edge, its faces as two triangles each (solid) or outlined (wire).
Arrays cube_arrays(double edge, bool wire);
// A sphere about the z axis: slices around it, stacks from +z to -z.
Arrays sphere_arrays(double radius, int slices, int stacks, bool wire);
// A torus in the xy plane around the z axis: a tube of tube_radius (sides around it) swept
// round a circle of ring_radius (rings along it).
Arrays torus_arrays(double tube_radius, double ring_radius, int sides, int rings, bool wire);

// Draws the runs from the arrays; leaves the client state as it found it.
void draw(const Arrays& arrays);

// How solid_sphere and solid_torus hand their arrays (runs of triangle strips) to GL: draw,
// unless a platform puts its own here (the page joins each run into one strip: one draw a
// solid, the same triangles; site/joined_solids.h).
extern void (*draw_solid_strips)(const Arrays& arrays);

void solid_cube(double edge);
void wire_cube(double edge);
void solid_sphere(double radius, int slices, int stacks);
void wire_sphere(double radius, int slices, int stacks);
void solid_torus(double tube_radius, double ring_radius, int sides, int rings);
void wire_torus(double tube_radius, double ring_radius, int sides, int rings);

}  // namespace glut_solids
