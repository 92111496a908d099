// immediate_primitives.cpp - glBegin's modes cut into independent primitives (immediate.h).
#include "gl11/enums.h"
#include "gl11/immediate.h"

namespace gl11 {

namespace {

constexpr unsigned kQuads = 7, kQuadStrip = 8, kPolygon = 9;

void add(std::vector<Primitive>& out, int provoking, int a, int b = -1, int c = -1) {
  Primitive p{{a, b, c}, c >= 0 ? 3 : b >= 0 ? 2 : 1, provoking};
  out.push_back(p);
}

}  // namespace

int gles_mode_of(unsigned mode) { return mode <= kTriangleFan ? static_cast<int>(mode) : -1; }

std::vector<Primitive> immediate_primitives(unsigned mode, int n) {
  std::vector<Primitive> out;
  switch (mode) {
    case kPoints:
      for (int i = 0; i < n; ++i) add(out, i, i);
      break;
    case kLines:
      for (int i = 0; i + 1 < n; i += 2) add(out, i + 1, i, i + 1);
      break;
    case kLineStrip:
    case kLineLoop:
      for (int i = 0; i + 1 < n; ++i) add(out, i + 1, i, i + 1);
      if (mode == kLineLoop && n >= 2) add(out, 0, n - 1, 0);  // the closing segment takes the first's colour
      break;
    case kTriangles:
      for (int i = 0; i + 2 < n; i += 3) add(out, i + 2, i, i + 1, i + 2);
      break;
    case kTriangleStrip:
      for (int i = 0; i + 2 < n; ++i) {
        if (i % 2 == 0)
          add(out, i + 2, i, i + 1, i + 2);
        else
          add(out, i + 2, i + 1, i, i + 2);  // every second one turned back, so all wind alike
      }
      break;
    case kTriangleFan:
      for (int i = 1; i + 1 < n; ++i) add(out, i + 1, 0, i, i + 1);
      break;
    case kQuads:
      for (int i = 0; i + 3 < n; i += 4) {
        add(out, i + 3, i, i + 1, i + 3);
        add(out, i + 3, i + 1, i + 2, i + 3);
      }
      break;
    case kQuadStrip:
      for (int i = 0; i + 3 < n; i += 2) {  // the quad (2i, 2i+1, 2i+3, 2i+2), cut as GL_QUADS' are
        add(out, i + 3, i, i + 1, i + 2);
        add(out, i + 3, i + 1, i + 3, i + 2);
      }
      break;
    case kPolygon:
      for (int i = 1; i + 1 < n; ++i) add(out, 0, 0, i, i + 1);
      break;
    default:
      break;
  }
  return out;
}

}  // namespace gl11
