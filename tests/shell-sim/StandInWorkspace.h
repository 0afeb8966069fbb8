#pragma once
// A working directory for the stand-in shell with copies of the example
// HDL sources, and the environment that makes back end B find the stand-in
// (put back when the workspace goes).

#include "tests/support/Environment.h"
#include "tests/support/ScratchFolder.h"

#include <string>

namespace NHdl {
namespace test {

class CStandInWorkspace {
public:
    CStandInWorkspace();

    const std::string& directory() const { return m_folder.path(); }
    // Adds copies of the designs of tests/shell-sim/designs beside the examples.
    void addDesigns() const;
    // The copy of an example source: "counter.vhd" → "<dir>/counter.vhd".
    std::string source(const std::string& name) const { return m_folder.file(name); }
    // The number of the first line of a source that holds the text; 0 when none does.
    int lineOf(const std::string& name, const std::string& text) const
    {
        return support::lineOf(source(name), text);
    }
    bool exists(const std::string& name) const { return m_folder.exists(name); }
    std::string read(const std::string& name) const { return m_folder.read(name); }

private:
    support::CScratchFolder m_folder;
    support::CEnvironmentGuard m_environment;
};

} // namespace test
} // namespace NHdl
