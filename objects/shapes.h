// shapes.h - the drawing pieces every object draws with: GLUT's solids in the current drawing
// mode, the quadric style for that mode, GLU's cylinder (also stood up), the tea set's Bezier
// patches, and the colours more than one object is painted in.
// Reads wireframe; the solids are centred on the origin of the current frame and leave the
// matrix as they found it.
//
// While a recorder is set, each piece hands its call to the recorder instead of drawing: the
// routines still run their own colours and transformations in GL, so the recorder reads the
// model-view and colour every shape would be drawn with (the scene export reads the scene
// this way, and so never restates a routine's placements).
#pragma once

#include <GL/gl.h>
#include <GL/glu.h>

namespace shapes {

// One piece as a routine asks for it.
struct ShapeCall {
  enum Kind { CUBE, SPHERE, TORUS, CYLINDER, PATCHES } kind;
  // cube: edge; sphere: radius; torus: tube radius, ring radius; cylinder: base radius, top
  // radius, height.
  double size[3];
  // sphere: slices, stacks; torus: sides, rings; cylinder: slices, stacks.
  int slices, stacks;
  // patches: the 4 x 4 control grids, as glMap2f takes them with strides 3 and 12.
  const float (*patches)[4][4][3];
  int patch_count;
};

using ShapeRecorder = void (*)(const ShapeCall& call, void* context);

// Sets (or with nullptr clears) the recorder that takes every piece in place of GL.
void set_shape_recorder(ShapeRecorder recorder, void* context);

// GLU_LINE while wireframe is set, else GLU_FILL: what gluQuadricDrawStyle takes for the mode.
GLenum quadric_style();

// A cube of the given edge.
void cube(double edge);

// A sphere of the given radius.
void sphere(double radius, int slices, int stacks);

// A torus in the xy plane around the z axis.
void torus(double tube_radius, double ring_radius, int sides, int rings);

// GLU's cylinder along +z from the origin, in the quadric's own style.
void cylinder(GLUquadricObj* q, double base_radius, double top_radius, double height, int slices,
              int stacks);

// Each 4 x 4 patch evaluated over the views' grid (objects/teaset.h), filled or as lines.
void patches(const float (*data)[4][4][3], int patch_count);

// Draws a piece again as call describes it, a cylinder with q: what a recorder was handed,
// drawn once more (the outline's highlight does). A set recorder takes it as any piece.
void draw_call(const ShapeCall& call, GLUquadricObj* q);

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
