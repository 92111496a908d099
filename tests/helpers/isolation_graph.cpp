// isolation_graph.cpp - the scene graph's nodes, as the process began, before every test of this
// executable (isolation.h).
#include "tests/helpers/isolation.h"
#include "tests/helpers/scene_state.h"

namespace {

class GraphAround : public IsolatedPart {
 public:
  GraphAround() : IsolatedPart(kGraph) {}
  void take() override { start_.capture_nodes(); }
  void begin_test() override { start_.restore_nodes(); }

 private:
  GraphNodes start_{};
};

const bool added = Isolation::add(new GraphAround());

}  // namespace
