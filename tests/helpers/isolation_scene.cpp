// isolation_scene.cpp - the scene globals, what the frame derives from them and the shell's
// handles, as the process began, around every test of this executable (isolation.h).
#include <optional>

#include "tests/helpers/isolation.h"
#include "tests/helpers/scene_globals.h"

namespace {

class SceneAround : public IsolatedPart {
 public:
  SceneAround() : IsolatedPart(kScene) {}
  void take() override { start_ = SceneGlobals::capture(); }
  void begin_test() override {
    start_.restore_handles();
    applied_.emplace(start_.scene);
  }
  void end_test() override { applied_.reset(); }

 private:
  SceneGlobals start_{};
  std::optional<ScopedScene> applied_;
};

const bool added = Isolation::add(new SceneAround());

}  // namespace
