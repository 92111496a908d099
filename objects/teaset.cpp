// teaset.cpp - the tea set: teapot, teacup and teaspoon as bicubic Bezier patches.
// The loaders expand the constant tables once into 4 x 4 control grids; the drawers hand each
// grid to the evaluator every frame. teapot and teacup draw in the ground frame, teaspoon in
// the teacup's frame (after its translation and 0.2 scale). Reads the tea-set globals and
// wireframe; needs GL_MAP2_VERTEX_3, GL_AUTO_NORMAL and the TEASET_GRID map grid set by windowinit.
#include "objects/teaset.h"

#include <GL/gl.h>

#include "objects/shapes.h"
#include "scene/state.h"

float teapot_data[TEAPOT_PATCHES][4][4][3];
float teacup_data[TEACUP_PATCHES][4][4][3];
float teaspoon_data[TEASPOON_PATCHES][4][4][3];

// Writes each patch's 16 points in row order; indices the vertex table lacks are skipped.
void expandPatches(float (*data)[4][4][3], const int (*patches)[16], int patch_count,
                   const float (*vertices)[3], int vertex_count) {
  for (int p = 0; p < patch_count; ++p)
    for (int row = 0; row < 4; ++row)
      for (int col = 0; col < 4; ++col) {
        const int k = patches[p][row * 4 + col] - 1;
        if (k < 0 || k >= vertex_count) continue;
        for (int c = 0; c < 3; ++c) data[p][row][col][c] = vertices[k][c];
      }
}

// Fills 32 teapot patches from teapot_patches and teapot_vertices.
void loadTeapotData(float (*data)[4][4][3]) {
  expandPatches(data, teapot_patches, TEAPOT_PATCHES, teapot_vertices, TEAPOT_VERTICES);
}

// Fills 26 teacup patches from teacup_patches and teacup_vertices.
void loadTeacupData(float (*data)[4][4][3]) {
  expandPatches(data, teacup_patches, TEACUP_PATCHES, teacup_vertices, TEACUP_VERTICES);
}

// Fills 16 teaspoon patches from teaspoon_patches and teaspoon_vertices.
void loadTeaspoonData(float (*data)[4][4][3]) {
  expandPatches(data, teaspoon_patches, TEASPOON_PATCHES, teaspoon_vertices, TEASPOON_VERTICES);
}

// In the ground frame; leaves the translation to (teapot_x, 1.05, -teapot_z) applied.
// The model is z up and 5 units to a teapot_size of 1, hence the scale and the -90 degree turn.
void teapot() {
  glColor3fv(palette::kMetal);
  glTranslatef(teapot_x, 1.05f, -teapot_z);
  glPushMatrix();
  glScalef(teapot_size / 5, teapot_size / 5, teapot_size / 5);
  glRotatef(-90, 1, 0, 0);
  shapes::patches(teapot_data, TEAPOT_PATCHES);
  glPopMatrix();
}

// In the ground frame; leaves the cup frame (translation to the base centre, scale 0.2) for
// the teaspoon, so teacup_size, applied inside the push, resizes the cup alone.
void teacup() {
  glColor3fv(palette::kMetal);
  glTranslatef(teacup_x, 1.05f, -teacup_z);
  glScalef(0.2f, 0.2f, 0.2f);
  glPushMatrix();
  glScalef(teacup_size, teacup_size, teacup_size);
  shapes::patches(teacup_data, TEACUP_PATCHES);
  glPopMatrix();
}

// In the cup frame; leaves its translation and teaspoon_size scale applied. The half turn
// about x stands the spoon bowl down, handle up.
void teaspoon() {
  glColor3fv(palette::kMetal);
  glTranslatef(teaspoon_x, teaspoon_height, -teaspoon_z);
  glScalef(teaspoon_size, teaspoon_size, teaspoon_size);
  glPushMatrix();
  glRotatef(180, 1, 0, 0);
  shapes::patches(teaspoon_data, TEASPOON_PATCHES);
  glPopMatrix();
}
