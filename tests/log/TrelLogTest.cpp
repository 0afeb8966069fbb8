// CTrelLog with a stand-in back end (only its working directory matters)
// and a stand-in project (only its settings text matters).

#include "host/HdlProject.h"
#include "host/TrelUtils.h"
#include "output/TrelLog.h"
#include "records/IAccessor.h"
#include "process/ISimulatorProcess.h"
#include "tests/support/FakeAccessor.h"
#include "tests/support/FakeSimulatorProcess.h"
#include "tests/support/ScratchFolder.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

using NHdl::CTrelLog;

namespace {

// Only getWorkingDirectory is asked for; everything else answers "nothing".
class CDirectoryProcess : public NHdl::support::CFakeSimulatorProcess {
public:
    std::string directory;

    bool setWorkingDirectory(const std::string& d) override
    {
        directory = d;
        return true;
    }
    // Returns the current value at each call, so a test can change `directory` between two calls
    // of reopen and the log meets the new one.
    std::string getWorkingDirectory() override { return directory; }
};

class CSettings : public NHdl::IHdlSimulatorSettings {
public:
    std::string text;
    int getSimulatorKind() override { return 0; }
    std::string getSettingsText() override { return text; }
};

// Only the simulator settings are asked for.
class CProject : public NHdl::IHdlProject {
public:
    // Kept under its concrete type so that a test can set `text`; the assignment in
    // getSimulatorSettings converts it to the interface and shares ownership.
    boost::shared_ptr<CSettings> settings = boost::make_shared<CSettings>();
    void getSimulatorSettings(boost::shared_ptr<NHdl::IHdlSimulatorSettings>& out) override { out = settings; }
    // The reset empties whatever pointer the caller passed in, so the caller gets null and not an
    // old value.
    void getBreakpointStore(boost::shared_ptr<NHdl::IHdlBreakpointStore>& out) override { out.reset(); }
    void getWatchStore(boost::shared_ptr<NHdl::IHdlNameStore>& out) override { out.reset(); }
    void getWaveformStore(boost::shared_ptr<NHdl::IHdlNameStore>& out) override { out.reset(); }
    void getProjectSettings(boost::shared_ptr<NHdl::IHdlProjectSettings>& out) override { out.reset(); }
    void getBreakOperationRegistry(boost::shared_ptr<NHdl::IHdlBreakOperationRegistry>& out) override { out.reset(); }
    bool isOutputEnabled() override { return true; }
};

using CAccessor = NHdl::support::CFakeAccessor;

using NHdl::support::readFile;

class TrelLogTest : public ::testing::Test {
protected:
    TrelLogTest()
    {
        // The working directory does not exist yet: reopen makes it.
        process.directory = scratch.file("work dir");
        // The leading space is part of the text: the first line of a log is "#" followed by this
        // string, which gives "# kind=0 path=/opt/sim".
        project.settings->text = " kind=0 path=/opt/sim";
        // The accessor is given plain addresses of fixture members. Tests set either one to null
        // to play a missing back end or project.
        accessor.process = &process;
        accessor.project = &project;
    }
    std::string logFolder() const { return process.directory + "/log"; }

