// trelhost, with each stand-in simulator, on a project in a folder whose
// path holds a blank, a hyphen, parentheses and a letter outside ASCII
// ("my designs-2 (copy)/übung"), as a user's folders often do: the
// breakpoint is set, listed, stopped at and removed, and every place the
// simulator names comes back as the file the user has.

#include "HostRunner.h"

#include "tests/support/HostileTexts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace NHdl {
namespace {

namespace fs = std::filesystem;
using test::CEnvironment;
using test::SRunResult;
using test::hasLine;
using test::outputOf;
using test::runHost;

std::string project(int kind)
{
    std::string text = "simulator\n{\n    kind " + std::to_string(kind) + "\n"
        "    executable \"${TREL_BUILD}/substitutes/corvane/corvanesim\"\n"
        "    workdir \"sim dir\"\n}\n"
        "environment\n{\n    QTA_HOME \"${TREL_BUILD}/qta\"\n    QTA_PLATFORM linux\n}\n"
        "files\n{\n";
    for (const char* vhdl : {"util_pkg.vhd", "counter.vhd", "top.vhd"})
        text += std::string("    file\n    {\n        path \"hdl (1)/") + vhdl
            + "\"\n        library work\n        language VHDL\n        dialect VHDL93\n    }\n";
    text += "    file\n    {\n        path \"hdl (1)/blink.v\"\n        library work\n        language Verilog\n    }\n";
    text += "    file\n    {\n        path \"hdl (1)/widths_user.v\"\n        library work\n"
            "        language Verilog\n        searchpath \"" + std::string(support::kIncludeFolder) + "\"\n    }\n";
    text += "}\ndesigns\n{\n    design\n    {\n        name top\n        library work\n        unit top\n    }\n}\n"
            "breakpoints\n{\n}\nwatches\n{\n}\nwaveforms\n{\n    file \"wave 1.vcd\"\n}\n";
    return text;
}

class CAwkwardProject {
public:
    explicit CAwkwardProject(int kind) : m_root("trelhostawkward"), folder_(m_root.file(support::kAwkwardFolder))
    {
        const fs::path hdl = fs::path(folder_) / "hdl (1)";
        fs::create_directories(hdl / support::kIncludeFolder);
        fs::create_directories(fs::path(folder_) / support::kIncludeFolder);
        for (const char* name : {"util_pkg.vhd", "counter.vhd", "top.vhd", "blink.v"})
            fs::copy_file(fs::path(TREL_SOURCE_DIR) / "examples/hdl" / name, hdl / name);
        // Back end A finds the header through the search path only; back end
        // B beside the file.
        const fs::path header = (kind == 0 ? fs::path(folder_) : hdl) / support::kIncludeFolder / "widths.vh";
        std::ofstream(header) << support::kWidthsHeader;
        std::ofstream(hdl / "widths_user.v") << (kind == 0 ? support::kWidthsUser : support::kWidthsBeside);
        std::ofstream(fs::path(folder_) / "awkward.info") << project(kind);
    }
    const std::string& folder() const { return folder_; }
    std::string write(const std::string& name, const std::string& text) const
    {
        const std::string path = folder_ + "/" + name;
        std::ofstream(path.c_str()) << text;
        return path;
    }

private:
    support::CScratchFolder m_root;
    std::string folder_;
};

std::string escaped(const std::string& text) { return std::regex_replace(text, std::regex("[.()+*?^$|\\[\\]{}\\\\]"), "\\$&"); }

struct SKindCase {
    int kind;
    const char* countValue;   // /top/count1 at the breakpoint
    const char* frameInside;  // how the simulator names the function's frame
    const char* vcd;          // the file the trace fills, in the working directory
};

TEST(HostAppAwkwardFolder, BreakpointsStopsAndPlacesComeBackAsTheUsersFiles)
{
    const SKindCase cases[] = {
        {0, "0000", "Function increment", "wave 1.vcd"},
        {1, "\"0000\"", "top:u1:p_count:increment", "zebshell.vcd"},
    };
    for (const SKindCase& c : cases) {
        SCOPED_TRACE("simulator kind " + std::to_string(c.kind));
        CAwkwardProject awkward(c.kind);
        const std::string work = awkward.folder() + "/sim dir/work";
        const std::string script = "lib create work\n"
                                   "lib map work \"" + work + "\"\n"
                                   "lib list\n"
                                   "compile\n"
                                   "break counter.vhd:27\n"
                                   "start\n"
                                   "break list\n"
                                   "run\n"
                                   "watch add /top/count1\n"
                                   "watch\n"
                                   "step\n"
                                   "stack\n"
                                   "trace /top/clk /top/count1\n"
                                   "break counter.vhd:27\n"
                                   "break list\n"
                                   "run 100 ns\n"
                                   "time\n"
                                   "finish\n";
        const SRunResult r =
            runHost({"--project", "awkward.info", "--script", awkward.write("session.trel", script)}, "",
                    CEnvironment{{"TREL_BUILD", TREL_BUILD_DIR}, {"NO_COLOR", ""}, {"TRELHOST_HISTORY", "/dev/null"}},
                    awkward.folder());
        const std::string& out = r.output;
        ASSERT_TRUE(r.exited) << out;
        EXPECT_EQ(0, r.exitCode) << out;
        // The mapping comes back with its folder whole.
        EXPECT_TRUE(hasLine(outputOf(out, "lib list"), "^  work +-> " + escaped(work) + "  \\(work\\)$")) << out;
        // Every file compiled, the Verilog one through its include folder.
        EXPECT_TRUE(hasLine(outputOf(out, "compile"), "5 files: 5 ok")) << out;
        // Set by the simulator at the start, listed, and stopped at.
        EXPECT_FALSE(hasLine(outputOf(out, "start"), "not set")) << out;
        EXPECT_TRUE(hasLine(outputOf(out, "break list"), "^  1  hdl \\(1\\)/counter\\.vhd:27$")) << out;
        EXPECT_TRUE(hasLine(outputOf(out, "run"), "» stopped at hdl \\(1\\)/counter\\.vhd:27( in [^,]+)?, time 15 ns")) << out;
        EXPECT_TRUE(hasLine(outputOf(out, "watch"), std::string("^  1  /top/count1 = ") + escaped(c.countValue)))
            << out;
        EXPECT_TRUE(hasLine(outputOf(out, "step"), "» stopped at hdl \\(1\\)/util_pkg\\.vhd:")) << out;
        const std::string stack = outputOf(out, "stack");
        EXPECT_TRUE(hasLine(stack, std::string("^#0 +") + c.frameInside + "  at hdl \\(1\\)/util_pkg\\.vhd:[0-9]+$"))
            << out;
        EXPECT_TRUE(hasLine(stack, "^#1 .*  at hdl \\(1\\)/counter\\.vhd:27$")) << out;
        // Removed: listed no more, and the run goes its whole length.
        const std::size_t secondList = out.find("trel> break list\n", out.find("trel> break list\n") + 1);
        EXPECT_FALSE(hasLine(outputOf(out, "break list", secondList), "counter\\.vhd")) << out;
        EXPECT_TRUE(hasLine(outputOf(out, "time"), "^time 115 ns")) << out;
        const fs::path vcd = fs::path(awkward.folder()) / "sim dir" / c.vcd;
        EXPECT_TRUE(fs::exists(vcd)) << vcd << "\n" << out;
    }
}

} // namespace
} // namespace NHdl
