#pragma once
// The root's accessor as a test wires it: each piece is whatever the test
// put there, null by default.

#include "tests/support/FakeAccessor.h"

namespace NHdl {
namespace test {

using CFakeAccessor = support::CFakeAccessor;

} // namespace test
} // namespace NHdl
