// gles_isolation.cpp - every test of gl11_tests begins with the state GLES shares with GL 1.1 as
// a new context has it (gles_context.h), whatever the test before it drew with: the layer
// contexts a test makes are fresh, but the depth test, culling or blending that the scenes'
// context or another test switched on would otherwise still be on in the one GLES context.
#include <string>

#include "tests/gl11/gles_context.h"
#include "tests/helpers/isolation.h"

namespace {

class SharedGlesStateAround : public IsolatedPart {
 public:
  SharedGlesStateAround() : IsolatedPart(kGlState) {}

  void take() override {}

  // A test that finds no context reports it itself.
  void begin_test() override {
    std::string ignored;
    if (gles_test::use_context(ignored)) gles_test::SharedGlesState::new_context().write();
  }
};

const bool added = Isolation::add(new SharedGlesStateAround());

}  // namespace
