// shapes.h - the drawing pieces several objects share: GLUT's solids in the current drawing
// mode, the quadric style for that mode, GLU's cylinder stood up, and the colours more than one
// object is painted in.
// Reads wireframe; the solids are centred on the origin of the current frame and leave the
// matrix as they found it.
#pragma once

#include <GL/gl.h>
#include <GL/glu.h>

namespace shapes {

// GLU_LINE while wireframe is set, else GLU_FILL: what gluQuadricDrawStyle takes for the mode.
GLenum quadric_style();

// A cube of the given edge.
void cube(double edge);

// A sphere of the given radius.
void sphere(double radius, int slices, int stacks);

// A torus in the xy plane around the z axis.
void torus(double tube_radius, double ring_radius, int sides, int rings);

// GLU's cylinder stood up: its base on the origin, rising along +y, in the quadric's own style.
void upright_cylinder(GLUquadricObj* q, double base_radius, double top_radius, double height,
                      int slices, int stacks);

}  // namespace shapes

// Colours as red, green, blue for glColor3fv. A colour one object alone uses stays a literal
// at its glColor3f, next to what it paints.
namespace palette {

// Tree bark and the bench's seat and backrest.
inline constexpr GLfloat kWood[3] = {0.4f, 0.2f, 0.1f};
// The ground slab and the bench legs.
inline constexpr GLfloat kDarkEarth[3] = {0.2f, 0.1f, 0.1f};
// The crown and the sprouts.
inline constexpr GLfloat kLeaf[3] = {0.1f, 0.7f, 0.3f};
// The lamp pole, the chain and the tea set.
inline constexpr GLfloat kMetal[3] = {0.5f, 0.5f, 0.5f};

}  // namespace palette
