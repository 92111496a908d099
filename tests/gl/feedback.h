// feedback.h - what GL reports while a draw runs in GL_FEEDBACK render mode, brought back to
// eye coordinates: the primitives, grouped into sections at each glPassThrough marker, and the
// boxes they fill. For GL tests that check where shapes land and how they are drawn.
// Window coordinates are mapped back through the current viewport, depth range and projection,
// which must be an axis-aligned orthographic one (glOrtho), so that nothing is lost to perspective.
#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <vector>

struct Vec3 {
  float x, y, z;
};

// A square viewport of `pixels` looking at the cube of half-size `half` around the origin, with
// an identity model-view: the orthographic set-up the feedback reader maps back through.
inline void load_feedback_view(int pixels, float half) {
  glViewport(0, 0, pixels, pixels);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-half, half, -half, half, -half, half);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

// The axis-aligned box around a set of points.
struct Box {
  Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
  void add(const Vec3& v) {
    lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
    hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
  }
  // For a shape symmetric about its centre, the box's centre is the shape's.
  Vec3 centre() const { return {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2}; }
  float half_extent() const { return std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z}) / 2; }
};

// One primitive as GL reported it: a polygon (GL_POLYGON_TOKEN), a line segment
// (GL_LINE_TOKEN, GL_LINE_RESET_TOKEN) or anything else (points, bitmaps, pixel rectangles).
struct Primitive {
  enum Kind { POLYGON, LINE, OTHER } kind;
  std::vector<Vec3> vertices;
};

using Section = std::vector<Primitive>;

// Everything one capture saw; a glPassThrough starts a new section.
struct Feedback {
  std::vector<Section> sections{1};
  // What was drawn before the first marker: all of it when the draw sets none.
  const Section& all() const { return sections.front(); }
};

// Maps feedback window coordinates back to eye coordinates under the GL state of the capture.
class Unprojection {
 public:
  Unprojection() {
    glGetIntegerv(GL_VIEWPORT, viewport_);
    glGetFloatv(GL_DEPTH_RANGE, depth_);
    glGetFloatv(GL_PROJECTION_MATRIX, p_);
    for (int i : {1, 2, 3, 4, 6, 7, 8, 9, 11})
      EXPECT_EQ(p_[i], 0.0f) << "feedback needs an axis-aligned orthographic projection";
    EXPECT_EQ(p_[15], 1.0f) << "feedback needs an orthographic projection";
  }
  Vec3 operator()(const GLfloat* w) const {
    const float nx = (w[0] - viewport_[0]) / viewport_[2] * 2 - 1;
    const float ny = (w[1] - viewport_[1]) / viewport_[3] * 2 - 1;
    const float nz = (w[2] - depth_[0]) / (depth_[1] - depth_[0]) * 2 - 1;
    return {(nx - p_[12]) / p_[0], (ny - p_[13]) / p_[5], (nz - p_[14]) / p_[10]};
  }

 private:
  GLint viewport_[4];
  GLfloat depth_[2];
  GLfloat p_[16];
};

// Runs draw in GL_FEEDBACK mode with vertices of the given type (GL_3D, GL_3D_COLOR, ...) and
// returns GL's report as it stands: each token, then its vertices in window coordinates.
inline std::vector<GLfloat> raw_feedback(GLenum type, const std::function<void()>& draw) {
  static std::vector<GLfloat> buffer(1 << 21);
  glFeedbackBuffer(GLsizei(buffer.size()), type, buffer.data());
  glRenderMode(GL_FEEDBACK);
  draw();
  const GLint n = glRenderMode(GL_RENDER);
  EXPECT_GE(n, 0) << "feedback buffer overflowed";
  return std::vector<GLfloat>(buffer.begin(), buffer.begin() + std::max(n, 0));
}

// Runs draw in GL_FEEDBACK mode, from the current matrices, and parses what GL reports.
inline Feedback capture(const std::function<void()>& draw) {
  const Unprojection unproject;
  const std::vector<GLfloat> buffer = raw_feedback(GL_3D, draw);
  const GLint n = GLint(buffer.size());

  Feedback out;
  for (GLint i = 0; i < n;) {
    const GLint token = GLint(buffer[i++]);
    Primitive p{Primitive::OTHER, {}};
    int count = 1;  // points, bitmaps and pixel rectangles carry one vertex
    if (token == GL_PASS_THROUGH_TOKEN) {
      ++i;
      out.sections.emplace_back();
      continue;
    } else if (token == GL_POLYGON_TOKEN) {
      p.kind = Primitive::POLYGON;
      count = int(buffer[i++]);
    } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
      p.kind = Primitive::LINE;
      count = 2;
    }
    for (int k = 0; k < count; ++k, i += 3) p.vertices.push_back(unproject(&buffer[i]));
    out.sections.back().push_back(std::move(p));
  }
  return out;
}

// The box around count primitives from first (all the rest by default).
inline Box box_of(const Section& s, size_t first = 0, size_t count = static_cast<size_t>(-1)) {
  Box box;
  for (size_t i = first; i < s.size() && i - first < count; ++i)
    for (const Vec3& v : s[i].vertices) box.add(v);
  return box;
}

inline int count_of(const Section& s, Primitive::Kind kind) {
  return int(std::count_if(s.begin(), s.end(), [kind](const Primitive& p) { return p.kind == kind; }));
}

// Triangles the polygons make: a polygon of n vertices is n - 2 of them.
inline int triangles_in(const Section& s) {
  int n = 0;
  for (const Primitive& p : s)
    if (p.kind == Primitive::POLYGON) n += int(p.vertices.size()) - 2;
  return n;
}

// Every vertex, in the order GL reported them.
inline std::vector<Vec3> vertices_of(const Section& s) {
  std::vector<Vec3> all;
  for (const Primitive& p : s) all.insert(all.end(), p.vertices.begin(), p.vertices.end());
  return all;
}

// How many primitives GL reports for one shape, drawn alone.
inline size_t primitives_of(const std::function<void()>& shape) { return capture(shape).all().size(); }
