// joined_solids.cpp - a solid's strip runs joined through gl11/strips.h.
#include "site/joined_solids.h"

#include <GL/gl.h>

#include "gl11/strips.h"

namespace site_solids {

glut_solids::Arrays joined_strips(glut_solids::Arrays arrays) {
  for (glut_solids::Arrays::Run& run : arrays.runs) {
    if (run.mode != GL_TRIANGLE_STRIP || run.parts < 2) continue;
    run.indices = gl11::joined_strip_indices(run.indices, run.parts, run.per_part);
    run.parts = 1;
    run.per_part = static_cast<int>(run.indices.size());
  }
  return arrays;
}

void draw_joined_strips(const glut_solids::Arrays& arrays) { glut_solids::draw(joined_strips(arrays)); }

}  // namespace site_solids
