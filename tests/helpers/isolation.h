// isolation.h - every test of a process starts from the same state, whatever ran before it and
// in whatever order (--gtest_shuffle): each test runs inside a scoped apply of the scene the
// process started with (so the scene globals and what the frame derives are put back when it
// ends), and the shell's handles (the panel pointer among them), the scene graph's nodes and the
// rollouts of the panels that existed at the start are put back before it. A test that leaves a "Rotate" ball spinning fails: panels live as long as the process,
// and the toolkit's idle work in any later test would go on turning the ball's matrix behind
// that test's back (and every pass reads each ball's matrix, so a test gives its balls matrices
// that outlive it: glui_testing::lasting_matrix).
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "glui/glui.h"
#include "glui/glui_testing.h"
#include "scene/handles.h"
#include "scene/scene.h"
#include "tests/helpers/scene_state.h"

class Isolation : public testing::EmptyTestEventListener {
 public:
  // Registers a listener whose start state is taken after prepare() has run (nothing by default;
  // the program's start-up for tests of the whole program).
  static void install(void (*prepare)() = nullptr) {
    testing::UnitTest::GetInstance()->listeners().Append(new Isolation(prepare));
  }

  void OnTestProgramStart(const testing::UnitTest&) override {
    if (prepare_) prepare_();
    start_ = SceneState::capture();
    for (GLUI* g : GLUI_Master.panels())
      for (GLUI_Control* c : g->controls())
        if (c->kind() == GLUI_KIND_ROLLOUT) {
          auto* r = static_cast<GLUI_Rollout*>(c);
          rollouts_.emplace_back(r, r->is_open());
        }
  }

  void OnTestStart(const testing::TestInfo&) override {
    start_.restore_shell();
    applied_.emplace(start_.scene);
    for (auto& [rollout, open] : rollouts_)
      if (rollout->is_open() != open) open ? rollout->open() : rollout->close();
  }

  // Runs before the result is printed, so a failure here counts for the test that just ended.
  // The ball is then stopped, so that the tests after it are not blamed too.
  void OnTestEnd(const testing::TestInfo&) override {
    for (GLUI* g : GLUI_Master.panels()) {
      for (GLUI_Control* c : g->controls())
        if (c->kind() == GLUI_KIND_ROTATION && static_cast<GLUI_Rotation*>(c)->is_spinning())
          ADD_FAILURE() << "the test left \"" << c->get_name() << "\" of panel \"" << g->get_name()
                        << "\" spinning (glui_testing::stop_spinning stops it)";
      glui_testing::stop_spinning(g);
    }
    applied_.reset();
  }

 private:
  explicit Isolation(void (*prepare)()) : prepare_(prepare) {}

  void (*prepare_)();
  SceneState start_{};
  std::optional<ScopedScene> applied_;
  std::vector<std::pair<GLUI_Rollout*, bool>> rollouts_;
};
