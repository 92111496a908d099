// state.cpp - the scene-state globals with their defaults, each defined once, from the list in
// state.h. Defined in the list's order within this one translation unit, so the two derived
// globals (chain_offset, post_offset) are initialised after the defaults they are derived from.
#include "scene/state.h"

#include <cstdint>

#define TEAPARTY_DEFINE_STATE(type, name, bounds, ...) type name bounds = {__VA_ARGS__};
TEAPARTY_SCENE_STATE(TEAPARTY_DEFINE_STATE)

namespace {
// The same list once more, never written: the defaults as the globals hold them at load, for
// readers that want them whatever the globals hold now. The derived two are derived from these.
namespace defaults {
#define TEAPARTY_DEFINE_DEFAULT(type, name, bounds, ...) const TEAPARTY_DEFINE_STATE(type, name, bounds, __VA_ARGS__)
TEAPARTY_SCENE_STATE(TEAPARTY_DEFINE_DEFAULT)
#undef TEAPARTY_DEFINE_DEFAULT
}  // namespace defaults
}  // namespace

#undef TEAPARTY_DEFINE_STATE

const void* scene_default_of(const void* address) {
  const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(address);
#define TEAPARTY_FIND_DEFAULT(type, name, bounds, ...)                                 \
  {                                                                                   \
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(&name);             \
    if (at >= start && at < start + sizeof name)                                      \
      return reinterpret_cast<const unsigned char*>(&defaults::name) + (at - start);  \
  }
  TEAPARTY_SCENE_STATE(TEAPARTY_FIND_DEFAULT)
#undef TEAPARTY_FIND_DEFAULT
  return nullptr;
}
