// scene_state.h - everything of the scene that a test may change, saved and put back as a whole,
// so that a test starts from the values it expects whatever an earlier test in the same process
// changed: the scene as a value (scene/scene.h) with what the frame derives from it, the shell's
// handles and the scene graph's nodes. Made from the lists that define them (scene/state.h,
// scene/handles.h, objects/graph.h): a global added to one of those lists is saved and put back
// with no edit here.
#pragma once

#include <cstring>
#include <string>

#include "objects/graph.h"
#include "scene/handles.h"
#include "scene/scene.h"

struct SceneState {
  Scene scene;
  DerivedState derived;
#define TEAPARTY_NODE_MEMBER(name) decltype(::name) name;
#define TEAPARTY_HANDLE_MEMBER(type, name, ...) TEAPARTY_NODE_MEMBER(name)
  TEAPARTY_SHELL_HANDLES(TEAPARTY_HANDLE_MEMBER)
  TEAPARTY_SCENE_NODES(TEAPARTY_NODE_MEMBER)
#undef TEAPARTY_NODE_MEMBER
#undef TEAPARTY_HANDLE_MEMBER

  static SceneState capture() {
    SceneState s;
    s.scene = Scene::capture();
    s.derived = DerivedState::capture();
    s.capture_shell();
    return s;
  }

  // The handles and the nodes alone: the scene and what it derives are put back by a
  // ScopedScene.
  void capture_shell() {
#define TEAPARTY_SAVE_NODE(name) std::memcpy(&this->name, &::name, sizeof ::name);
#define TEAPARTY_SAVE_HANDLE(type, name, ...) TEAPARTY_SAVE_NODE(name)
    TEAPARTY_SHELL_HANDLES(TEAPARTY_SAVE_HANDLE)
    TEAPARTY_SCENE_NODES(TEAPARTY_SAVE_NODE)
#undef TEAPARTY_SAVE_NODE
#undef TEAPARTY_SAVE_HANDLE
  }

  void restore_shell() const {
#define TEAPARTY_LOAD_NODE(name) std::memcpy(&::name, &this->name, sizeof ::name);
#define TEAPARTY_LOAD_HANDLE(type, name, ...) TEAPARTY_LOAD_NODE(name)
    TEAPARTY_SHELL_HANDLES(TEAPARTY_LOAD_HANDLE)
    TEAPARTY_SCENE_NODES(TEAPARTY_LOAD_NODE)
#undef TEAPARTY_LOAD_NODE
#undef TEAPARTY_LOAD_HANDLE
  }

  void restore() const {
    scene.apply();
    derived.apply();
    restore_shell();
  }
};

// The names of the globals (the scene's, the derived ones and the handles) in which a and b
// differ, byte for byte, each with a blank before it; "" when they do not.
inline std::string changed_globals(const SceneState& a, const SceneState& b) {
  std::string changed = scene_differences(a.scene, b.scene);
#define TEAPARTY_COMPARE(owner, name) \
  if (std::memcmp(&a.owner name, &b.owner name, sizeof ::name) != 0) changed += " " #name;
#define TEAPARTY_COMPARE_DERIVED(type, name, ...) TEAPARTY_COMPARE(derived., name)
#define TEAPARTY_COMPARE_HANDLE(type, name, ...) TEAPARTY_COMPARE(, name)
  TEAPARTY_DERIVED_STATE(TEAPARTY_COMPARE_DERIVED)
  TEAPARTY_SHELL_HANDLES(TEAPARTY_COMPARE_HANDLE)
#undef TEAPARTY_COMPARE_DERIVED
#undef TEAPARTY_COMPARE_HANDLE
#undef TEAPARTY_COMPARE
  return changed;
}
