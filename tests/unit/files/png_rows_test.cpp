// png_rows_test.cpp - GL's pixel rows (bottom to top, RGB or RGBA) as a picture's (top to
// bottom, RGB): the rows turned, alpha dropped, nothing shifted within a row.
#include <gtest/gtest.h>

#include <vector>

#include "files/png_file.h"

TEST(PngRows, BottomUpRowsOfThreeAndFourChannelsComeOutTopDownRgb) {
  // Two pixels a row, three rows; pixel (x, y from the bottom) holds 10 * y + x in red.
  const int width = 2, height = 3;
  for (int channels : {3, 4}) {
    std::vector<unsigned char> gl;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        for (int k = 0; k < channels; ++k)
          gl.push_back(static_cast<unsigned char>(k == 3 ? 255 : 10 * y + x + 100 * k));
    std::vector<unsigned char> rgb(99, 7);  // a larger leftover from an earlier picture
    rgb_top_down(gl.data(), width, height, channels, rgb);
    ASSERT_EQ(rgb.size(), static_cast<size_t>(width * height * 3)) << channels << " channels";
    for (int row = 0; row < height; ++row)
      for (int x = 0; x < width; ++x)
        for (int k = 0; k < 3; ++k)
          EXPECT_EQ(rgb[(row * width + x) * 3 + k], 10 * (height - 1 - row) + x + 100 * k)
              << channels << " channels, row " << row << " from the top, pixel " << x << ", channel " << k;
  }
}
