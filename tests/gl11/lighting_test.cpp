// lighting_test.cpp - the layer's lighting in a real OpenGL ES 3 context against values worked
// out by hand from GL 1.1's lighting equation: a square over the whole viewport, lit the same
// at its four corners, read back at its centre.
//
// Unless a case says otherwise: colour material on, the current colour (0.4, 0.2, 0.1), the
// light model's ambient GL's 0.2, material specular 0.3 with shininess 10, and light 0 with
// ambient 0.1, diffuse 0.5 and specular 1, head on (direction (0, 0, 1)). Head on, with the
// infinite viewer, the half vector is (0, 0, 1) too, so each channel is
//   c (0.2 + 0.1 + 0.5) + 0.3 = 0.62, 0.46, 0.38 -> 158, 117, 97 of 255.
#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "gl11/enums.h"
#include "gl11/gl11.h"
#include "tests/gl11/gles_context.h"

namespace {

constexpr int kSize = 16;

// A fresh layer context, current while it lives.
struct FreshContext {
  Gl11Context* ctx = gl11_create_context();
  FreshContext() { gl11_make_current(ctx); }
  ~FreshContext() { gl11_destroy_context(ctx); }
};

void light_the_usual_way() {
  const float ambient[4] = {0.1f, 0.1f, 0.1f, 1}, diffuse[4] = {0.5f, 0.5f, 0.5f, 1}, white[4] = {1, 1, 1, 1};
  const float specular[4] = {0.3f, 0.3f, 0.3f, 1}, head_on[4] = {0, 0, 1, 0};
  gl11_lightfv(gl11::kLight0, gl11::kAmbient, ambient);
  gl11_lightfv(gl11::kLight0, gl11::kDiffuse, diffuse);
  gl11_lightfv(gl11::kLight0, gl11::kSpecular, white);
  gl11_lightfv(gl11::kLight0, gl11::kPosition, head_on);
  gl11_materialfv(gl11::kFront, gl11::kSpecular, specular);
  gl11_materialf(gl11::kFront, gl11::kShininess, 10);
  gl11_enable(gl11::kLighting);
  gl11_enable(gl11::kLight0);
  gl11_enable(gl11::kColorMaterial);
  gl11_enable(gl11::kNormalize);
  gl11_color3f(0.4f, 0.2f, 0.1f);
}

void position_light(float x, float y, float z, float w) {
  const float p[4] = {x, y, z, w};
  gl11_lightfv(gl11::kLight0, gl11::kPosition, p);
}

void no_specular() {
  const float none[4] = {0, 0, 0, 1};
  gl11_materialfv(gl11::kFront, gl11::kSpecular, none);
}

// The square x, y in -1..1 at z = 0, every normal (0, 0, nz); counter-clockwise (facing the
// viewer) unless turned away, drawn from client arrays.
void draw_square(float nz = 1, bool turned_away = false) {
  const float points[4][3] = {{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, 1, 0}};
  const float away[4][3] = {{1, -1, 0}, {-1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
  const float normals[4][3] = {{0, 0, nz}, {0, 0, nz}, {0, 0, nz}, {0, 0, nz}};
  gl11_enable_client_state(gl11::kVertexArray);
  gl11_enable_client_state(gl11::kNormalArray);
  gl11_vertex_pointer(3, gl11::kFloat, 0, turned_away ? away : points);
  gl11_normal_pointer(gl11::kFloat, 0, normals);
  gl11_draw_arrays(gl11::kTriangleStrip, 0, 4);
  gl11_disable_client_state(gl11::kVertexArray);
  gl11_disable_client_state(gl11::kNormalArray);
}

struct Case {
  const char* name;
  std::function<void()> set;   // after light_the_usual_way
  std::function<void()> draw;  // draw_square() if empty
  int rgb[3];
};

const Case kCases[] = {
    {"head on", [] {}, nullptr, {158, 117, 97}},
    // Light at 60 degrees: N.L = 0.5; H = (0, 0.5, 0.866), N.H^10 = 0.75^5 = 0.2373;
    // c (0.2 + 0.1 + 0.25) + 0.3 * 0.2373.
    {"sixty degrees", [] { position_light(0, 0.8660254f, 0.5f, 0); }, nullptr, {74, 46, 32}},
    // From behind: the ambient terms alone, no specular on the dark side: c (0.2 + 0.1).
    {"from behind", [] { position_light(0, 0, -1, 0); }, nullptr, {31, 15, 8}},
    // A point light at (0, 0, 2): every corner sqrt(6) away, N.L = 2 / sqrt(6); attenuation
    // 1 / (0.5 + 0.2 sqrt(6) + 0.1 * 6) = 0.62897; N.H^10 = 0.61805. The light model's ambient
    // is not attenuated: 0.2 c + 0.62897 (0.1 c + 0.40825 c + 0.3 * 0.61805).
    {"attenuated point light",
     [] {
       position_light(0, 0, 2, 1);
       gl11_lightf(gl11::kLight0, gl11::kConstantAttenuation, 0.5f);
       gl11_lightf(gl11::kLight0, gl11::kLinearAttenuation, 0.2f);
       gl11_lightf(gl11::kLight0, gl11::kQuadraticAttenuation, 0.1f);
     },
     nullptr, {83, 56, 43}},
    // The same light as a spot down -z: the corners lie 35.3 degrees off its axis, outside a
    // 30 degree cone (the light model's ambient alone, 0.2 c), inside a 40 degree one with
    // exponent 2 (the light's terms times cos^2 = 2/3).
    {"outside the spot",
     [] {
       position_light(0, 0, 2, 1);
       const float down[3] = {0, 0, -1};
       gl11_lightfv(gl11::kLight0, gl11::kSpotDirection, down);
       gl11_lightf(gl11::kLight0, gl11::kSpotCutoff, 30);
     },
     nullptr, {20, 10, 5}},
    {"inside the spot",
     [] {
       position_light(0, 0, 2, 1);
       const float down[3] = {0, 0, -1};
       gl11_lightfv(gl11::kLight0, gl11::kSpotDirection, down);
       gl11_lightf(gl11::kLight0, gl11::kSpotCutoff, 40);
       gl11_lightf(gl11::kLight0, gl11::kSpotExponent, 2);
       gl11_lightf(gl11::kLight0, gl11::kConstantAttenuation, 0.5f);
       gl11_lightf(gl11::kLight0, gl11::kLinearAttenuation, 0.2f);
       gl11_lightf(gl11::kLight0, gl11::kQuadraticAttenuation, 0.1f);
     },
     nullptr, {62, 41, 30}},
    // A position given under a model-view turned 90 degrees about y stays where that put it
    // (x went to -z): behind the square once the model-view is reset.
    {"position taken to eye space when set",
     [] {
       gl11_rotatef(90, 0, 1, 0);
       position_light(1, 0, 0, 0);
       gl11_load_identity();
     },
     nullptr, {31, 15, 8}},
    // The back face lit from behind: one-sided, the front's equation with the front normal (dark
    // side); two-sided, the back material with the normal reversed: fully lit, and no specular
    // (the back's specular is GL's default 0): c 0.8.
    {"back face, one-sided", [] { position_light(0, 0, -1, 0); }, [] { draw_square(1, true); }, {31, 15, 8}},
    {"back face, two-sided",
     [] {
       position_light(0, 0, -1, 0);
       gl11_light_modeli(gl11::kLightModelTwoSide, 1);
     },
     [] { draw_square(1, true); }, {82, 41, 20}},
    // A normal of length 2: GL_NORMALIZE makes it unit (c 0.8); without it the diffuse term
    // doubles (c (0.3 + 1.0)). No specular, which would saturate.
    {"long normal normalized", no_specular, [] { draw_square(2); }, {82, 41, 20}},
    {"long normal as given",
     [] {
       no_specular();
       gl11_disable(gl11::kNormalize);
     },
     [] { draw_square(2); }, {133, 66, 33}},
    // Normals go to eye space by the inverse transpose: under a model-view stretching y by 2, the
    // normal (0, 1, 1) becomes (0, 0.5, 1), N.L = 0.894 and N.H^10 = 0.8^5 (the model-view itself
    // would tilt it the other way, to N.L = 0.447): c (0.3 + 0.5 * 0.894) + 0.3 * 0.32768.
    {"normal under a stretch",
     [] { gl11_scalef(1, 2, 1); },
     [] {
       const float points[4][3] = {{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, 1, 0}};
       const float normals[4][3] = {{0, 1, 1}, {0, 1, 1}, {0, 1, 1}, {0, 1, 1}};
       gl11_enable_client_state(gl11::kVertexArray);
       gl11_enable_client_state(gl11::kNormalArray);
       gl11_vertex_pointer(3, gl11::kFloat, 0, points);
       gl11_normal_pointer(gl11::kFloat, 0, normals);
       gl11_draw_arrays(gl11::kTriangleStrip, 0, 4);
     },
     {101, 63, 44}},
    // Without colour material the material's own ambient and diffuse are used, whatever the
    // current colour: 0.2 * 0.2 + 0.2 * 0.1 + 0.6 * 0.5 = 0.36.
    {"colour material off",
     [] {
       no_specular();
       gl11_disable(gl11::kColorMaterial);
       const float ambient[4] = {0.2f, 0.2f, 0.2f, 1}, diffuse[4] = {0.6f, 0.6f, 0.6f, 1};
       gl11_materialfv(gl11::kFront, gl11::kAmbient, ambient);
       gl11_materialfv(gl11::kFront, gl11::kDiffuse, diffuse);
       gl11_color3f(1, 0, 0);
     },
     nullptr, {92, 92, 92}},
    // Switched off, colour material leaves the last colour in the material, as GL does: ambient
    // and diffuse (0.4, 0.2, 0.1) with a new diffuse of 0.6: c (0.2 + 0.1) + 0.3 = 0.42, 0.36, 0.33.
    {"colour material off keeps the last colour as ambient",
     [] {
       no_specular();
       gl11_disable(gl11::kColorMaterial);
       const float diffuse[4] = {0.6f, 0.6f, 0.6f, 1};
       gl11_materialfv(gl11::kFront, gl11::kDiffuse, diffuse);
       gl11_color3f(1, 0, 0);
     },
     nullptr, {107, 92, 84}},
    // Colour material tracks the colour even when it is set before the switch goes on.
    {"colour set before colour material",
     [] {
       gl11_disable(gl11::kColorMaterial);
       gl11_color3f(0.4f, 0.2f, 0.1f);
       gl11_enable(gl11::kColorMaterial);
     },
     nullptr, {158, 117, 97}},
    // Unlit: the current colour as it is.
    {"lighting off",
     [] {
       gl11_disable(gl11::kLighting);
       gl11_color3f(0.25f, 0.5f, 0.75f);
     },
     nullptr, {64, 128, 191}},
    // Light 0 switched off: the light model's ambient alone.
    {"light switched off", [] { gl11_disable(gl11::kLight0); }, nullptr, {20, 10, 5}},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Gl11Lighting : public testing::TestWithParam<Case> {};

TEST_P(Gl11Lighting, SquareCentreHasTheHandValue) {
  const Case& c = GetParam();
  std::string error;
  ASSERT_TRUE(gles_test::use_context(error)) << error;
  FreshContext fresh;
  gles_test::Target target(kSize, kSize);
  ASSERT_TRUE(target.complete());
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  light_the_usual_way();
  c.set();
  if (c.draw)
    c.draw();
  else
    draw_square();
  EXPECT_EQ(gl11_get_error(), 0u);
  const std::vector<unsigned char> p = target.pixel(kSize / 2, kSize / 2);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[k], c.rgb[k], 1) << "channel " << k;
}

INSTANTIATE_TEST_SUITE_P(Cases, Gl11Lighting, testing::ValuesIn(kCases), [](const testing::TestParamInfo<Case>& info) {
  std::string name;
  for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
});

}  // namespace
