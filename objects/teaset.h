// teaset.h - the Bezier tea set: constant source tables, expanded patch arrays, loaders, drawers.
#pragma once

constexpr int TEAPOT_PATCHES = 32, TEAPOT_VERTICES = 306;
constexpr int TEACUP_PATCHES = 26, TEACUP_VERTICES = 251;
constexpr int TEASPOON_PATCHES = 16, TEASPOON_VERTICES = 256;

// Steps of the evaluator grid in u and in v: windowinit sets it over 0 to 1 with glMapGrid2f,
// and every patch is evaluated over all of it.
constexpr int TEASET_GRID = 8;

// Source tables: points as x, y, z; patches as 16 1-based vertex indices, 4 rows of 4.
extern const float teapot_vertices[TEAPOT_VERTICES][3];
extern const int teapot_patches[TEAPOT_PATCHES][16];
extern const float teacup_vertices[TEACUP_VERTICES][3];
extern const int teacup_patches[TEACUP_PATCHES][16];
extern const float teaspoon_vertices[TEASPOON_VERTICES][3];
extern const int teaspoon_patches[TEASPOON_PATCHES][16];

// Expanded control points, [patch][row][col][xyz], ready for glMap2f with strides 3 and 12.
extern float teapot_data[TEAPOT_PATCHES][4][4][3];
extern float teacup_data[TEACUP_PATCHES][4][4][3];
extern float teaspoon_data[TEASPOON_PATCHES][4][4][3];

// Fills data[0..patch_count-1] from a patch table and its vertex table; an index outside
// 1..vertex_count leaves that control point as it was. The three loaders below are this
// routine with their object's tables.
void expandPatches(float (*data)[4][4][3], const int (*patches)[16], int patch_count,
                   const float (*vertices)[3], int vertex_count);

void loadTeapotData(float (*data)[4][4][3]);
void loadTeacupData(float (*data)[4][4][3]);
void loadTeaspoonData(float (*data)[4][4][3]);

void teapot();
void teacup();
void teaspoon();
