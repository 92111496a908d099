// isolation_panels.cpp - the rollouts of the panels that existed when the tests began, opened or
// closed as they were, before every test of this executable; no "Rotate" ball left spinning
// after one (isolation.h).
#include <utility>
#include <vector>

#include "glui/glui.h"
#include "glui/glui_testing.h"
#include "tests/helpers/isolation.h"

namespace {

class PanelsAround : public IsolatedPart {
 public:
  PanelsAround() : IsolatedPart(kPanels) {}

  void take() override {
    for (GLUI* g : GLUI_Master.panels())
      for (GLUI_Control* c : g->controls())
        if (c->kind() == GLUI_KIND_ROLLOUT) {
          auto* r = static_cast<GLUI_Rollout*>(c);
          rollouts_.emplace_back(r, r->is_open());
        }
  }

  void begin_test() override {
    for (auto& [rollout, open] : rollouts_)
      if (rollout->is_open() != open) open ? rollout->open() : rollout->close();
  }

  // The ball is then stopped, so that the tests after it are not blamed too.
  void end_test() override {
    for (GLUI* g : GLUI_Master.panels()) {
      for (GLUI_Control* c : g->controls())
        if (c->kind() == GLUI_KIND_ROTATION && static_cast<GLUI_Rotation*>(c)->is_spinning())
          ADD_FAILURE() << "the test left \"" << c->get_name() << "\" of panel \"" << g->get_name()
                        << "\" spinning (glui_testing::stop_spinning stops it)";
      glui_testing::stop_spinning(g);
    }
  }

 private:
  std::vector<std::pair<GLUI_Rollout*, bool>> rollouts_;
};

const bool added = Isolation::add(new PanelsAround());

}  // namespace
