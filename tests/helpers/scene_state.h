// scene_state.h - everything of the scene that a test may change, saved and put back as a whole,
// so that a test starts from the values it expects whatever an earlier test in the same process
// changed: the scene's values and handles (scene_globals.h) and the scene graph's nodes
// (objects/graph.h's list: a node added there is saved and put back with no edit here).
#pragma once

#include <cstring>

#include "objects/graph.h"
#include "tests/helpers/scene_globals.h"

// The scene graph's nodes, as myinit wired them or a test rewired them.
struct GraphNodes {
#define TEAPARTY_NODE_MEMBER(name) decltype(::name) name;
  TEAPARTY_SCENE_NODES(TEAPARTY_NODE_MEMBER)
#undef TEAPARTY_NODE_MEMBER

  void capture_nodes() {
#define TEAPARTY_SAVE_NODE(name) std::memcpy(&this->name, &::name, sizeof ::name);
    TEAPARTY_SCENE_NODES(TEAPARTY_SAVE_NODE)
#undef TEAPARTY_SAVE_NODE
  }

  void restore_nodes() const {
#define TEAPARTY_LOAD_NODE(name) std::memcpy(&::name, &this->name, sizeof ::name);
    TEAPARTY_SCENE_NODES(TEAPARTY_LOAD_NODE)
#undef TEAPARTY_LOAD_NODE
  }
};

struct SceneState : SceneGlobals, GraphNodes {
  static SceneState capture() {
    SceneState s;
    s.capture_values();
    s.capture_nodes();
    return s;
  }

  void restore() const {
    SceneGlobals::restore();
    restore_nodes();
  }
};
