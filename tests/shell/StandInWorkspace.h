#pragma once
// A working directory for the stand-in shell with copies of the example
// HDL sources, and the environment that makes back end B find the stand-in.

#include <string>

namespace NHdl {
namespace testing_shell {

class CStandInWorkspace {
public:
    CStandInWorkspace();
    ~CStandInWorkspace();

    CStandInWorkspace(const CStandInWorkspace&) = delete;
    CStandInWorkspace& operator=(const CStandInWorkspace&) = delete;

    const std::string& directory() const { return directory_; }
    // Adds copies of the designs of tests/shell/designs beside the examples.
    void addDesigns() const;
    // The copy of an example source: "counter.vhd" → "<dir>/counter.vhd".
    std::string source(const std::string& name) const;
    // The number of the first line of a source that holds the text; 0 when none does.
    int lineOf(const std::string& name, const std::string& text) const;
    bool exists(const std::string& name) const;
    std::string read(const std::string& name) const;

private:
    std::string directory_;
};

} // namespace testing_shell
} // namespace NHdl
