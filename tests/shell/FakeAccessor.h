#pragma once
// A small IAccessor for back-end tests: it records what reaches the output
// window and the command log, and has no managers and no host project.

#include "host/HdlFile.h"
#include "tests/support/FakeAccessor.h"

#include <string>

namespace NHdl {
namespace test {

using support::CRecordingLog;
using support::CRecordingOutput;
using support::EWrite;
using support::SWrite;

using CFakeAccessor = support::CRecordingAccessor;

class CFakeHdlFile : public IHdlFile {
public:
    explicit CFakeHdlFile(const std::string& path) : path_(path) {}
    kvr::filesystem::path getPath() override { return kvr::filesystem::path(path_); }
    std::string getLibraryName() override { return "work"; }
    std::string getProperty(const std::string&) override { return std::string(); }

private:
    std::string path_;
};

} // namespace test
} // namespace NHdl
