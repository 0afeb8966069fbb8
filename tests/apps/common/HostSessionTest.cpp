/*
 * Tests a session that turns a project file on disk into the in-memory host model and writes
 * changes back. The fixture builds a fresh source tree and project file for each test, and the
 * tests load it, edit through the project's stores, save, and read the result with a second
 * session or as plain text. Paths are relative in the file and absolute in the model, so many
 * checks compare the two forms. The later tests cover what must survive trouble: a file edited by
 * someone else, and a project that cannot be loaded.
 */
#include "apps/common/HostSession.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace NHdl {
namespace {

namespace fs = std::filesystem;

// Each test gets its own fixture object and so its own scratch folder. Tests may overwrite the
// project file without affecting one another.
class HostSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(root_ + "/hdl/sub");
        fs::create_directories(root_ + "/project");
        // The set is chosen for lookups: two files named a.vhd make the bare name ambiguous, and
        // loose.vhd exists on disk but is not listed in the project.
        for (const char* f : {"/hdl/a.vhd", "/hdl/sub/a.vhd", "/hdl/b.v", "/hdl/loose.vhd"})
            std::ofstream((root_ + f).c_str()) << "-- source\n";
        // The paths are relative to the project folder, so ../hdl/a.vhd means root_/hdl/a.vhd. The
        // work folder is named here but deliberately not created.
        write(project(),
              "simulator\n{\n    kind 0\n    executable ${TREL_BUILD}/corvanesim\n    workdir work\n}\n"
              "files\n{\n    file ../hdl/a.vhd\n    file ../hdl/sub/a.vhd\n"
              "    file\n    {\n        path ../hdl/b.v\n        library vwork\n        searchpath ../hdl\n    }\n}\n"
              "designs\n{\n    design\n    {\n        name main\n        unit top\n    }\n}\n"
              "breakpoints\n{\n    breakpoint\n    {\n        file ../hdl/a.vhd\n        line 4\n    }\n}\n"
              "watches\n{\n    watch count\n}\n");
    }
    std::string project() const { return root_ + "/project/p.info"; }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next call reads it.
    static void write(const std::string& path, const std::string& text) { std::ofstream(path.c_str()) << text; }
    static std::string read(const std::string& path)
    {
        std::ifstream in(path.c_str());
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    support::CScratchFolder scratch_{"trelhost-session"};
    // Must stay below scratch_: members are initialised in the order of declaration, and this one
    // takes its value from the scratch folder.
    const std::string root_ = scratch_.path();
};

TEST_F(HostSession, MakesTheProjectFileIntoTheHostModel)
{
    // The constructor argument is what ${TREL_BUILD} expands to, so ${TREL_BUILD}/corvanesim
    // becomes /build/corvanesim. No such program has to exist for loading.
    CHostSession session("/build");
    std::string error;
    ASSERT_TRUE(session.load(project(), error)) << error;
    EXPECT_EQ("/build/corvanesim", session.executable());
    EXPECT_EQ(root_ + "/project/work", session.workdir());
    // SetUp made no such folder, so the session has to create it.
    EXPECT_TRUE(fs::is_directory(session.workdir()));
    EXPECT_EQ(root_ + "/project/work/waves.vcd", session.waveformFile());

    CHostProject& p = session.project();
    EXPECT_EQ(0, p.simulatorSettings()->getSimulatorKind());
    EXPECT_EQ("/build/corvanesim", p.projectSettings()->getSimulatorPath());
    EXPECT_EQ(session.workdir(), p.projectSettings()->getWorkingDirectory());
    ASSERT_EQ(1u, p.breakpointStore()->stored().size());
    EXPECT_EQ(root_ + "/hdl/a.vhd", p.breakpointStore()->stored().front().file);
    EXPECT_EQ(std::vector<std::string>{"count"}, p.watchStore()->stored());

    ASSERT_EQ(3u, session.files().size());
    const boost::shared_ptr<CHostFile>& verilog = session.files()[2];
    EXPECT_EQ(root_ + "/hdl/b.v", verilog->getPath().string());
    EXPECT_EQ("vwork", verilog->getLibraryName());
    // The project file states no language for any file; the session fills it in, Verilog for b.v
    // and VHDL for a.vhd.
    EXPECT_EQ("Verilog", verilog->getProperty("HDL File Language"));
    EXPECT_EQ(root_ + "/hdl", verilog->getProperty("HDL Verilog Search Path"));
    EXPECT_EQ("VHDL", session.files()[0]->getProperty("HDL File Language"));

    // An empty name finds the project's one design. A design can also be found by its own name,
    // main, or by its top unit, top.
    ASSERT_TRUE(session.findDesign(""));
    EXPECT_EQ("main", session.findDesign("")->getName());
    EXPECT_EQ(session.findDesign("main"), session.findDesign("top"));
    EXPECT_FALSE(session.findDesign("other"));
}

