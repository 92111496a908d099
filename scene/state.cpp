// state.cpp - the scene-state globals with their defaults, each defined once, from the lists in
// state.h. The derived list is defined after the scene's own within this one translation unit,
// so the two offsets (chain_offset, post_offset) are initialised after the defaults they are
// derived from.
#include "scene/state.h"

#define TEAPARTY_DEFINE_STATE(type, name, bounds, ...) type name bounds = {__VA_ARGS__};
TEAPARTY_SCENE_STATE(TEAPARTY_DEFINE_STATE)
TEAPARTY_DERIVED_STATE(TEAPARTY_DEFINE_STATE)
#undef TEAPARTY_DEFINE_STATE
