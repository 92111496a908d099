// scene_state.h - every scene-state global, shell handle and scene-graph node saved and put back
// as a whole, so that a test starts from the values it expects whatever an earlier test in the
// same process changed. Made from the lists that define them (scene/state.h, scene/handles.h,
// objects/graph.h): a global added to one of those lists is saved and put back with no edit here.
#pragma once

#include <cstring>

#include "objects/graph.h"
#include "scene/handles.h"
#include "scene/state.h"

// A copy of all of them; capture() reads the globals, restore() writes them back.
struct SceneState {
#define TEAPARTY_NODE_MEMBER(name) decltype(::name) name;
#define TEAPARTY_MEMBER(type, name, ...) TEAPARTY_NODE_MEMBER(name)
  TEAPARTY_SCENE_STATE(TEAPARTY_MEMBER)
  TEAPARTY_SHELL_HANDLES(TEAPARTY_MEMBER)
  TEAPARTY_SCENE_NODES(TEAPARTY_NODE_MEMBER)
#undef TEAPARTY_NODE_MEMBER
#undef TEAPARTY_MEMBER

  static SceneState capture() {
    SceneState s;
#define TEAPARTY_SAVE_NODE(name) std::memcpy(&s.name, &::name, sizeof ::name);
#define TEAPARTY_SAVE(type, name, ...) TEAPARTY_SAVE_NODE(name)
    TEAPARTY_SCENE_STATE(TEAPARTY_SAVE)
    TEAPARTY_SHELL_HANDLES(TEAPARTY_SAVE)
    TEAPARTY_SCENE_NODES(TEAPARTY_SAVE_NODE)
#undef TEAPARTY_SAVE_NODE
#undef TEAPARTY_SAVE
    return s;
  }

  void restore() const {
#define TEAPARTY_LOAD_NODE(name) std::memcpy(&::name, &name, sizeof ::name);
#define TEAPARTY_LOAD(type, name, ...) TEAPARTY_LOAD_NODE(name)
    TEAPARTY_SCENE_STATE(TEAPARTY_LOAD)
    TEAPARTY_SHELL_HANDLES(TEAPARTY_LOAD)
    TEAPARTY_SCENE_NODES(TEAPARTY_LOAD_NODE)
#undef TEAPARTY_LOAD_NODE
#undef TEAPARTY_LOAD
  }
};
