// lighting.cpp - switches, shading, the current colour and normal, lights, the light model and
// materials. Positions and spot directions are taken to eye space when they are set, through
// the model-view of that moment, as GL does; colour material copies the current colour into
// the ambient and diffuse of both faces (GL's default GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE).
#include <GLES3/gl3.h>

#include <cmath>

#include "gl11/gl11.h"
#include "gl11/state.h"

namespace {

bool* switch_of(Gl11Context& c, unsigned cap) {
  switch (cap) {
    case gl11::kLighting: return &c.lighting;
    case gl11::kColorMaterial: return &c.color_material;
    case gl11::kNormalize: return &c.normalize;
    case gl11::kAutoNormal: return &c.auto_normal;
    case gl11::kMap2Vertex3: return &c.map2_vertex3;
    default:
      if (cap >= gl11::kLight0 && cap < gl11::kLight0 + gl11::kLights) return &c.lights[cap - gl11::kLight0].enabled;
      return nullptr;
  }
}

void track_color(Gl11Context& c) {
  if (!c.color_material) return;
  c.front.ambient = c.front.diffuse = c.back.ambient = c.back.diffuse = c.color;
}

void set_switch(unsigned cap, bool on) {
  Gl11Context& c = gl11::current();
  if (bool* s = switch_of(c, cap)) {
    *s = on;
    track_color(c);
  } else if (on) {
    glEnable(cap);  // the depth test, face culling and the rest GLES shares
  } else {
    glDisable(cap);
  }
}

gl11::Light* light_of(Gl11Context& c, unsigned light) {
  if (light < gl11::kLight0 || light >= gl11::kLight0 + gl11::kLights) {
    c.fail(gl11::kInvalidEnum);
    return nullptr;
  }
  return &c.lights[light - gl11::kLight0];
}

void copy4(const float* from, gl11::Vec4& to) {
  for (int k = 0; k < 4; ++k) to[k] = from[k];
}

}  // namespace

void gl11_enable(unsigned cap) { set_switch(cap, true); }
void gl11_disable(unsigned cap) { set_switch(cap, false); }

unsigned char gl11_is_enabled(unsigned cap) {
  Gl11Context& c = gl11::current();
  if (bool* s = switch_of(c, cap)) return *s;
  return glIsEnabled(cap);
}

void gl11_shade_model(unsigned mode) {
  Gl11Context& c = gl11::current();
  if (mode != gl11::kFlat && mode != gl11::kSmooth) return c.fail(gl11::kInvalidEnum);
  c.shade_model = mode;
}

void gl11_color4f(float r, float g, float b, float a) {
  Gl11Context& c = gl11::current();
  c.color = {r, g, b, a};
  track_color(c);
}
void gl11_color3f(float r, float g, float b) { gl11_color4f(r, g, b, 1.0f); }
void gl11_color3fv(const float* v) { gl11_color4f(v[0], v[1], v[2], 1.0f); }
void gl11_color4fv(const float* v) { gl11_color4f(v[0], v[1], v[2], v[3]); }

void gl11_normal3f(float x, float y, float z) {
  Gl11Context& c = gl11::current();
  c.normal[0] = x;
  c.normal[1] = y;
  c.normal[2] = z;
}

void gl11_lightfv(unsigned light, unsigned pname, const float* p) {
  Gl11Context& c = gl11::current();
  gl11::Light* l = light_of(c, light);
  if (!l) return;
  switch (pname) {
    case gl11::kAmbient: return copy4(p, l->ambient);
    case gl11::kDiffuse: return copy4(p, l->diffuse);
    case gl11::kSpecular: return copy4(p, l->specular);
    case gl11::kPosition: l->position = gl11::transform(c.modelview.back(), p[0], p[1], p[2], p[3]); return;
    case gl11::kSpotDirection: {
      const gl11::Vec4 d = gl11::transform(c.modelview.back(), p[0], p[1], p[2], 0);
      l->spot_direction = {d[0], d[1], d[2]};
      return;
    }
    default: return gl11_lightf(light, pname, p[0]);
  }
}

void gl11_lightf(unsigned light, unsigned pname, float v) {
  Gl11Context& c = gl11::current();
  gl11::Light* l = light_of(c, light);
  if (!l) return;
  switch (pname) {
    case gl11::kSpotExponent:
      if (v < 0 || v > 128) return c.fail(gl11::kInvalidValue);
      l->spot_exponent = v;
      return;
    case gl11::kSpotCutoff:
      if ((v < 0 || v > 90) && v != 180) return c.fail(gl11::kInvalidValue);
      l->spot_cutoff = v;
      return;
    case gl11::kConstantAttenuation:
    case gl11::kLinearAttenuation:
    case gl11::kQuadraticAttenuation:
      if (v < 0) return c.fail(gl11::kInvalidValue);
      l->attenuation[pname - gl11::kConstantAttenuation] = v;
      return;
    default: return c.fail(gl11::kInvalidEnum);
  }
}

void gl11_light_modelfv(unsigned pname, const float* p) {
  Gl11Context& c = gl11::current();
  if (pname == gl11::kLightModelAmbient) return copy4(p, c.scene_ambient);
  if (pname == gl11::kLightModelTwoSide) {
    c.two_side = p[0] != 0;
  } else if (pname == gl11::kLightModelLocalViewer) {
    c.local_viewer = p[0] != 0;
  } else {
    c.fail(gl11::kInvalidEnum);
  }
}

void gl11_light_modeli(unsigned pname, int param) {
  const float p[4] = {static_cast<float>(param), 0, 0, 0};
  gl11_light_modelfv(pname, p);
}

void gl11_materialfv(unsigned face, unsigned pname, const float* p) {
  Gl11Context& c = gl11::current();
  if (face != gl11::kFront && face != gl11::kBack && face != gl11::kFrontAndBack) return c.fail(gl11::kInvalidEnum);
  for (gl11::Material* m : {&c.front, &c.back}) {
    if ((m == &c.front && face == gl11::kBack) || (m == &c.back && face == gl11::kFront)) continue;
    switch (pname) {
      case gl11::kAmbient: copy4(p, m->ambient); break;
      case gl11::kDiffuse: copy4(p, m->diffuse); break;
      case gl11::kSpecular: copy4(p, m->specular); break;
      case gl11::kEmission: copy4(p, m->emission); break;
      case gl11::kAmbientAndDiffuse:
        copy4(p, m->ambient);
        copy4(p, m->diffuse);
        break;
      case gl11::kShininess:
        if (p[0] < 0 || p[0] > 128) return c.fail(gl11::kInvalidValue);
        m->shininess = p[0];
        break;
      default: return c.fail(gl11::kInvalidEnum);
    }
  }
  // Colour material keeps ambient and diffuse on the current colour.
  track_color(c);
}

void gl11_materialf(unsigned face, unsigned pname, float param) {
  if (pname != gl11::kShininess) return gl11::current().fail(gl11::kInvalidEnum);
  const float p[4] = {param, 0, 0, 0};
  gl11_materialfv(face, pname, p);
}
