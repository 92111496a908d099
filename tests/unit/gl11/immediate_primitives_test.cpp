// immediate_primitives_test.cpp - glBegin's modes cut into GLES primitives, and a bitmap's pixels,
// worked out by hand: the cut of a quad (the diagonal decides how colours interpolate), the
// winding of a strip's every second triangle (face culling sees it), the loop's closing segment
// and its provoking vertex, vertices that complete nothing; rows at each unpack alignment and
// the raster position's nudge.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gl11/immediate.h"
#include "gl11/raster.h"

namespace {

// "a,b,c/p a,b/p ...": each primitive's vertices and its provoking vertex.
std::string primitives(unsigned mode, int count) {
  std::string out;
  for (const gl11::Primitive& p : gl11::immediate_primitives(mode, count)) {
    if (!out.empty()) out += ' ';
    for (int k = 0; k < p.count; ++k) out += (k ? "," : "") + std::to_string(p.vertices[k]);
    out += "/" + std::to_string(p.provoking);
  }
  return out;
}

TEST(Gl11Immediate, ModesCutAsGlDrawsThem) {
  struct Case {
    unsigned mode;
    int count;
    const char* want;
  };
  const Case cases[] = {
      {0x0, 2, "0/0 1/1"},                          // points
      {0x1, 5, "0,1/1 2,3/3"},                      // lines: the lone fifth draws nothing
      {0x2, 3, "0,1/1 1,2/2 2,0/0"},                // a loop closes on the first, in its colour
      {0x2, 1, ""},
      {0x3, 3, "0,1/1 1,2/2"},                      // line strip
      {0x4, 7, "0,1,2/2 3,4,5/5"},                  // triangles
      {0x5, 5, "0,1,2/2 2,1,3/3 2,3,4/4"},          // strip: every second turned back
      {0x6, 4, "0,1,2/2 0,2,3/3"},                  // fan
      {0x7, 9, "0,1,3/3 1,2,3/3 4,5,7/7 5,6,7/7"},  // quads: Mesa's diagonal, the ninth dropped
      {0x8, 6, "0,1,2/3 1,3,2/3 2,3,4/5 3,5,4/5"},  // quad strip
      {0x9, 4, "0,1,2/0 0,2,3/0"},                  // polygon: the first vertex's colour
      {0xA, 4, ""},                                 // no such mode
  };
  for (const Case& c : cases) EXPECT_EQ(primitives(c.mode, c.count), c.want) << "mode " << c.mode << ", " << c.count;
  EXPECT_EQ(gl11::gles_mode_of(0x2), 0x2);
  EXPECT_EQ(gl11::gles_mode_of(0x7), -1) << "GLES has no quads";
}

std::string pixels(const std::vector<gl11::Pixel>& ps) {
  std::string out;
  for (const gl11::Pixel& p : ps) out += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
  return out;
}

TEST(Gl11Raster, BitmapRowsAlignmentAndPlace) {
  // 9 wide, 2 rows: bottom row the first and the ninth pixel, top row the second.
  const unsigned char packed[] = {0x80, 0x80, 0x40, 0x00};
  const unsigned char aligned4[] = {0x80, 0x80, 0, 0, 0x40, 0x00, 0, 0};
  EXPECT_EQ(pixels(gl11::bitmap_pixels(9, 2, 0, 0, 10, 20, packed, 1)), "(10,20)(18,20)(11,21)");
  EXPECT_EQ(pixels(gl11::bitmap_pixels(9, 2, 0, 0, 10, 20, aligned4, 4)), "(10,20)(18,20)(11,21)");
  EXPECT_EQ(pixels(gl11::bitmap_pixels(9, 2, 2, 1, 10.5f, 20, packed, 1)), "(8,19)(16,19)(9,20)") << "the origin";
  EXPECT_EQ(pixels(gl11::bitmap_pixels(9, 2, 0, 0, 9.99996f, 20, packed, 1)), "(10,20)(18,20)(11,21)")
      << "a hair below a pixel's edge starts on it, as Mesa nudges it";
  EXPECT_EQ(pixels(gl11::bitmap_pixels(0, 0, 0, 0, 10, 20, nullptr, 1)), "") << "a move alone";
}

TEST(Gl11Raster, PositionThroughTheMatricesAndTheViewport) {
  const int viewport[4] = {0, 0, 96, 96};
  const gl11::Mat4 flipped = gl11::ortho(gl11::identity(), 0, 96, 96, 0, -1, 1);  // the outline's frame
  gl11::RasterPosition r = gl11::raster_position(gl11::identity(), flipped, viewport, 10, 24, 0);
  EXPECT_TRUE(r.valid);
  EXPECT_NEAR(r.window[0], 10, 1e-4);
  EXPECT_NEAR(r.window[1], 72, 1e-4);
  EXPECT_FLOAT_EQ(r.window[2], 0.5f);
  r = gl11::raster_position(gl11::translated(gl11::identity(), 100, 0, 0), flipped, viewport, 10, 24, 0);
  EXPECT_FALSE(r.valid) << "outside the view volume";
}

}  // namespace
