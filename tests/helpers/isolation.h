// isolation.h - every test of a process starts from the same state, whatever ran before it and
// in whatever order (--gtest_shuffle). The state comes in parts, each in a file of its own that
// an executable compiles in when it links what the part puts back (tests/CMakeLists.txt), so a
// test executable links no library for its isolation that it would not link for its tests:
// - isolation_scene.cpp: each test runs inside a scoped apply of the scene the process started
//   with (the scene globals and what the frame derives are put back when it ends), and the
//   shell's handles (the panel pointer among them) are put back before it (teaparty_scene);
// - isolation_graph.cpp: the scene graph's nodes are put back before it (teaparty_objects);
// - isolation_panels.cpp: the rollouts of the panels that existed at the start are opened or
//   closed as they were, and a test that leaves a "Rotate" ball spinning fails (glui): panels
//   live as long as the process, and the toolkit's idle work in any later test would go on
//   turning the ball's matrix behind that test's back (and every pass reads each ball's matrix,
//   so a test gives its balls matrices that outlive it: glui_testing::lasting_matrix);
// - tests/gl/isolation_offscreen.cpp: the offscreen GL context's state, its matrices and its
//   framebuffer as a new context has them before every test, and a test that leaves a GL error,
//   a stack pushed or the feedback mode on fails (gl_tests alone: the one context all its tests
//   draw in);
// - tests/gl11/gles_isolation.cpp: the state GLES shares with GL 1.1, as a new context has it
//   (gl11_tests).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

// One part of the state, taken once when the tests begin and put back around every test.
class IsolatedPart {
 public:
  // The parts begin each test in this order and end it in the reverse one.
  enum Order { kScene, kGraph, kPanels, kGlState };

  explicit IsolatedPart(Order order) : order_(order) {}
  virtual ~IsolatedPart() = default;
  Order order() const { return order_; }

  virtual void take() = 0;
  virtual void begin_test() = 0;
  // Runs before the result is printed, so a failure here counts for the test that just ended.
  virtual void end_test() {}

 private:
  Order order_;
};

class Isolation : public testing::EmptyTestEventListener {
 public:
  // Adds a part (made once, owned by the listener, which gtest deletes as the process ends);
  // the first one added registers the listener.
  static bool add(IsolatedPart* part) {
    Isolation& isolation = instance();
    isolation.parts_.emplace_back(part);
    std::stable_sort(isolation.parts_.begin(), isolation.parts_.end(),
                     [](const std::unique_ptr<IsolatedPart>& a, const std::unique_ptr<IsolatedPart>& b) {
                       return a->order() < b->order();
                     });
    return true;
  }

  // The parts are taken after prepare() has run (nothing by default; the program's start-up for
  // tests of the whole program).
  static bool prepare_with(void (*prepare)()) {
    instance().prepare_ = prepare;
    return true;
  }

  void OnTestProgramStart(const testing::UnitTest&) override {
    if (prepare_) prepare_();
    for (const auto& part : parts_) part->take();
  }

  void OnTestStart(const testing::TestInfo&) override {
    for (const auto& part : parts_) part->begin_test();
  }

  void OnTestEnd(const testing::TestInfo&) override {
    for (auto it = parts_.rbegin(); it != parts_.rend(); ++it) (*it)->end_test();
  }

 private:
  Isolation() = default;

  // gtest owns the listener once it is appended.
  static Isolation& instance() {
    static Isolation* const isolation = [] {
      auto* made = new Isolation();
      testing::UnitTest::GetInstance()->listeners().Append(made);
      return made;
    }();
    return *isolation;
  }

  void (*prepare_)() = nullptr;
  std::vector<std::unique_ptr<IsolatedPart>> parts_;
};
