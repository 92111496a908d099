// isolation.cpp - the tests of this executable each start from the state the process began in.
#include "tests/helpers/isolation.h"

namespace {
const bool installed = (Isolation::install(), true);
}  // namespace
