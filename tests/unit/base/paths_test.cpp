// paths_test.cpp - the base's path and word-list helpers at their edges: the root, the current
// folder, a slash already there, and a word that only begins another.
#include <gtest/gtest.h>

#include <string>

#include "base/paths.h"
#include "base/text.h"

TEST(BasePaths, JoinAndSplitAtTheirEdges) {
  // path | folder_of | a file beside it
  const struct {
    const char* path;
    const char* folder;
    const char* beside;
  } cases[] = {
      {"front.png", "", "x"},            // no folder: the current one, and no "/" before the name
      {"/front.png", "/", "/x"},         // the root stays the root, not the current folder
      {"out/front.png", "out", "out/x"},
      {"a/b/front.png", "a/b", "a/b/x"},
      {"./front.png", ".", "./x"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(folder_of(c.path), c.folder) << c.path;
    EXPECT_EQ(in_folder(folder_of(c.path), "x"), c.beside) << c.path;
  }
  EXPECT_EQ(in_folder("out/", "front.png"), "out/front.png") << "one slash, not two";
  EXPECT_EQ(in_folder("", "front.png"), "front.png");
}

TEST(BaseText, WordsOfAListAreWholeWords) {
  const char* list = "GL_ARB_framebuffer_object_extra GL_EXT_texture GL_EXT_framebuffer_object";
  EXPECT_TRUE(has_word(list, "GL_EXT_framebuffer_object")) << "the last word";
  EXPECT_TRUE(has_word(list, "GL_EXT_texture"));
  EXPECT_FALSE(has_word(list, "GL_ARB_framebuffer_object")) << "only the start of a longer word";
  EXPECT_FALSE(has_word(list, "texture")) << "only the end of a word";
  EXPECT_FALSE(has_word(nullptr, "GL_EXT_texture")) << "no list at all";
  EXPECT_EQ(trimmed(" \t 0.5 \n"), "0.5");
  EXPECT_EQ(trimmed("   "), "");
}
