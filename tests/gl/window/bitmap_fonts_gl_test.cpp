// bitmap_fonts_gl_test.cpp - the page's bitmap fonts (site/bitmap_fonts.h, made at build time
// from the X11 core fonts) against the desktop's freeglut, in a real GL window: every printable
// ASCII character's advance (glutBitmapWidth), each font's height, the length of the lines the
// "Scene Graph" window lays out, and the pixels each glyph draws: freeglut's glutBitmapCharacter
// and the page's table handed to glBitmap as the page's GLUT hands it, at the same raster
// position, read back and compared pixel for pixel. Five glyphs of 8x13 come from an older
// revision of the font in freeglut (' * B D `); they are listed, and held to differ, so that
// the list stays true. The window writes its numbers in 8x13 (digits, '.', '-' and blanks).
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "site/bitmap_fonts.h"
#include "tests/gl/window/gl_window.h"

namespace {

struct FontCase {
  const char* name;
  void* glut;
  const BitmapFont& ours;
  std::string older;  // glyphs freeglut draws from an older revision of the X font
};

const FontCase kFonts[] = {{"8x13", GLUT_BITMAP_8_BY_13, bitmap_font_8_by_13, "'*BD`"},
                           {"Helvetica 12", GLUT_BITMAP_HELVETICA_12, bitmap_font_helvetica_12, ""}};

constexpr int kBox = 40;  // pixels read round the raster position

// The pixels (as 0 or 1) of a kBox square whose lower left is (4, 4) below and left of the raster
// position, after draw drew there in white on black.
template <typename Draw>
std::vector<int> drawn(Draw draw) {
  glViewport(0, 0, 400, 400);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, 400, 0, 400, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glColor3f(1, 1, 1);
  glRasterPos2i(104, 104);
  draw();
  glFinish();
  std::vector<unsigned char> rgba(kBox * kBox * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(100, 100, kBox, kBox, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  std::vector<int> on(kBox * kBox);
  for (int i = 0; i < kBox * kBox; ++i) on[i] = rgba[i * 4] > 127;
  return on;
}

class BitmapFonts : public testing::TestWithParam<FontCase> {};

TEST_P(BitmapFonts, WidthsAndHeightAreFreeglutsForEveryPrintableCharacter) {
  const FontCase& f = GetParam();
  ensure_gl_window();
  EXPECT_EQ(f.ours.height, glutBitmapHeight(f.glut));
  for (int c = 32; c < 127; ++c)
    EXPECT_EQ(bitmap_width(f.ours, c), glutBitmapWidth(f.glut, c)) << f.name << " '" << static_cast<char>(c) << "'";
  const char* const lines[] = {"The scene graph, in the order the walk draws it (children indented)",
                               "trunk: the trunk, a tapered cylinder", "  1.000  -0.000   0.250 -12.500 ",
                               "two\nlines, the wider second", ""};
  for (const char* line : lines) {
    const auto* text = reinterpret_cast<const unsigned char*>(line);
    EXPECT_EQ(bitmap_length(f.ours, text), glutBitmapLength(f.glut, text)) << f.name << ": \"" << line << "\"";
  }
}

TEST_P(BitmapFonts, GlyphsDrawFreegluts) {
  const FontCase& f = GetParam();
  ensure_gl_window();
  std::string differing;
  for (int c = 32; c < 127; ++c) {
    const std::vector<int> theirs = drawn([&] { glutBitmapCharacter(f.glut, c); });
    const std::vector<int> ours = drawn([&] {
      const unsigned char* glyph = f.ours.characters[c];
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glBitmap(glyph[0], f.ours.height, static_cast<float>(f.ours.xorig), static_cast<float>(f.ours.yorig),
               glyph[0], 0, glyph + 1);
    });
    int lit = 0;
    for (int v : theirs) lit += v;
    if (c != ' ') {
      EXPECT_GT(lit, 0) << f.name << " '" << static_cast<char>(c) << "' drew nothing in freeglut";
    }
    if (theirs != ours) differing += static_cast<char>(c);
  }
  EXPECT_EQ(differing, f.older) << f.name << ": the glyphs that differ from freeglut's";
}

INSTANTIATE_TEST_SUITE_P(Fonts, BitmapFonts, testing::ValuesIn(kFonts),
                         [](const testing::TestParamInfo<FontCase>& info) {
                           return std::string(info.param.name[0] == '8' ? "Fixed8x13" : "Helvetica12");
                         });

}  // namespace
