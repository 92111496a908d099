// scene_test.cpp - the scene as a value: what capture and apply carry (the scene's own globals,
// bit for bit, and nothing the frame derives), where a global's counterpart is, the scene as it
// starts, and a scoped apply that leaves no trace.
#include "scene/scene.h"

#include <gtest/gtest.h>

#include <cmath>

#include "scene/state.h"
#include "tests/helpers/scene_globals.h"

namespace {

// A scene unlike the start in a scalar, an array's element, an int and a signed zero.
Scene changed_scene() {
  Scene s = start_scene();
  s.teapot_x = -2.5f;
  s.view_rotate[6] = 0.25f;
  s.light_position[0] = -4;
  s.wireframe = 1;
  s.perspective_zoom = -0.0f;
  return s;
}

TEST(Scene, StartsAsTheGlobalsAreDefined) {
  // Nothing in this process has written the globals yet (no panel is built here); the tests
  // run inside a scoped apply of the state the process started with.
  EXPECT_EQ(scene_differences(start_scene(), Scene::capture()), "");
  // A few of the start values, as the scene's description gives them.
  EXPECT_EQ(start_scene().sun_time, 6.0f);
  EXPECT_EQ(start_scene().leaves_width, 1.0f);
  EXPECT_EQ(start_scene().moving_sun, 1);
  EXPECT_EQ(start_scene().light_position[0], 1.5f);
  EXPECT_EQ(start_scene().view_rotate[15], 1.0f);
}

TEST(Scene, ApplyThenCaptureGivesTheSameBitsAndLeavesTheDerivedAlone) {
  const SceneGlobals before = SceneGlobals::capture();
  const Scene s = changed_scene();
  s.apply();
  EXPECT_EQ(teapot_x, -2.5f);
  EXPECT_EQ(view_rotate[6], 0.25f);
  EXPECT_TRUE(std::signbit(perspective_zoom)) << "the sign of a zero is kept";
  EXPECT_EQ(scene_differences(s, Scene::capture()), "");
  // Exactly the members changed, and no derived global or handle.
  EXPECT_EQ(changed_globals(before, SceneGlobals::capture()),
            " light_position view_rotate perspective_zoom teapot_x wireframe");
}

TEST(Scene, ScopedApplyPutsBackEveryGlobalTheScopeChanged) {
  const SceneGlobals before = SceneGlobals::capture();
  {
    const ScopedScene applied(changed_scene());
    EXPECT_EQ(scene_differences(changed_scene(), Scene::capture()), "");
    // What a frame would derive meanwhile, and a live change on top of the applied scene.
    sun_position[0] = 9, sky_color[2] = 0, light_on = false, chain_offset = 3;
    sun_time = 20;
  }
  EXPECT_EQ(changed_globals(before, SceneGlobals::capture()), "");
}

TEST(Scene, CounterpartIsTheSameMemberAtTheSameOffset) {
  Scene s = start_scene();
  const struct {
    const void* global;
    const void* member;
  } cases[] = {
      {&teapot_x, &s.teapot_x},
      {&view_rotate[0], &s.view_rotate[0]},
      {&view_rotate[13], &s.view_rotate[13]},
      {&light_position[0], &s.light_position[0]},
      {&light_position[3], &s.light_position[3]},
      {&wireframe, &s.wireframe},
      {&mat_specular[0], &s.mat_specular[0]},
  };
  for (const auto& c : cases) EXPECT_EQ(s.counterpart(c.global), c.member);
  // The derived globals, the value itself and anything else have none.
  for (const void* outside : {static_cast<const void*>(&sun_position[0]), static_cast<const void*>(&light_on),
                              static_cast<const void*>(&chain_offset), static_cast<const void*>(&s.teapot_x),
                              static_cast<const void*>(&s)})
    EXPECT_EQ(s.counterpart(outside), nullptr);
}

}  // namespace
