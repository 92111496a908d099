// handles.cpp - the shell's handles, empty until start-up fills them.
#include "scene/handles.h"

#define TEAPARTY_DEFINE_HANDLE(type, name, bounds, ...) type name bounds = {__VA_ARGS__};
TEAPARTY_SHELL_HANDLES(TEAPARTY_DEFINE_HANDLE)
#undef TEAPARTY_DEFINE_HANDLE
