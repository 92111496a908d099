// isolation_gl.cpp - the GL tests each start from the state the process began in, with the
// scene graph wired as myinit wires it (it needs no GL context), so that every test walks the
// real graph whether or not an earlier test wired it.
#include "scene/graph.h"
#include "tests/isolation.h"

namespace {
const bool installed = (Isolation::install(myinit), true);
}  // namespace
