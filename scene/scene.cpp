// scene.cpp - capture and apply, member by member from the lists in state.h, and the scene as
// it starts, made from the same defaults as the globals.
#include "scene/scene.h"

#include <cstdint>
#include <cstring>

namespace {

// The same list's defaults as the globals are defined with (state.cpp); none of them is worked
// out from another global, so this value is complete before any code runs.
#define TEAPARTY_START_VALUE(type, name, bounds, ...) {__VA_ARGS__},
const Scene kStart = {TEAPARTY_SCENE_STATE(TEAPARTY_START_VALUE)};
#undef TEAPARTY_START_VALUE

}  // namespace

// Every member is a global's copy, array or not; memcpy keeps each bit (a -0, a NaN a test put
// there) as it is.
#define TEAPARTY_COPY_INTO(from, to) std::memcpy(&(to), &(from), sizeof(to));

Scene Scene::capture() {
  Scene s;
#define TEAPARTY_CAPTURE(type, name, ...) TEAPARTY_COPY_INTO(::name, s.name)
  TEAPARTY_SCENE_STATE(TEAPARTY_CAPTURE)
  return s;
}

void Scene::apply() const {
#define TEAPARTY_APPLY(type, name, ...) TEAPARTY_COPY_INTO(name, ::name)
  TEAPARTY_SCENE_STATE(TEAPARTY_APPLY)
}

DerivedState DerivedState::capture() {
  DerivedState s;
  TEAPARTY_DERIVED_STATE(TEAPARTY_CAPTURE)
  return s;
}

void DerivedState::apply() const { TEAPARTY_DERIVED_STATE(TEAPARTY_APPLY) }
#undef TEAPARTY_CAPTURE
#undef TEAPARTY_APPLY
#undef TEAPARTY_COPY_INTO

const void* Scene::counterpart(const void* global) const {
  const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(global);
#define TEAPARTY_FIND(type, name, ...)                                                 \
  {                                                                                   \
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(&::name);           \
    if (at >= start && at < start + sizeof ::name)                                    \
      return reinterpret_cast<const unsigned char*>(&name) + (at - start);            \
  }
  TEAPARTY_SCENE_STATE(TEAPARTY_FIND)
#undef TEAPARTY_FIND
  return nullptr;
}

void* Scene::counterpart(const void* global) {
  return const_cast<void*>(static_cast<const Scene*>(this)->counterpart(global));
}

std::string scene_differences(const Scene& a, const Scene& b) {
  std::string names;
#define TEAPARTY_COMPARE(type, name, ...) \
  if (std::memcmp(&a.name, &b.name, sizeof a.name) != 0) names += " " #name;
  TEAPARTY_SCENE_STATE(TEAPARTY_COMPARE)
#undef TEAPARTY_COMPARE
  return names;
}

const Scene& start_scene() { return kStart; }

ScopedScene::ScopedScene(const Scene& scene) : saved_(Scene::capture()), derived_(DerivedState::capture()) {
  scene.apply();
}

ScopedScene::~ScopedScene() {
  saved_.apply();
  derived_.apply();
}
