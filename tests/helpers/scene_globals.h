// scene_globals.h - the scene's own state that a test may change, saved and put back as a whole:
// the scene as a value (scene/scene.h) with what the frame derives from it, and the shell's
// handles. Made from the lists that define them (scene/state.h, scene/handles.h): a global added
// to one of those lists is saved and put back with no edit here. Needs teaparty_scene alone;
// scene_state.h adds the scene graph's nodes for tests that link objects/.
#pragma once

#include <cstring>
#include <string>

#include "scene/handles.h"
#include "scene/scene.h"

struct SceneGlobals {
  Scene scene;
  DerivedState derived;
#define TEAPARTY_HANDLE_MEMBER(type, name, ...) decltype(::name) name;
  TEAPARTY_SHELL_HANDLES(TEAPARTY_HANDLE_MEMBER)
#undef TEAPARTY_HANDLE_MEMBER

  static SceneGlobals capture() {
    SceneGlobals s;
    s.capture_values();
    return s;
  }

  void capture_values() {
    scene = Scene::capture();
    derived = DerivedState::capture();
    capture_handles();
  }

  // The handles alone: the scene and what it derives are put back by a ScopedScene.
  void capture_handles() {
#define TEAPARTY_SAVE_HANDLE(type, name, ...) std::memcpy(&this->name, &::name, sizeof ::name);
    TEAPARTY_SHELL_HANDLES(TEAPARTY_SAVE_HANDLE)
#undef TEAPARTY_SAVE_HANDLE
  }

  void restore_handles() const {
#define TEAPARTY_LOAD_HANDLE(type, name, ...) std::memcpy(&::name, &this->name, sizeof ::name);
    TEAPARTY_SHELL_HANDLES(TEAPARTY_LOAD_HANDLE)
#undef TEAPARTY_LOAD_HANDLE
  }

  void restore() const {
    scene.apply();
    derived.apply();
    restore_handles();
  }
};

// The names of the globals (the scene's, the derived ones and the handles) in which a and b
// differ, byte for byte, each with a blank before it; "" when they do not.
inline std::string changed_globals(const SceneGlobals& a, const SceneGlobals& b) {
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
