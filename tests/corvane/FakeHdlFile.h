#pragma once
// The kit's host HDL file, as this folder's tests name it.

#include "tests/support/FakeHdlFile.h"

namespace NHdl {
namespace test {

using support::CFakeHdlFile;

} // namespace test
} // namespace NHdl
