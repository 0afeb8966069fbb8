#pragma once
// An accessor that hands out whatever the test put into it.

#include "tests/support/FakeAccessor.h"

namespace test {

using CFakeAccessor = NHdl::support::CFakeAccessor;

} // namespace test
