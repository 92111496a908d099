// isolation_gl.cpp - the GL tests each start from the state the process began in, with the
// bench's quadric made as main makes it and the scene graph wired as myinit wires it (neither
// needs a GL context), so that every test walks the real graph whether or not an earlier test
// wired it, and the handles put back before each test are the ones made here, once.
#include <GL/glu.h>

#include "objects/graph.h"
#include "scene/handles.h"
#include "tests/helpers/isolation.h"

namespace {
void prepare() {
  quadric = gluNewQuadric();
  myinit();
}
const bool prepared = Isolation::prepare_with(prepare);
}  // namespace
