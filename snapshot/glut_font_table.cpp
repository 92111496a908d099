// glut_font_table.cpp - writes GLUT's Helvetica 12 out of libglut as a C++ table, when the tool
// is built: teaparty-snapshot then draws GLUT's very letters and links no GLUT (nor the X
// libraries GLUT brings). Run by the build only; prints why and fails when the table does not
// look like freeglut 3's.
// Usage: glut_font_table OUTPUT.cpp
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The layout of freeglut's bitmap font tables (stable across freeglut 3): for each of
// `quantity` characters, a width byte followed by `height` rows of packed bits.
struct GlutBitmapFont {
  const char* name;
  int quantity;
  int height;
  const unsigned char** characters;
  float xorig, yorig;
};

}  // namespace

// The table behind GLUT_BITMAP_HELVETICA_12, exported by libglut under this name.
extern "C" const GlutBitmapFont fgFontHelvetica12;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: glut_font_table OUTPUT.cpp\n");
    return 2;
  }
  const GlutBitmapFont& f = fgFontHelvetica12;
  const bool sound = f.name && std::strstr(f.name, "helvetica") && std::strstr(f.name, "--12-") && f.quantity == 256 &&
                     f.height > 0 && f.height < 64 && f.characters;
  if (!sound) {
    std::fprintf(stderr, "glut_font_table: libglut's Helvetica 12 is not laid out as freeglut 3's\n");
    return 1;
  }
  const std::string partial = std::string(argv[1]) + ".partial";
  FILE* out = std::fopen(partial.c_str(), "w");
  if (!out) {
    std::perror(partial.c_str());
    return 1;
  }
  std::fprintf(out, "// GLUT's Helvetica 12, written out of libglut by snapshot/glut_font_table.cpp.\n"
                    "#include \"snapshot/bitmap_text.h\"\n\nnamespace {\n");
  for (int c = 0; c < f.quantity; ++c) {
    const unsigned char* g = f.characters[c];
    if (!g) continue;
    const int bytes = 1 + f.height * ((g[0] + 7) / 8);
    std::fprintf(out, "const unsigned char c%d[] = {", c);
    for (int i = 0; i < bytes; ++i) std::fprintf(out, "%s%u", i ? ", " : "", g[i]);
    std::fprintf(out, "};\n");
  }
  std::fprintf(out, "const unsigned char* const characters[%d] = {\n", f.quantity);
  for (int c = 0; c < f.quantity; ++c)
    std::fprintf(out, f.characters[c] ? "    c%d,\n" : "    nullptr,  // %d\n", c);
  std::fprintf(out, "};\n\n}  // namespace\n\nconst BitmapFont helvetica12 = {\"%s\", %d, %d, characters, %.9g, %.9g};\n",
               f.name, f.quantity, f.height, f.xorig, f.yorig);
  if (std::fclose(out) != 0 || std::rename(partial.c_str(), argv[1]) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
