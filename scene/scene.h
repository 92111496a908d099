// scene.h - the scene as a value: a member for every global of the scene's own list
// (TEAPARTY_SCENE_STATE in scene/state.h), of the same name, type and size. The globals stay
// the live store that the routines and the callbacks read; a Scene is what crosses a boundary
// (a command line, a scene file, a save, an export, a film's frame, a test), so that no caller
// has to call things in a particular order to have the scene it asked for.
// Depends on the scene state alone; it knows nothing of options, files or drawing.
#pragma once

#include <string>

#include "scene/state.h"

struct Scene {
#define TEAPARTY_SCENE_MEMBER(type, name, bounds, ...) type name bounds;
  TEAPARTY_SCENE_STATE(TEAPARTY_SCENE_MEMBER)
#undef TEAPARTY_SCENE_MEMBER

  // The globals as they hold the scene now.
  static Scene capture();
  // Writes every member into its global. What a frame derives is left to the next frame.
  void apply() const;
  // Where this value holds what the scene global at address holds (an element of an array
  // included): the member of the same name, at the same offset; nullptr for an address that is
  // not in the scene's own list.
  const void* counterpart(const void* global) const;
  void* counterpart(const void* global);
};

// The names of the members in which a and b differ, byte for byte, in list order, each with a
// blank before it ("" when none does).
std::string scene_differences(const Scene& a, const Scene& b);

// The scene as the globals hold it when the program is loaded, before anything (the panel's
// start values included) has written them.
const Scene& start_scene();

// What the globals the frame derives hold (TEAPARTY_DERIVED_STATE), for those that must leave
// them as they found them.
struct DerivedState {
#define TEAPARTY_DERIVED_MEMBER(type, name, bounds, ...) type name bounds;
  TEAPARTY_DERIVED_STATE(TEAPARTY_DERIVED_MEMBER)
#undef TEAPARTY_DERIVED_MEMBER

  static DerivedState capture();
  void apply() const;
};

// The scene applied for as long as this lives; then every global of both lists is put back as
// it was before, whatever was drawn or derived meanwhile.
class ScopedScene {
 public:
  explicit ScopedScene(const Scene& scene);
  ~ScopedScene();
  ScopedScene(const ScopedScene&) = delete;
  ScopedScene& operator=(const ScopedScene&) = delete;

 private:
  Scene saved_;
  DerivedState derived_;
};