TEST_F(HostSession, FindsFilesByNumberPathAndName)
{
    CHostSession session("/build");
    std::string error;
    ASSERT_TRUE(session.load(project(), error)) << error;
    struct SFindCase {
        std::string given;
        int index;  // into files(), -1 for none
    };
    // Numbers count from 1, so "3" is index 2, while "0" and "4" fall outside the three files. A
    // bare name must match exactly one file, and a relative path starts at the project folder.
    const SFindCase cases[] = {
        {"1", 0},
        {"3", 2},
        {"4", -1},
        {"0", -1},
        {"b.v", 2},
        {"a.vhd", -1},  // two files of that name
        {root_ + "/hdl/sub/a.vhd", 1},
        {"../hdl/a.vhd", 0},  // from the project folder
        {"loose.vhd", -1},    // on disk, but not in the project
        {"", -1},
    };
    for (const SFindCase& c : cases) {
        const boost::shared_ptr<CHostFile> f = session.findFile(c.given);
        if (c.index < 0)
            EXPECT_FALSE(f) << c.given;
        else
            EXPECT_EQ(session.files()[static_cast<std::size_t>(c.index)], f) << c.given;
    }
    // Looking up a source is wider than findFile: loose.vhd is found because it exists on disk,
    // although the project does not list it. What is found nowhere gives an empty string.
    EXPECT_EQ(root_ + "/hdl/loose.vhd", session.sourcePath("../hdl/loose.vhd"));
    EXPECT_EQ(root_ + "/hdl/b.v", session.sourcePath("b.v"));
    EXPECT_EQ("", session.sourcePath("nowhere.vhd"));
}

TEST_F(HostSession, WritesChangesBackAndReadsThemAgain)
{
    std::string error;
    {
        CHostSession session("/build");
        ASSERT_TRUE(session.load(project(), error)) << error;
        EXPECT_FALSE(session.modified());
        // What the plug-in does when a breakpoint and a watch are added.
        std::list<SFileLine> breakpoints = session.project().breakpointStore()->read();
        SFileLine place;
        place.file = root_ + "/hdl/b.v";
        place.line = 7;
        place.enabled = false;
        breakpoints.push_back(place);
        // A write replaces the whole list, so the new place was appended to what had been read.
        // Writing it alone would lose the breakpoint on a.vhd, and the count of 2 below would
        // fail.
        session.project().breakpointStore()->write(breakpoints);
        session.project().watchStore()->insert(1, "clk");
        ASSERT_TRUE(session.setKind(1, error)) << error;
        EXPECT_TRUE(session.modified());
        ASSERT_TRUE(session.save(error)) << error;
        EXPECT_FALSE(session.modified());
    }
    const std::string text = read(project());
    // The model holds the absolute path and the expanded program name, but the file must get back
    // the relative path and the ${TREL_BUILD} placeholder, or the project could not be moved to
    // another folder or build.
    EXPECT_NE(std::string::npos, text.find("../hdl/b.v")) << text;
    EXPECT_NE(std::string::npos, text.find("${TREL_BUILD}/corvanesim")) << text;

    // A second session knows only what is on disk, so these checks cannot pass on values left in
    // the first one's memory.
    CHostSession again("/build");
    ASSERT_TRUE(again.load(project(), error)) << error;
    EXPECT_EQ(1, again.kind());
    const std::list<SFileLine> stored = again.project().breakpointStore()->stored();
    ASSERT_EQ(2u, stored.size());
    EXPECT_EQ(root_ + "/hdl/b.v", stored.back().file);
    EXPECT_EQ(7, stored.back().line);
    EXPECT_FALSE(stored.back().enabled);
    EXPECT_EQ((std::vector<std::string>{"count", "clk"}), again.project().watchStore()->stored());
}

