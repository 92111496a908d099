// png_size_test.cpp - which pictures the PNG encoder is given: every size it can take whatever
// the pixels, none past the point where its int arithmetic (the filtered rows, (3 w + 1) h
// bytes, and its deflate buffer, which can reach 1,610,612,735 bytes and must hold up to 9 bits
// of every filtered byte) would overflow; a refused or broken picture yields no bytes and a
// message that says why, and a picture that is taken decodes to its pixels.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <climits>
#include <string>
#include <vector>

#include "files/png_file.h"

namespace {

TEST(PngSize, PicturesAreTakenUpToTheEncodersLimitAndRefusedPastIt) {
  const struct {
    int width, height;
    bool taken;
    const char* why;
  } cases[] = {
      {1, 1, true, "the smallest"},
      {400, 400, true, "a window of the viewer's own size"},
      {12288, 4116, true, "the snapshot tool's largest tiled picture"},
      {21845, 21845, true, "the largest square"},
      {21846, 21846, false, "one more each way"},
      {21845, 21846, false, "one more row"},
      {21846, 21845, false, "one more column"},
      {32767, 14563, true, "X's widest window, as high as it may be"},
      {32767, 14564, false, "X's widest window, one row more"},
      {1, 357913937, true, "one column, as high as it may be"},
      {1, 357913938, false, "one column, one row more"},
      {477218582, 1, true, "one row, as wide as it may be"},
      {477218583, 1, false, "one row, one column more"},
      {26754, 26754, false, "its rows still fit an int, but not their worst deflate"},
      {26755, 26755, false, "its rows no longer fit an int"},
      {27000, 27000, false, "the window that saved an empty front.png"},
      {INT_MAX, INT_MAX, false, "the largest ints, no overflow in the check"},
      {INT_MAX, 1, false, "the widest int"},
      {0, 10, false, "no columns"},
      {10, 0, false, "no rows"},
      {-5, 10, false, "a negative width"},
      {10, INT_MIN, false, "a negative height"},
  };
  for (const auto& c : cases) {
    const std::string size = std::to_string(c.width) + " x " + std::to_string(c.height);
    SCOPED_TRACE(size + ": " + c.why);
    const std::string refusal = png_size_refusal(c.width, c.height);
    EXPECT_EQ(refusal.empty(), c.taken) << refusal;
    if (c.taken) continue;
    EXPECT_NE(refusal.find(size), std::string::npos) << "the message does not give the size: " << refusal;
    const bool empty = c.width < 1 || c.height < 1;
    EXPECT_NE(refusal.find(empty ? "no pixels" : "too large to encode as PNG (at most about 477 million pixels, "
                                                 "e.g. 21845 x 21845)"),
              std::string::npos)
        << refusal;
  }
}

// A picture the encoder is not given: no bytes, and the message says why. The pixels are never
// read (a 27000 x 27000 picture given only 3 bytes would be read far past them).
TEST(PngSize, RefusedAndBrokenPicturesGiveNoBytes) {
  const struct {
    int width, height;
    size_t bytes;
    const char* message;
  } cases[] = {
      {27000, 27000, 3, "27000 x 27000 pixels is too large to encode as PNG"},
      {21846, 21846, 0, "21846 x 21846 pixels is too large"},
      {0, 4, 0, "a 0 x 4 picture has no pixels"},
      {4, 3, 4 * 3 * 3 - 1, "the pixels do not fill a 4 x 3 picture"},
      {4, 3, 4 * 3 * 4, "the pixels do not fill a 4 x 3 picture"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    std::vector<unsigned char> png = {1, 2, 3};  // left from an earlier picture
    std::string error;
    EXPECT_FALSE(png_bytes(c.width, c.height, std::vector<unsigned char>(c.bytes, 9), png, error));
    EXPECT_TRUE(png.empty()) << png.size() << " bytes given for a picture refused";
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

TEST(PngSize, ATakenPictureDecodesToItsPixels) {
  const int width = 5, height = 3;
  std::vector<unsigned char> rgb;
  for (int i = 0; i < width * height * 3; ++i) rgb.push_back(static_cast<unsigned char>(i * 17));
  std::vector<unsigned char> png;
  std::string error;
  ASSERT_TRUE(png_bytes(width, height, rgb, png, error)) << error;
  EXPECT_TRUE(error.empty()) << error;
  int w = 0, h = 0, channels = 0;
  unsigned char* decoded = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &channels, 3);
  ASSERT_NE(decoded, nullptr) << "the PNG does not decode";
  EXPECT_EQ(w, width);
  EXPECT_EQ(h, height);
  EXPECT_TRUE(std::vector<unsigned char>(decoded, decoded + rgb.size()) == rgb);
  stbi_image_free(decoded);
}

}  // namespace