    // The names in the log folder, sorted.
    std::vector<std::string> logFiles() const
    {
        std::vector<std::string> names;
        // A folder that does not exist yields an empty list, just as an empty folder does, so
        // tests can call this before any log has been opened.
        if (DIR* dir = ::opendir(logFolder().c_str())) {
            while (struct dirent* entry = ::readdir(dir)) {
                std::string name = entry->d_name;
                if (name != "." && name != "..")
                    names.push_back(name);
            }
            ::closedir(dir);
        }
        // readdir promises no order; sorting makes files[0] and files.back() predictable.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Declared first, so it is built before the constructor body asks it for a path and is
    // destroyed after the other members.
    NHdl::support::CScratchFolder scratch{"trel-log"};
    CDirectoryProcess process;
    CProject project;
    CAccessor accessor;
};

TEST_F(TrelLogTest, TranscriptHoldsSettingsCommandsAndMarkedReplies)
{
    CTrelLog log(&accessor);
    // The file name carries the second in which it was opened. Reading the clock on both sides of
    // reopen allows for a tick: with 100 before and 101 after, either number is accepted.
    const std::time_t before = std::time(nullptr);
    log.reopen();
    const std::time_t after = std::time(nullptr);
    const std::vector<std::string> files = logFiles();
    ASSERT_EQ(1u, files.size());
    bool named = false;
    for (std::time_t t = before; t <= after; ++t)
        named = named || files[0] == "ZebShellCommands" + std::to_string(static_cast<long long>(t)) + ".log";
    EXPECT_TRUE(named) << files[0];

    const std::string path = logFolder() + "/" + files[0];
    EXPECT_EQ("# kind=0 path=/opt/sim\n", readFile(path)); // flushed at once

    log.logCommand("run -all");
    // Commands go in verbatim and without a mark, even when they contain "#".
    log.logCommand(" # not a reply");
    // Four lines come out of this reply. The first already starts with "#" and stays as it is,
    // "run -all" gains "# ", the empty line becomes "# ", and the unfinished "> " still counts as
    // a line and becomes "# > ".
    log.logReply("# Stopped at top.vhd line 3\r\nrun -all\n\n> ");
    log.logCommand("echo $Now $delta");
    EXPECT_EQ("# kind=0 path=/opt/sim\n"
              "run -all\n"
              " # not a reply\n"
              "# Stopped at top.vhd line 3\n"
              "# run -all\n"
              "# \n"
              "# > \n"
              "echo $Now $delta\n",
              readFile(path));
}

// The reply's lines are those the host's splitOutputLines gives, whatever
// ends them, and each is marked once.
TEST_F(TrelLogTest, ReplyLinesAreCutAsTheHostCutsThem)
{
    // Every third line, from i = 0 on, is already marked and ends in LF; the others are unmarked
    // and end in CRLF. Each adds 17 characters, so the loop appends 340,000 in all.
    std::string large = "pwd\r\n# /work/sim\r\n";
    for (int i = 0; i < 20000; ++i)
        large += i % 3 ? "0123456789abcde\r\n" : "# 0123456789abcd\n";
    // The string with a NUL is given its length, 12, because building it from the literal alone
    // would stop after "nul" and lose the rest.
    const std::string replies[] = {
        "",
        "\r\n",
        "one",
        "# one\r\ntwo\rthree\nfour\r\n\r\n\n\rfive",
        "\r\r\n\n#\r\n# \r\n##\n",
        std::string("nul\0byte\r\n> ", 12),
        large + "> ",
    };
    for (const std::string& reply : replies) {
        // Names the failing reply with control characters escaped, cut to 60 characters so that
        // the large one does not flood the message.
        SCOPED_TRACE(::testing::PrintToString(reply.substr(0, 60)));
        CTrelLog log(&accessor);
        log.reopen();
        const std::vector<std::string> files = logFiles();
        ASSERT_FALSE(files.empty());
        const std::string path = logFolder() + "/" + files.back();
        // Taken before the reply is logged, so the comparison does not depend on the settings
        // line.
        const std::string head = readFile(path);
        log.logReply(reply);
        std::string expected = head;
        // The empty test must come first, as an empty line has no mark to look at. "one" becomes
        // "# one", while "##" stays unchanged.
        for (const std::string& line : NHdl::splitOutputLines(reply))
            expected += (line.empty() || line[0] != '#' ? "# " : "") + line + "\n";
        EXPECT_EQ(expected, readFile(path));
        std::error_code removed;
        // Each round starts without a log folder, so files.back() is the file that this round's
        // reopen made.
        std::filesystem::remove_all(logFolder(), removed);
        ASSERT_FALSE(removed) << removed.message();
    }
}

TEST_F(TrelLogTest, NothingIsWrittenWhileClosed)
{
    CTrelLog log(&accessor);
    // Constructing the log opens nothing; until reopen is called, both calls must leave no file
    // behind.
    log.logCommand("before");
    log.logReply("reply before");
    EXPECT_TRUE(logFiles().empty());

    struct Case {
        const char* name;
        bool withProcess;
        std::string directory;
    } cases[] = {
        {"no back end", false, scratch.file("work dir")},
        {"empty working directory", true, ""},
    };
    for (const Case& c : cases) {
        accessor.process = c.withProcess ? &process : nullptr;
        process.directory = c.directory;
        log.reopen();
        log.logCommand("lost");
        log.logReply("lost too");
        // logFolder() is built from this directory, so it is put back before looking; with the
        // empty one the check would search "/log" instead.
        process.directory = scratch.file("work dir");
        EXPECT_TRUE(logFiles().empty()) << c.name;
    }
}

TEST_F(TrelLogTest, ReopenClosesTheOldFileAndNeverOverwritesIt)
{
    CTrelLog log(&accessor);
    log.reopen();
    log.logCommand("first");
    log.reopen(); // the same second, as a rule
    log.logCommand("second");
    log.reopen();
    log.logCommand("third");

    std::vector<std::string> contents;
    for (const std::string& name : logFiles())
        contents.push_back(readFile(logFolder() + "/" + name));
    // Compares contents whatever names the files received. The expected list is already in sorted
    // order: first, second, third.
    std::sort(contents.begin(), contents.end());
    const std::string head = "# kind=0 path=/opt/sim\n";
    const std::vector<std::string> expected = {head + "first\n", head + "second\n", head + "third\n"};
    EXPECT_EQ(expected, contents);
}

TEST_F(TrelLogTest, TakenNamesGetANumber)
{
    // Names of this second and the next are already there: the log takes
    // the first free numbered name and leaves the others alone.
    ASSERT_EQ(0, ::system(("mkdir -p '" + logFolder() + "'").c_str()));
    const std::time_t now = std::time(nullptr);
    std::vector<std::string> taken;
    // Two seconds are covered so that a clock tick before reopen still meets taken names.
    for (std::time_t t = now; t <= now + 1; ++t) {
        const std::string stem = "ZebShellCommands" + std::to_string(static_cast<long long>(t));
        for (const std::string& name : {stem + ".log", stem + "_2.log"}) {
            std::ofstream(logFolder() + "/" + name) << "keep\n";
            taken.push_back(name);
        }
    }
    CTrelLog log(&accessor);
    log.reopen();
    log.logCommand("new");
    for (const std::string& name : taken)
        EXPECT_EQ("keep\n", readFile(logFolder() + "/" + name)) << name;
    const std::vector<std::string> files = logFiles();
    // Two names for each of two seconds make four, plus the one the log creates.
    ASSERT_EQ(5u, files.size());
    std::string created;
    for (const std::string& name : files) {
        if (std::find(taken.begin(), taken.end(), name) == taken.end())
            created = name;
    }
    // With the plain name and "_2" taken, numbering goes on to "_3". If no new file was found,
    // `created` is empty and this check fails too.
    EXPECT_NE(std::string::npos, created.find("_3.log")) << created;
    EXPECT_EQ("# kind=0 path=/opt/sim\nnew\n", readFile(logFolder() + "/" + created));
}

TEST_F(TrelLogTest, MissingProjectGivesABareFirstLine)
{
    // Without a project there is no settings text to append, so only the "#" remains.
    accessor.project = nullptr;
    CTrelLog log(&accessor);
    log.reopen();
    const std::vector<std::string> files = logFiles();
    ASSERT_EQ(1u, files.size());
    EXPECT_EQ("#\n", readFile(logFolder() + "/" + files[0]));
}

TEST_F(TrelLogTest, UnusableFolderLeavesTheLogClosed)
{
    // "work dir" is a plain file: neither it nor its "log" folder can be made.
    ASSERT_EQ(0, ::system(("touch '" + process.directory + "'").c_str()));
    CTrelLog log(&accessor);
    log.reopen();
    log.logCommand("lost");
    // The plain file must still be empty: the command was dropped, not written into it.
    EXPECT_EQ("", readFile(process.directory));
}

} // namespace