TEST_F(HostSession, AnOutsideEditIsNeverOverwritten)
{
    std::string error;
    CHostSession session("/build");
    ASSERT_TRUE(session.load(project(), error)) << error;
    session.project().watchStore()->insert(1, "clk");
    // Another program (an editor) changes the file meanwhile.
    const std::string theirs = read(project()) + "; edited elsewhere\n";
    // The edit comes after load and before save, which is the order that makes the session's copy
    // outdated.
    write(project(), theirs);
    EXPECT_FALSE(session.save(error));
    EXPECT_NE(std::string::npos, error.find("changed by another program")) << error;
    EXPECT_NE(std::string::npos, error.find(project() + ".mine")) << error;
    // Both kept: theirs as it is, ours beside it, complete.
    EXPECT_EQ(theirs, read(project()));
    // The side file lies in the same folder as the project, so its relative paths still resolve
    // and it loads as a full project.
    CHostSession mine("/build");
    ASSERT_TRUE(mine.load(project() + ".mine", error)) << error;
    EXPECT_EQ((std::vector<std::string>{"count", "clk"}), mine.project().watchStore()->stored());
    // Nothing new to write: quitting would not try again.
    EXPECT_FALSE(session.modified());
    // A later change goes beside it once more, never over either file.
    session.project().watchStore()->insert(2, "rst");
    // Still refused, as the project file has not gone back to what was loaded. The name .mine is
    // already taken, so this copy becomes .mine.2.
    EXPECT_FALSE(session.save(error));
    EXPECT_NE(std::string::npos, error.find(project() + ".mine.2")) << error;
    EXPECT_EQ(theirs, read(project()));
    EXPECT_TRUE(fs::exists(project() + ".mine"));

    // Without an outside edit a save goes to the file itself, again and again.
    CHostSession plain("/build");
    ASSERT_TRUE(plain.load(project(), error)) << error;
    plain.project().watchStore()->insert(0, "a");
    ASSERT_TRUE(plain.save(error)) << error;
    plain.project().watchStore()->insert(0, "b");
    // The second save succeeds only if the session takes its own first save as the new known
    // state; otherwise it would mistake that for an outside edit.
    ASSERT_TRUE(plain.save(error)) << error;
    EXPECT_NE(std::string::npos, read(project()).find("watch b")) << read(project());
}

TEST_F(HostSession, ABadProjectLeavesTheSessionAsItWas)
{
    CHostSession session("/build");
    std::string error;
    ASSERT_TRUE(session.load(project(), error)) << error;
    const std::string bad = root_ + "/project/bad.info";
    write(bad, "simulator\n{\n    executable ${NO_SUCH_VARIABLE_HERE}/x\n}\n");
    // The unknown variable makes the load fail after a good project was already loaded. Path and
    // files must still be those of the first, so nothing may be replaced until the new file has
    // proved usable.
    EXPECT_FALSE(session.load(bad, error));
    EXPECT_NE(std::string::npos, error.find("NO_SUCH_VARIABLE_HERE")) << error;
    EXPECT_EQ(project(), session.path());
    EXPECT_EQ(3u, session.files().size());
    // A refused kind likewise leaves the old value, 0, in place.
    EXPECT_FALSE(session.setKind(7, error));
    EXPECT_EQ(0, session.kind());
}

} // namespace
} // namespace NHdl
