// glut_solids.h - GLUT's cube, sphere and torus, solid and wire, drawn vertex for vertex as
// freeglut 3 draws them (the same vertices, normals, order and primitives), but with no GLUT
// window behind them: freeglut's own refuse to draw before glutInit, which needs an X display,
// and the snapshot tool renders in a context of its own with no display at all.
// Each draws at the origin of the current frame and leaves the matrices as it found them.
#pragma once

namespace glut_solids {

// A cube of the given edge, its faces as two triangles each (solid) or outlined (wire).
void solid_cube(double edge);
void wire_cube(double edge);

// A sphere about the z axis: slices around it, stacks from +z to -z.
void solid_sphere(double radius, int slices, int stacks);
void wire_sphere(double radius, int slices, int stacks);

// A torus in the xy plane around the z axis: a tube of tube_radius (sides around it) swept
// round a circle of ring_radius (rings along it).
void solid_torus(double tube_radius, double ring_radius, int sides, int rings);
void wire_torus(double tube_radius, double ring_radius, int sides, int rings);

}  // namespace glut_solids
