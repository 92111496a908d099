// attributes.cpp - glPushAttrib/glPopAttrib for the groups the outline's highlight saves round
// its lit pieces: the switches (GL_ENABLE_BIT), the current colour, normal and raster position
// (GL_CURRENT_BIT), the depth test, function and mask (GL_DEPTH_BUFFER_BIT), blending, the
// clear colour and colour mask (GL_COLOR_BUFFER_BIT), and lights, materials and shading
// (GL_LIGHTING_BIT). The layer's own state is copied; what GLES keeps is read back from it. Any
// other group is refused (GL_INVALID_ENUM) rather than silently not restored.
#include <GLES3/gl3.h>

#include "gl11/gl11.h"
#include "gl11/state.h"

namespace gl11 {

struct AttributeFrame {
  unsigned mask;
  Gl11Context layer;  // the layer's own state, whole (only the groups in mask come back)
  GLboolean depth_test, blend, cull_face, depth_mask, color_mask[4];
  GLint depth_func, blend_src_rgb, blend_dst_rgb, blend_src_alpha, blend_dst_alpha;
  GLfloat clear_color[4];
};

}  // namespace gl11

namespace {

constexpr unsigned kCurrentBit = 0x00000001, kLightingBit = 0x00000040, kDepthBufferBit = 0x00000100,
                   kEnableBit = 0x00002000, kColorBufferBit = 0x00004000;
constexpr unsigned kKept = kCurrentBit | kLightingBit | kDepthBufferBit | kEnableBit | kColorBufferBit;

void set(unsigned cap, GLboolean on) {
  if (on)
    glEnable(cap);
  else
    glDisable(cap);
}

}  // namespace

void gl11_push_attrib(unsigned mask) {
  Gl11Context& c = gl11::current();
  if (mask & ~kKept) return c.fail(gl11::kInvalidEnum);
  if (c.attribute_stack.size() >= gl11::kAttributeStackDepth) return c.fail(gl11::kStackOverflow);
  auto f = std::make_shared<gl11::AttributeFrame>();
  f->mask = mask;
  f->layer.lighting = c.lighting;
  f->layer.color_material = c.color_material;
  f->layer.normalize = c.normalize;
  f->layer.auto_normal = c.auto_normal;
  f->layer.map2_vertex3 = c.map2_vertex3;
  f->layer.shade_model = c.shade_model;
  for (int i = 0; i < gl11::kLights; ++i) f->layer.lights[i] = c.lights[i];
  f->layer.front = c.front;
  f->layer.back = c.back;
  f->layer.scene_ambient = c.scene_ambient;
  f->layer.two_side = c.two_side;
  f->layer.local_viewer = c.local_viewer;
  f->layer.color = c.color;
  for (int k = 0; k < 3; ++k) f->layer.normal[k] = c.normal[k];
  f->layer.raster = c.raster;
  f->depth_test = glIsEnabled(GL_DEPTH_TEST);
  f->blend = glIsEnabled(GL_BLEND);
  f->cull_face = glIsEnabled(GL_CULL_FACE);
  glGetBooleanv(GL_DEPTH_WRITEMASK, &f->depth_mask);
  glGetBooleanv(GL_COLOR_WRITEMASK, f->color_mask);
  glGetIntegerv(GL_DEPTH_FUNC, &f->depth_func);
  glGetIntegerv(GL_BLEND_SRC_RGB, &f->blend_src_rgb);
  glGetIntegerv(GL_BLEND_DST_RGB, &f->blend_dst_rgb);
  glGetIntegerv(GL_BLEND_SRC_ALPHA, &f->blend_src_alpha);
  glGetIntegerv(GL_BLEND_DST_ALPHA, &f->blend_dst_alpha);
  glGetFloatv(GL_COLOR_CLEAR_VALUE, f->clear_color);
  c.attribute_stack.push_back(f);
}

void gl11_pop_attrib() {
  Gl11Context& c = gl11::current();
  if (c.attribute_stack.empty()) return c.fail(gl11::kStackUnderflow);
  const gl11::AttributeFrame f = *c.attribute_stack.back();
  c.attribute_stack.pop_back();
  const Gl11Context& was = f.layer;
  if (f.mask & kLightingBit) {
    c.shade_model = was.shade_model;
    for (int i = 0; i < gl11::kLights; ++i) c.lights[i] = was.lights[i];
    c.front = was.front;
    c.back = was.back;
    c.scene_ambient = was.scene_ambient;
    c.two_side = was.two_side;
    c.local_viewer = was.local_viewer;
  }
  if (f.mask & (kEnableBit | kLightingBit)) {
    c.lighting = was.lighting;
    c.color_material = was.color_material;
    for (int i = 0; i < gl11::kLights; ++i) c.lights[i].enabled = was.lights[i].enabled;
  }
  if (f.mask & kEnableBit) {
    c.normalize = was.normalize;
    c.auto_normal = was.auto_normal;
    c.map2_vertex3 = was.map2_vertex3;
    set(GL_CULL_FACE, f.cull_face);
  }
  if (f.mask & (kEnableBit | kDepthBufferBit)) set(GL_DEPTH_TEST, f.depth_test);
  if (f.mask & (kEnableBit | kColorBufferBit)) set(GL_BLEND, f.blend);
  if (f.mask & kCurrentBit) {
    c.color = was.color;
    for (int k = 0; k < 3; ++k) c.normal[k] = was.normal[k];
    c.raster = was.raster;
  }
  if (f.mask & kDepthBufferBit) {
    glDepthFunc(static_cast<GLenum>(f.depth_func));
    glDepthMask(f.depth_mask);
  }
  if (f.mask & kColorBufferBit) {
    glBlendFuncSeparate(f.blend_src_rgb, f.blend_dst_rgb, f.blend_src_alpha, f.blend_dst_alpha);
    glClearColor(f.clear_color[0], f.clear_color[1], f.clear_color[2], f.clear_color[3]);
    glColorMask(f.color_mask[0], f.color_mask[1], f.color_mask[2], f.color_mask[3]);
  }
}
