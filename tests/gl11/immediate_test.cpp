// immediate_test.cpp - glBegin/glEnd, the raster position and glBitmap through the layer against
// Mesa's own fixed pipeline (a desktop OpenGL context of the same surfaceless EGL): each small
// scene is drawn twice by one function, once through libGL's calls and once through the layer's,
// and the two pictures are held to the bound of the scene pictures (at most 1 pixel in 200 more
// than 13 levels apart in a channel). The scenes are what the "Scene Graph" window draws with
// (filled quads, lines, a line loop on half pixels, text at a raster position) and what GL
// makes of them under transforms, blending, the depth test and a colour changed mid-pair.
// Each comparison prints its figures.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "gl11/gl11.h"
#include "tests/gl11/gles_context.h"
#include "tests/golden/compare.h"

namespace {

constexpr int kSize = 96;
constexpr golden::Tolerance kLayerTolerance{13, 200};

// The calls a scene makes, from one implementation or the other.
struct Calls {
  void (*begin)(GLenum);
  void (*end)();
  void (*vertex2i)(GLint, GLint);
  void (*vertex2f)(GLfloat, GLfloat);
  void (*vertex3f)(GLfloat, GLfloat, GLfloat);
  void (*color4f)(GLfloat, GLfloat, GLfloat, GLfloat);
  void (*raster_pos2i)(GLint, GLint);
  void (*pixel_storei)(GLenum, GLint);
  void (*bitmap)(GLsizei, GLsizei, GLfloat, GLfloat, GLfloat, GLfloat, const GLubyte*);
  void (*matrix_mode)(GLenum);
  void (*load_identity)();
  void (*ortho)(GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble);
  void (*translatef)(GLfloat, GLfloat, GLfloat);
  void (*rotatef)(GLfloat, GLfloat, GLfloat, GLfloat);
  void (*enable)(GLenum);
  void (*disable)(GLenum);
};

const Calls kMesa = {glBegin,    glEnd,         glVertex2i,   glVertex2f,     glVertex3f,   glColor4f,
                     glRasterPos2i, glPixelStorei, glBitmap,   glMatrixMode,   glLoadIdentity, glOrtho,
                     glTranslatef, glRotatef,    glEnable,     glDisable};
const Calls kLayer = {gl11_begin,        gl11_end,          gl11_vertex2i,   gl11_vertex2f,
                      gl11_vertex3f,     gl11_color4f,      gl11_raster_pos2i, gl11_pixel_storei,
                      gl11_bitmap,       gl11_matrix_mode,  gl11_load_identity, gl11_ortho,
                      gl11_translatef,   gl11_rotatef,      gl11_enable,     gl11_disable};

// A glyph-like bitmap 10 pixels wide (two bytes a row), 7 rows, bottom row first: an "A" with a
// bar, a pixel set in the second byte of each row.
const GLubyte kGlyph[] = {0x80, 0x40, 0xC1, 0x80, 0x7F, 0x00, 0x63, 0x00, 0x36, 0x00, 0x1C, 0x00, 0x08, 0x40};
// The same rows padded to four bytes, as GL's default unpack alignment reads them.
const GLubyte kGlyphAligned4[] = {0x80, 0x40, 0, 0, 0xC1, 0x80, 0, 0, 0x7F, 0x00, 0, 0, 0x63, 0x00, 0, 0,
                                  0x36, 0x00, 0, 0, 0x1C, 0x00, 0, 0, 0x08, 0x40, 0, 0};

// A rectangle's corners in GL_QUADS' order, inside a pair the caller opens.
void corners(const Calls& gl, int x, int y, int w, int h) {
  gl.vertex2i(x, y);
  gl.vertex2i(x + w, y);
  gl.vertex2i(x + w, y + h);
  gl.vertex2i(x, y + h);
}

void quad(const Calls& gl, int x, int y, int w, int h) {
  gl.begin(GL_QUADS);
  corners(gl, x, y, w, h);
  gl.end();
}

struct Scene {
  const char* name;
  void (*draw)(const Calls& gl);
};

const Scene kScenes[] = {
    {"quads", [](const Calls& gl) {
       gl.color4f(0.55f, 0.32f, 0.05f, 1);
       quad(gl, 4, 6, 60, 20);
       gl.color4f(0.2f, 0.25f, 0.35f, 1);
       quad(gl, 30, 14, 50, 70);
     }},
    {"quads blended", [](const Calls& gl) {
       gl.color4f(0.9f, 0.1f, 0.1f, 1);
       quad(gl, 10, 10, 60, 60);
       gl.enable(GL_BLEND);
       glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
       gl.color4f(0.1f, 0.4f, 0.9f, 0.5f);
       quad(gl, 30, 30, 60, 60);
       gl.disable(GL_BLEND);
     }},
    {"quads turned", [](const Calls& gl) {
       gl.translatef(48, 48, 0);
       gl.rotatef(30, 0, 0, 1);
       gl.color4f(0.3f, 0.8f, 0.3f, 1);
       quad(gl, -30, -20, 60, 40);
     }},
    {"lines", [](const Calls& gl) {
       gl.color4f(0.45f, 0.45f, 0.5f, 1);
       gl.begin(GL_LINES);
       for (int i = 0; i < 6; ++i) {
         const float x = 6.5f + 14 * i, mid = 10.0f + 12 * i;
         gl.vertex2f(x, 4.0f);
         gl.vertex2f(x, mid);
         gl.vertex2f(x, mid);
         gl.vertex2f(x + 20.0f, mid);
       }
       gl.vertex2f(2, 90);  // a lone vertex: no line
       gl.end();
       gl.begin(GL_LINES);
       gl.vertex2f(3, 3);
       gl.vertex2f(90, 70);
       gl.end();
     }},
    {"line loop", [](const Calls& gl) {
       gl.color4f(1.0f, 0.75f, 0.3f, 1);
       gl.begin(GL_LINE_LOOP);
       gl.vertex2f(8.5f, 10.5f);
       gl.vertex2f(80.5f, 10.5f);
       gl.vertex2f(80.5f, 40.5f);
       gl.vertex2f(8.5f, 40.5f);
       gl.end();
       gl.begin(GL_LINE_STRIP);
       gl.vertex2f(10, 60);
       gl.vertex2f(40, 88);
       gl.vertex2f(70, 55);
       gl.end();
     }},
    {"colour changed between primitives", [](const Calls& gl) {
       gl.begin(GL_TRIANGLES);
       gl.color4f(1, 0, 0, 1);
       gl.vertex2i(5, 5);
       gl.vertex2i(45, 5);
       gl.vertex2i(5, 45);
       gl.color4f(0, 0, 1, 1);
       gl.vertex2i(50, 50);
       gl.vertex2i(90, 50);
       gl.vertex2i(50, 90);
       gl.end();
       gl.begin(GL_QUADS);  // one colour a quad
       gl.color4f(0, 1, 0, 1);
       corners(gl, 50, 5, 40, 35);
       gl.color4f(1, 1, 0, 1);
       corners(gl, 5, 50, 35, 40);
       gl.end();
     }},
    {"text at a raster position", [](const Calls& gl) {
       gl.color4f(0.95f, 0.95f, 0.95f, 1);
       gl.pixel_storei(GL_UNPACK_ALIGNMENT, 1);
       gl.raster_pos2i(10, 24);
       for (int i = 0; i < 6; ++i) gl.bitmap(10, 7, 0, 2, 11, 0, kGlyph);  // each advancing the next
       gl.color4f(1.0f, 0.85f, 0.4f, 1);  // the raster colour is the one current at glRasterPos
       gl.raster_pos2i(20, 60);
       gl.color4f(0, 0, 1, 1);
       gl.bitmap(10, 7, 3, 0, 12, 2, kGlyph);
       gl.bitmap(10, 7, 3, 0, 0, 0, kGlyph);
       gl.pixel_storei(GL_UNPACK_ALIGNMENT, 4);
       gl.raster_pos2i(50, 80);
       gl.bitmap(10, 7, 0, 0, 0, 0, kGlyphAligned4);
       gl.raster_pos2i(200, 40);  // outside the view: nothing drawn, not even from its advance
       gl.bitmap(10, 7, 0, 0, -150, 0, kGlyph);
       gl.pixel_storei(GL_UNPACK_ALIGNMENT, 1);
     }},
    {"text under the depth test", [](const Calls& gl) {
       gl.enable(GL_DEPTH_TEST);
       gl.color4f(0.2f, 0.6f, 0.2f, 1);
       gl.begin(GL_QUADS);  // in front of the text's depth over its left half
       gl.vertex3f(0, 0, 0.5f);
       gl.vertex3f(40, 0, 0.5f);
       gl.vertex3f(40, 96, 0.5f);
       gl.vertex3f(0, 96, 0.5f);
       gl.end();
       gl.color4f(1, 1, 1, 1);
       gl.pixel_storei(GL_UNPACK_ALIGNMENT, 1);
       gl.raster_pos2i(20, 50);
       for (int i = 0; i < 5; ++i) gl.bitmap(10, 7, 0, 0, 11, 0, kGlyph);
       gl.disable(GL_DEPTH_TEST);
     }},
};

// The scene drawn by gl into a fresh framebuffer of the context current, as the "Scene Graph"
// window sets its frame up: pixels from the top left, no lighting.
std::vector<unsigned char> picture(const Calls& gl, const Scene& scene) {
  gles_test::Target target(kSize, kSize);
  EXPECT_TRUE(target.complete());
  glClearColor(0.1f, 0.1f, 0.12f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  gl.matrix_mode(GL_PROJECTION);
  gl.load_identity();
  gl.ortho(0, kSize, kSize, 0, -1, 1);
  gl.matrix_mode(GL_MODELVIEW);
  gl.load_identity();
  scene.draw(gl);
  return target.rgb();
}

class ImmediateScene : public testing::TestWithParam<Scene> {};

TEST_P(ImmediateScene, MatchesMesasFixedPipeline) {
  const Scene& scene = GetParam();
  std::string error;
  ASSERT_TRUE(gles_test::use_mesa_context(error)) << error;
  const std::vector<unsigned char> want = picture(kMesa, scene);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  ASSERT_TRUE(gles_test::use_context(error)) << error;
  Gl11Context* ctx = gl11_create_context();
  gl11_make_current(ctx);
  const std::vector<unsigned char> got = picture(kLayer, scene);
  EXPECT_EQ(gl11_get_error(), 0u);
  gl11_destroy_context(ctx);

  int drawn = 0;  // pixels not the clear colour: a scene that draws nothing proves nothing
  for (size_t i = 0; i < want.size(); i += 3) drawn += want[i] != 26 || want[i + 1] != 26 || want[i + 2] != 31;
  EXPECT_GT(drawn, 40) << "Mesa drew almost nothing of " << scene.name;
  const golden::Comparison c = golden::compare(want, got, kLayerTolerance);
  std::printf("gl11 immediate: %-34s %4d of %d pixels beyond %d levels, largest difference %d (%d drawn)\n",
              scene.name, c.differing, kSize * kSize, kLayerTolerance.channel, c.largest, drawn);
  EXPECT_TRUE(c.passes(kSize, kSize)) << golden::describe(c, std::string("Mesa's ") + scene.name, kSize, kSize);
}

INSTANTIATE_TEST_SUITE_P(Scenes, ImmediateScene, testing::ValuesIn(kScenes),
                         [](const testing::TestParamInfo<Scene>& info) {
                           std::string name;
                           for (const char* c = info.param.name; *c; ++c) name += *c == ' ' ? '_' : *c;
                           return name;
                         });

// What GL refuses in immediate mode, and what it leaves.
TEST(Gl11Immediate, RefusalsAndTheCurrentColourAfterwards) {
  std::string error;
  ASSERT_TRUE(gles_test::use_context(error)) << error;
  Gl11Context* ctx = gl11_create_context();
  gl11_make_current(ctx);
  gles_test::Target target(8, 8);  // the pair below draws, and GLES refuses a draw with no framebuffer
  gl11_end();
  EXPECT_EQ(gl11_get_error(), static_cast<unsigned>(GL_INVALID_OPERATION)) << "glEnd without glBegin";
  gl11_begin(GL_POLYGON + 1);
  EXPECT_EQ(gl11_get_error(), static_cast<unsigned>(GL_INVALID_ENUM)) << "no such mode";
  gl11_begin(GL_LINES);
  gl11_begin(GL_LINES);
  EXPECT_EQ(gl11_get_error(), static_cast<unsigned>(GL_INVALID_OPERATION)) << "glBegin inside glBegin";
  gl11_color4f(0, 1, 0, 1);
  gl11_vertex2f(0, 0);
  gl11_color4f(0, 0, 1, 1);
  gl11_vertex2f(1, 1);
  gl11_end();
  float colour[4];
  gl11_get_floatv(GL_CURRENT_COLOR, colour);
  EXPECT_EQ(colour[2], 1.0f) << "glEnd changed the current colour";
  EXPECT_EQ(colour[1], 0.0f);
  gl11_pixel_storei(GL_UNPACK_ALIGNMENT, 3);
  EXPECT_EQ(gl11_get_error(), static_cast<unsigned>(GL_INVALID_VALUE));
  gl11_bitmap(-1, 2, 0, 0, 0, 0, kGlyph);
  EXPECT_EQ(gl11_get_error(), static_cast<unsigned>(GL_INVALID_VALUE));
  EXPECT_EQ(gl11_get_error(), 0u);
  gl11_destroy_context(ctx);
}

}  // namespace
