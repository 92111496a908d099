// golden_compare.cpp - golden_compare REFERENCE ACTUAL DIFF: compares a screenshot with its
// reference picture under the golden tests' tolerance (compare.h). Exit status 0 when it passes;
// 1 when it does not, with the counts on stderr and the diff picture (differing pixels in red on
// the dimmed reference) written to DIFF; 2 when a picture cannot be read or the sizes differ.
#include <stb_image_write.h>

#include <cstdio>
#include <string>

#include "tests/golden/compare.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: golden_compare REFERENCE ACTUAL DIFF\n");
    return 2;
  }
  golden::Picture want, got;
  for (auto [path, picture] : {std::pair{argv[1], &want}, std::pair{argv[2], &got}})
    if (!golden::read_png(path, *picture)) {
      std::fprintf(stderr, "golden_compare: cannot read '%s'\n", path);
      return 2;
    }
  if (want.width != got.width || want.height != got.height) {
    std::fprintf(stderr, "golden_compare: '%s' is %d x %d, its reference '%s' %d x %d\n", argv[2],
                 got.width, got.height, argv[1], want.width, want.height);
    return 2;
  }
  const golden::Comparison c = golden::compare(want.rgb, got.rgb);
  if (c.passes(want.width, want.height)) return 0;
  std::fprintf(stderr, "%s\n", golden::describe(c, argv[1], want.width, want.height).c_str());
  if (!stbi_write_png(argv[3], want.width, want.height, 3, c.diff.data(), want.width * 3))
    std::fprintf(stderr, "golden_compare: could not write '%s'\n", argv[3]);
  return 1;
}
