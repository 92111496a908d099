// scene.cpp - capture and apply, member by member from the lists in state.h, and the scene as
// it starts, made from the same defaults as the globals.
#include "scene/scene.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// A member set from a value of its own type, element by element for an array (constexpr, so
// that the start scene below is made while compiling).
template <typename T>
constexpr void set_member(T& to, const T& from) {
  to = from;
}
template <typename T, std::size_t N>
constexpr void set_member(T (&to)[N], const T (&from)[N]) {
  for (std::size_t i = 0; i < N; ++i) set_member(to[i], from[i]);
}

// The same list's defaults as the globals are defined with (state.cpp), each written as its
// global's definition writes it (`type name bounds = {...}`: braces around a scalar's default
// inside one initializer of the whole scene were a warning of clang's); none of them is worked
// out from another global, and the value is a constant, complete before any code runs.
constexpr Scene start_values() {
  Scene s{};
#define TEAPARTY_START_VALUE(type, name, bounds, ...) \
  {                                                   \
    const type value bounds = {__VA_ARGS__};          \
    set_member(s.name, value);                        \
  }
  TEAPARTY_SCENE_STATE(TEAPARTY_START_VALUE)
#undef TEAPARTY_START_VALUE
  return s;
}
constexpr Scene kStart = start_values();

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
