// raster.cpp - glRasterPos and glBitmap: the position carried to window coordinates with the
// colour current then, and a bitmap's set bits drawn as one-pixel points at the pixels GL
// colours, at the position's depth, through the layer's pipeline (unlit, whatever the lighting
// switch: the raster colour is taken as set), so the depth test and blending apply as in GL.
// Then the position moves on by the bitmap's advance.
#include <GLES3/gl3.h>

#include <vector>

#include "gl11/gl11.h"
#include "gl11/pipeline.h"
#include "gl11/state.h"

namespace {

constexpr unsigned kUnpackAlignment = 0x0CF5;

}  // namespace

void gl11_raster_pos3f(float x, float y, float z) {
  Gl11Context& c = gl11::current();
  int viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  c.raster = gl11::raster_position(c.modelview.back(), c.projection.back(), viewport, x, y, z);
  for (int k = 0; k < 4; ++k) c.raster.color[k] = c.color[k];
}

void gl11_raster_pos2i(int x, int y) { gl11_raster_pos3f(static_cast<float>(x), static_cast<float>(y), 0.0f); }
void gl11_raster_pos2f(float x, float y) { gl11_raster_pos3f(x, y, 0.0f); }

void gl11_pixel_storei(unsigned pname, int param) {
  Gl11Context& c = gl11::current();
  if (pname != kUnpackAlignment) {
    glPixelStorei(pname, param);  // the rest GLES keeps itself
    return;
  }
  if (param != 1 && param != 2 && param != 4 && param != 8) return c.fail(gl11::kInvalidValue);
  c.unpack_alignment = param;
}

void gl11_bitmap(int width, int height, float xorig, float yorig, float xmove, float ymove,
                 const unsigned char* bitmap) {
  Gl11Context& c = gl11::current();
  if (width < 0 || height < 0) return c.fail(gl11::kInvalidValue);
  if (!c.raster.valid) return;
  const std::vector<gl11::Pixel> pixels = gl11::bitmap_pixels(width, height, xorig, yorig, c.raster.window[0],
                                                              c.raster.window[1], bitmap, c.unpack_alignment);
  if (!pixels.empty()) {
    int viewport[4] = {0, 0, 1, 1};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // Each pixel's centre in normalized device coordinates, drawn through identity matrices.
    std::vector<float> points;
    points.reserve(pixels.size() * 3);
    const float depth = c.raster.window[2] * 2.0f - 1.0f;
    for (const gl11::Pixel& p : pixels) {
      points.push_back((p.x + 0.5f - viewport[0]) * 2.0f / viewport[2] - 1.0f);
      points.push_back((p.y + 0.5f - viewport[1]) * 2.0f / viewport[3] - 1.0f);
      points.push_back(depth);
    }
    const gl11::Mat4 modelview = c.modelview.back(), projection = c.projection.back();
    const gl11::Vec4 colour = c.color;
    const bool lighting = c.lighting;
    c.modelview.back() = c.projection.back() = gl11::identity();
    c.lighting = false;
    for (int k = 0; k < 4; ++k) c.color[k] = c.raster.color[k];
    gl11::bind_vertices(c, points.data(), 3, nullptr, 3, static_cast<int>(pixels.size()));
    glDrawArrays(GL_POINTS, 0, static_cast<int>(pixels.size()));
    c.modelview.back() = modelview;
    c.projection.back() = projection;
    c.lighting = lighting;
    c.color = colour;
  }
  c.raster.window[0] += xmove;
  c.raster.window[1] += ymove;
}
