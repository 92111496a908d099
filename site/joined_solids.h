// joined_solids.h - GLUT's solids as the page draws them: freeglut's arrays (objects/glut_solids.h),
// each run of triangle strips (a sphere's stacks, a torus's sides) joined into one strip
// (gl11/strips.h), so that a solid is a draw or two, not one a strip, with the same triangles.
// Lines (the wire solids) and triangles (the cube) stay as they are.
#pragma once

#include "objects/glut_solids.h"

namespace site_solids {

// The arrays with each run of several triangle strips made one run of one joined strip.
glut_solids::Arrays joined_strips(glut_solids::Arrays arrays);

// Draws the arrays with their strips joined: what the page puts in glut_solids::draw_solid_strips.
void draw_joined_strips(const glut_solids::Arrays& arrays);

}  // namespace site_solids
