// evaluator_capture.cpp - the glMap2f and glEvalMesh2 wrappers, which evaluate the patches with
// objects/bezier_patch.h while capturing. The mesh follows the grid set by glMapGrid2f and the
// vertex order of the GL's own evaluator (a triangle strip per grid row for GL_FILL; line
// strips along rows, then along columns, for GL_LINE), so the recorded frame draws what the
// evaluated one draws.
#include "bench/evaluator_capture.h"

#include <GL/gl.h>

#include <vector>

#include "objects/bezier_patch.h"

namespace {

constexpr int kMaxOrder = BEZIER_MAX_ORDER;

bool capturing = false;

// The last map the program loaded while capturing.
struct CapturedMap {
  bool valid = false;
  float u1 = 0, u2 = 1, v1 = 0, v2 = 1;
  int u_stride = 0, order_u = 0, v_stride = 0, order_v = 0;
  std::vector<float> points;
} map;

// One vertex of the captured map at grid parameters (u, v), with its normal.
void emit(float u, float v) {
  float point[3], normal[3];
  const double uu = (u - map.u1) / (map.u2 - map.u1);
  const double vv = (v - map.v1) / (map.v2 - map.v1);
  bezier_patch_point(map.points.data(), map.u_stride, map.order_u, map.v_stride, map.order_v, uu,
                     vv, point, normal);
  glNormal3fv(normal);
  glVertex3fv(point);
}

}  // namespace

void set_evaluator_capture(bool on) {
  capturing = on;
  map.valid = false;
}

extern "C" {

void __real_glMap2f(GLenum target, GLfloat u1, GLfloat u2, GLint ustride, GLint uorder,
                    GLfloat v1, GLfloat v2, GLint vstride, GLint vorder, const GLfloat* points);
void __real_glEvalMesh2(GLenum mode, GLint i1, GLint i2, GLint j1, GLint j2);

void __wrap_glMap2f(GLenum target, GLfloat u1, GLfloat u2, GLint ustride, GLint uorder,
                    GLfloat v1, GLfloat v2, GLint vstride, GLint vorder, const GLfloat* points) {
  const bool capturable = target == GL_MAP2_VERTEX_3 && uorder >= 1 && uorder <= kMaxOrder &&
                          vorder >= 1 && vorder <= kMaxOrder && u1 != u2 && v1 != v2;
  if (!capturing || !capturable) {
    __real_glMap2f(target, u1, u2, ustride, uorder, v1, v2, vstride, vorder, points);
    return;
  }
  map.valid = true;
  map.u1 = u1;
  map.u2 = u2;
  map.v1 = v1;
  map.v2 = v2;
  map.u_stride = ustride;
  map.order_u = uorder;
  map.v_stride = vstride;
  map.order_v = vorder;
  const int last = (uorder - 1) * ustride + (vorder - 1) * vstride + 3;
  map.points.assign(points, points + last);
}

void __wrap_glEvalMesh2(GLenum mode, GLint i1, GLint i2, GLint j1, GLint j2) {
  if (!capturing || !map.valid || (mode != GL_FILL && mode != GL_LINE)) {
    __real_glEvalMesh2(mode, i1, i2, j1, j2);
    return;
  }
  GLint segments[2];
  GLfloat domain[4];  // u1, u2, v1, v2
  glGetIntegerv(GL_MAP2_GRID_SEGMENTS, segments);
  glGetFloatv(GL_MAP2_GRID_DOMAIN, domain);
  const float du = (domain[1] - domain[0]) / segments[0];
  const float dv = (domain[3] - domain[2]) / segments[1];
  auto u_at = [&](int i) { return domain[0] + i * du; };
  auto v_at = [&](int j) { return domain[2] + j * dv; };
  if (mode == GL_FILL) {
    for (int j = j1; j < j2; ++j) {
      glBegin(GL_TRIANGLE_STRIP);
      for (int i = i1; i <= i2; ++i) {
        emit(u_at(i), v_at(j));
        emit(u_at(i), v_at(j + 1));
      }
      glEnd();
    }
    return;
  }
  for (int j = j1; j <= j2; ++j) {
    glBegin(GL_LINE_STRIP);
    for (int i = i1; i <= i2; ++i) emit(u_at(i), v_at(j));
    glEnd();
  }
  for (int i = i1; i <= i2; ++i) {
    glBegin(GL_LINE_STRIP);
    for (int j = j1; j <= j2; ++j) emit(u_at(i), v_at(j));
    glEnd();
  }
}

}  // extern "C"
