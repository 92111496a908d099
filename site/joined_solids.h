// joined_solids.h - GLUT's solids as the page draws them: freeglut's arrays (objects/glut_solids.h),
// each run of triangle strips (a sphere's stacks, a torus's sides) joined into one strip
// (gl11/strips.h), so that a solid is a draw or two, not one a strip, with the same triangles.
// Lines (the wire solids) and triangles (the cube) stay as they are.
#pragma once

#include <GL/gl.h>

#include <utility>

#include "gl11/strips.h"
#include "objects/glut_solids.h"

namespace site_solids {

inline glut_solids::Arrays joined_strips(glut_solids::Arrays arrays) {
  for (glut_solids::Arrays::Run& run : arrays.runs) {
    if (run.mode != GL_TRIANGLE_STRIP || run.parts < 2) continue;
    run.indices = gl11::joined_strip_indices(run.indices, run.parts, run.per_part);
    run.parts = 1;
    run.per_part = static_cast<int>(run.indices.size());
  }
  return arrays;
}

}  // namespace site_solids
