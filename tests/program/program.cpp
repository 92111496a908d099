// program.cpp - the whole program, started once for this executable as main starts it (windows,
// panel, idle handler), before the first test. Every test then starts from the state start-up
// left: the scene globals, the nodes, the panel's rollouts (tests/helpers/isolation.h).
#include "app/startup.h"
#include "tests/helpers/isolation.h"

namespace {

void start_program() {
  static char name[] = "teaparty";
  static char* argv[] = {name, nullptr};
  int argc = 1;
  start_up(&argc, argv);
}

const bool prepared = Isolation::prepare_with(start_program);

}  // namespace
