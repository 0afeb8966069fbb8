#pragma once
// A small IAccessor for back-end tests: it records what reaches the output
// window and the command log, and has no managers and no host project; and
// the kit's host HDL file.

#include "tests/support/FakeHdlFile.h"
#include "tests/support/FakeAccessor.h"

#include <string>

namespace NHdl {
namespace test {

using support::CRecordingLog;
using support::CRecordingOutput;
using support::EWrite;
using support::SWrite;

using CFakeAccessor = support::CRecordingAccessor;

using support::CFakeHdlFile;

} // namespace test
} // namespace NHdl
