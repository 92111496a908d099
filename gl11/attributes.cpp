// attributes.cpp - glPushAttrib and glPopAttrib for the groups the layer keeps: the current
// colour and normal, lighting (lights, materials, light model, shade model, colour material),
// the switches, and the matrix mode with GL_NORMALIZE. The scene export saves the current
// colour this way around its walk of the routines.
#include <GLES3/gl3.h>

#include "gl11/gl11.h"
#include "gl11/state.h"

namespace {

// GL guarantees 16 levels of attributes.
constexpr size_t kAttributeDepth = 16;

}  // namespace

void gl11_push_attrib(unsigned mask) {
  Gl11Context& c = gl11::current();
  if (c.attributes.size() >= kAttributeDepth) return c.fail(gl11::kStackOverflow);
  gl11::Attributes a;
  a.mask = mask;
  a.color = c.color;
  for (int k = 0; k < 3; ++k) a.normal[k] = c.normal[k];
  a.lighting = c.lighting;
  a.color_material = c.color_material;
  a.normalize = c.normalize;
  a.auto_normal = c.auto_normal;
  a.map2_vertex3 = c.map2_vertex3;
  a.shade_model = c.shade_model;
  for (int i = 0; i < gl11::kLights; ++i) a.lights[i] = c.lights[i];
  a.front = c.front;
  a.back = c.back;
  a.scene_ambient = c.scene_ambient;
  a.two_side = c.two_side;
  a.local_viewer = c.local_viewer;
  a.matrix_mode = c.matrix_mode;
  a.depth_test = glIsEnabled(GL_DEPTH_TEST);
  a.cull_face = glIsEnabled(GL_CULL_FACE);
  c.attributes.push_back(a);
}

void gl11_pop_attrib() {
  Gl11Context& c = gl11::current();
  if (c.attributes.empty()) return c.fail(gl11::kStackUnderflow);
  const gl11::Attributes a = c.attributes.back();
  c.attributes.pop_back();
  if (a.mask & gl11::kCurrentBit) {
    c.color = a.color;
    for (int k = 0; k < 3; ++k) c.normal[k] = a.normal[k];
  }
  if (a.mask & gl11::kLightingBit) {
    c.lighting = a.lighting;
    c.color_material = a.color_material;
    c.shade_model = a.shade_model;
    for (int i = 0; i < gl11::kLights; ++i) c.lights[i] = a.lights[i];
    c.front = a.front;
    c.back = a.back;
    c.scene_ambient = a.scene_ambient;
    c.two_side = a.two_side;
    c.local_viewer = a.local_viewer;
  }
  if (a.mask & gl11::kEnableBit) {
    c.lighting = a.lighting;
    c.color_material = a.color_material;
    c.normalize = a.normalize;
    c.auto_normal = a.auto_normal;
    c.map2_vertex3 = a.map2_vertex3;
    for (int i = 0; i < gl11::kLights; ++i) c.lights[i].enabled = a.lights[i].enabled;
    a.depth_test ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
    a.cull_face ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
  }
  if (a.mask & gl11::kTransformBit) {
    c.matrix_mode = a.matrix_mode;
    c.normalize = a.normalize;
  }
}
