// matrix.h - 4 x 4 matrices as OpenGL 1.1 keeps them: column-major single precision, each
// operation computed in the order and precision Mesa computes it, so that a vertex lands on
// the pixel it lands on under the desktop's GL. Pure arithmetic: no GL context needed.
#pragma once

#include <array>

namespace gl11 {

using Mat4 = std::array<float, 16>;  // column-major: element (row r, column c) at [c * 4 + r]

Mat4 identity();
// a * b: b applied first.
Mat4 multiply(const Mat4& a, const Mat4& b);
// m * T(x, y, z), m * S(x, y, z), m * R(angle degrees about x, y, z), as glTranslatef,
// glScalef and glRotatef leave the current matrix. An axis shorter than 1e-4 leaves m as it is.
Mat4 translated(const Mat4& m, float x, float y, float z);
Mat4 scaled(const Mat4& m, float x, float y, float z);
Mat4 rotated(const Mat4& m, float angle, float x, float y, float z);
// m * the orthographic projection glOrtho makes (the bounds in single precision, as Mesa takes them).
Mat4 ortho(const Mat4& m, double left, double right, double bottom, double top, double near_plane,
           double far_plane);
// m * the camera gluLookAt makes: eye at (ex, ey, ez) looking at (cx, cy, cz), up (ux, uy, uz).
Mat4 look_at(const Mat4& m, double ex, double ey, double ez, double cx, double cy, double cz, double ux,
             double uy, double uz);
// The transpose of the inverse of m's upper-left 3 x 3, which carries normals to eye space;
// column-major 3 x 3. A singular m gives zeros (no normal survives it).
std::array<float, 9> normal_matrix(const Mat4& m);
// m * (x, y, z, w).
std::array<float, 4> transform(const Mat4& m, float x, float y, float z, float w);

}  // namespace gl11
