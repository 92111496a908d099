// gl_matrix.h - the model-view matrix read back from GL, for tests that check where things land.
#pragma once

#include <GL/gl.h>

// The model-view matrix as GL holds it now (column-major).
struct GlMatrix {
  float m[16];
  // The image of the point (x, y, z) under this matrix.
  void apply(float x, float y, float z, float out[3]) const {
    for (int r = 0; r < 3; ++r) out[r] = m[r] * x + m[4 + r] * y + m[8 + r] * z + m[12 + r];
  }
};
inline GlMatrix current_modelview() {
  GlMatrix g;
  glGetFloatv(GL_MODELVIEW_MATRIX, g.m);
  return g;
}
