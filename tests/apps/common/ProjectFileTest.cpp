#include "apps/common/ProjectFile.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

namespace NHdl {
namespace {

namespace fs = std::filesystem;

std::string readAll(const std::string& path)
{
    std::ifstream in(path.c_str());
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

SProjectData sampleData()
{
    SProjectData data;
    data.name = "example";
    data.kind = 1;
    data.executable = "${TREL_BUILD}/corvanesim";
    data.workdir = "work";
    data.environment = {{"QTA_HOME", "${TREL_BUILD}/qta"}, {"QTA_PLATFORM", "linux"}};
    SProjectHdlFile vhdl;
    vhdl.path = "../hdl/counter.vhd";
    vhdl.language = "VHDL";
    vhdl.dialect = "VHDL93";
    SProjectHdlFile verilog;
    verilog.path = "../hdl/blink.v";
    verilog.library = "vwork";
    verilog.language = "Verilog";
    verilog.searchPath = "../hdl/include";
    data.files = {vhdl, verilog};
    SProjectDesign design;
    design.name = "top";
    design.unit = "top";
    data.designs = {design};
    SFileLine a;
    a.file = "../hdl/counter.vhd";
    a.line = 24;
    SFileLine b;
    b.file = "/abs/other.vhd";
    b.line = 3;
    b.enabled = false;
    data.breakpoints = {a, b};
    data.watches = {"count", "clk"};
    data.waveforms = {":top:clk"};
    data.waveformFile = "trace.vcd";
    return data;
}

void expectSame(const SProjectData& a, const SProjectData& b)
{
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.executable, b.executable);
    EXPECT_EQ(a.workdir, b.workdir);
    EXPECT_EQ(a.environment, b.environment);
    ASSERT_EQ(a.files.size(), b.files.size());
    for (std::size_t i = 0; i < a.files.size(); ++i) {
        EXPECT_EQ(a.files[i].path, b.files[i].path);
        EXPECT_EQ(a.files[i].library, b.files[i].library);
        EXPECT_EQ(a.files[i].language, b.files[i].language);
        EXPECT_EQ(a.files[i].dialect, b.files[i].dialect);
        EXPECT_EQ(a.files[i].searchPath, b.files[i].searchPath);
    }
    ASSERT_EQ(a.designs.size(), b.designs.size());
    for (std::size_t i = 0; i < a.designs.size(); ++i) {
        EXPECT_EQ(a.designs[i].name, b.designs[i].name);
        EXPECT_EQ(a.designs[i].library, b.designs[i].library);
        EXPECT_EQ(a.designs[i].unit, b.designs[i].unit);
    }
    ASSERT_EQ(a.breakpoints.size(), b.breakpoints.size());
    for (auto i = a.breakpoints.begin(), j = b.breakpoints.begin(); i != a.breakpoints.end(); ++i, ++j) {
        EXPECT_EQ(i->file, j->file);
        EXPECT_EQ(i->line, j->line);
        EXPECT_EQ(i->enabled, j->enabled);
    }
    EXPECT_EQ(a.watches, b.watches);
    EXPECT_EQ(a.waveforms, b.waveforms);
    EXPECT_EQ(a.waveformFile, b.waveformFile);
}

TEST(ProjectFile, TextRoundTrips)
{
    const SProjectData data = sampleData();
    SProjectData back;
    std::string error;
    ASSERT_TRUE(CProjectFile::fromText(CProjectFile::toText(data), "p.info", back, error)) << error;
    expectSame(data, back);
}

TEST(ProjectFile, ReadsShortFormsAndDefaults)
{
    const char text[] =
        "; a comment\n"
        "files\n{\n    file ../hdl/a.vhd\n    file\n    {\n        path b.v\n    }\n}\n"
        "designs\n{\n    design\n    {\n        unit top\n    }\n}\n";
    SProjectData data;
    std::string error;
    ASSERT_TRUE(CProjectFile::fromText(text, "p.info", data, error)) << error;
    EXPECT_EQ(0, data.kind);
    ASSERT_EQ(2u, data.files.size());
    EXPECT_EQ("../hdl/a.vhd", data.files[0].path);
    EXPECT_EQ("VHDL", data.files[0].language);
    EXPECT_EQ("work", data.files[0].library);
    EXPECT_EQ("Verilog", data.files[1].language);
    ASSERT_EQ(1u, data.designs.size());
    EXPECT_EQ("top", data.designs[0].name);
    EXPECT_EQ("work", data.designs[0].library);
    EXPECT_EQ("waves.vcd", data.waveformFile);
}

TEST(ProjectFile, SaysWhatIsWrongWithABadFile)
{
    struct SBadCase {
        const char* text;
        const char* says;
    };
    // Each complaint names the line of the entry at fault.
    const SBadCase cases[] = {
        {"simulator\n{\n    kind 0\n", "p.info:4: unmatched {"},
        {"simulator\n{\n    kind zero\n}\n", "p.info:3: simulator kind is 0 (the Corvane stand-in) or 1"},
        {"; kinds beyond the two stand-ins\nsimulator\n{\n    kind 5\n}\n", "p.info:4: simulator kind is 0"},
        {"simulator\n{\n    kind -1\n}\n", "p.info:3: simulator kind is 0"},
        {"simulatr\n{\n}\n", "p.info:1: unknown entry 'simulatr'"},
        {"simulator\n{\n    kind 1\n    exe x\n}\n", "p.info:4: unknown entry 'exe' in simulator"},
        {"files\n{\n    file\n    {\n        library work\n    }\n}\n", "p.info:3: file 1 has no path"},
        {"files\n{\n    file a.vhd\n    file notes.txt\n}\n", "p.info:4: file 2 (notes.txt): language must be"},
        {"designs\n{\n    design\n    {\n        name x\n    }\n}\n", "p.info:3: design 1 has no top-level unit"},
        {"breakpoints\n{\n    breakpoint\n    {\n        file a.vhd\n        line 0\n    }\n}\n",
         "p.info:3: breakpoint 1 needs a file, a line above 0"},
        {"breakpoints\n{\n    breakpoint\n    {\n        file a.vhd\n        line 3\n        enabled maybe\n    }\n}\n",
         "p.info:3: breakpoint 1 needs a file, a line above 0 and enabled true or false"},
        {"watches\n{\n    watch a\n    look count\n}\n", "p.info:4: watches hold lines of the form: watch NAME"},
        {"waveforms\n{\n    signal\n}\n", "p.info:3: waveforms hold lines of the form: file NAME, signal NAME"},
        {"environment\n{\n    A \"x\" \\\n      \"y\"\n    B { C d }\n}\n", "p.info:5: environment holds lines"},
        {"#include \"/etc/hostname\"\n", "p.info:1: directives such as #include are not taken"},
    };
    for (const SBadCase& c : cases) {
        SProjectData data;
        std::string error;
        EXPECT_FALSE(CProjectFile::fromText(c.text, "p.info", data, error)) << c.text;
        EXPECT_EQ(0u, error.find(c.says)) << c.text << " gave: " << error;
    }
}

TEST(ProjectFile, RefusesDeepNestingAndHugeFilesWithoutCrashing)
{
    // Deep enough to overflow the stack when the tree is freed recursively.
    std::string deep;
    for (int i = 0; i < 200000; ++i)
        deep += "a\n{\n";
    SProjectData data;
    std::string error;
    EXPECT_FALSE(CProjectFile::fromText(deep, "p.info", data, error));
    EXPECT_EQ("p.info:66: entries nested deeper than 32 levels", error);
    // 32 levels are still read (and then refused for what they hold).
    std::string nested;
    for (int i = 0; i < 32; ++i)
        nested += "a\n{\n";
    for (int i = 0; i < 32; ++i)
        nested += "}\n";
    EXPECT_FALSE(CProjectFile::fromText(nested, "p.info", data, error));
    EXPECT_EQ("p.info:1: unknown entry 'a'", error);

    support::CScratchFolder folder{"trelhost-test"};
    struct SFileCase {
        const char* what;
        std::string path;
        const char* says;
    };
    const std::string big = folder.path() + "/big.info";
    {
        std::ofstream out(big.c_str());
        const std::string comment(1023, ';');
        for (int i = 0; i < 16 * 1024 + 1; ++i)
            out << comment << '\n';
    }
    const SFileCase files[] = {
        {"a folder", folder.path(), "is a folder, not a project file"},
        {"a device", "/dev/null", "is no ordinary file"},
        {"over 16 MiB", big, "is larger than 16 MiB"},
    };
    for (const SFileCase& c : files) {
        EXPECT_FALSE(CProjectFile::load(c.path, data, error)) << c.what;
        EXPECT_EQ(0u, error.find("'" + c.path + "'")) << c.what << ": " << error;
        EXPECT_NE(std::string::npos, error.find(c.says)) << c.what << ": " << error;
    }
}

TEST(ProjectFile, RemovesWhatAnInterruptedSaveLeftBehind)
{
    support::CScratchFolder folder{"trelhost-test"};
    const std::string path = folder.path() + "/p.info";
    std::ofstream(path.c_str()) << "project\n{\n}\n";
    // A process id that has ended: a child that is gone again.
    const pid_t gone = ::fork();
    if (gone == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(gone, &status, 0);
    struct SLeftCase {
        std::string name;
        bool old;        // last written long ago
        bool removed;
    };
    const SLeftCase left[] = {
        {".p.info.tmp." + std::to_string(gone) + ".AbC123", false, true},       // its saver was killed
        {".p.info.tmp." + std::to_string(::getpid()) + ".XyZ789", false, false},  // a save under way
        {".p.info.tmp.Q1w2E3", true, true},                                   // an older name, long ago
        {".p.info.tmp.R4t5Y6", false, false},                                 // an older name, just now
        {".other.info.tmp." + std::to_string(gone) + ".AbC123", false, false},  // another project's
    };
    for (const SLeftCase& c : left) {
        const std::string file = folder.path() + "/" + c.name;
        std::ofstream(file.c_str()) << "half";
        if (c.old) {
            struct timeval times[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
            ::utimes(file.c_str(), times);
        }
    }
    EXPECT_EQ(2, CProjectFile::removeStaleTemporaries(path));
    for (const SLeftCase& c : left)
        EXPECT_EQ(!c.removed, fs::exists(folder.path() + "/" + c.name)) << c.name;
    EXPECT_TRUE(fs::exists(path));
}

TEST(ProjectFile, ExpandsVariables)
{
    const CProjectFile::Lookup lookup = [](const std::string& name, std::string& value) {
        if (name == "TREL_BUILD") {
            value = "/b";
            return true;
        }
        if (name == "EMPTY") {
            value.clear();
            return true;
        }
        return false;
    };
    struct SExpandCase {
        const char* text;
        bool ok;
        const char* out;
    };
    const SExpandCase cases[] = {
        {"plain", true, "plain"},
        {"${TREL_BUILD}/corvanesim", true, "/b/corvanesim"},
        {"${TREL_BUILD}${EMPTY}/x/${TREL_BUILD}", true, "/b/x//b"},
        {"$HOME stays", true, "$HOME stays"},
        {"${NOPE}/x", false, ""},
        {"${TREL_BUILD", false, ""},
        {"${}", false, ""},
    };
    for (const SExpandCase& c : cases) {
        std::string out;
        std::string error;
        EXPECT_EQ(c.ok, CProjectFile::expand(c.text, lookup, out, error)) << c.text;
        if (c.ok)
            EXPECT_EQ(c.out, out) << c.text;
        else
            EXPECT_FALSE(error.empty()) << c.text;
    }
}

TEST(ProjectFile, ResolvesAndRelativisesPaths)
{
    const CProjectFile::Lookup none;
    struct SResolveCase {
        const char* text;
        const char* out;
    };
    const SResolveCase cases[] = {
        {"work", "/p/proj/work"},
        {"../hdl/a.vhd", "/p/hdl/a.vhd"},
        {"./x/../y", "/p/proj/y"},
        {"/abs/file.vhd", "/abs/file.vhd"},
        {"", ""},
    };
    for (const SResolveCase& c : cases) {
        std::string out;
        std::string error;
        EXPECT_TRUE(CProjectFile::resolve(c.text, "/p/proj", none, out, error)) << c.text;
        EXPECT_EQ(c.out, out) << c.text;
    }
    struct SRelativeCase {
        const char* path;
        const char* written;
    };
    const SRelativeCase relative[] = {
        {"/p/proj/a.vhd", "a.vhd"},
        {"/p/hdl/a.vhd", "../hdl/a.vhd"},
        {"/q/other.vhd", "/q/other.vhd"},  // nothing shared below the root
        {"rel/a.vhd", "rel/a.vhd"},
    };
    for (const SRelativeCase& c : relative)
        EXPECT_EQ(c.written, CProjectFile::relativeTo(c.path, "/p/proj")) << c.path;
}

bool leftoverTemporary(const std::string& folder)
{
    for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
        if (e.path().filename().string().find(".tmp.") != std::string::npos)
            return true;
    }
    return false;
}

TEST(ProjectFile, SavesThroughATemporaryFileAndRename)
{
    support::CScratchFolder folder{"trelhost-test"};
    const std::string path = folder.path() + "/project.info";
    {
        std::ofstream old(path.c_str());
        old << "old contents\n";
    }
    ::chmod(path.c_str(), 0640);
    struct stat before;
    ASSERT_EQ(0, ::stat(path.c_str(), &before));

    const SProjectData data = sampleData();
    std::string error;
    ASSERT_TRUE(CProjectFile::save(path, data, error)) << error;
    EXPECT_FALSE(leftoverTemporary(folder.path()));
    EXPECT_EQ(CProjectFile::toText(data), readAll(path));
    struct stat after;
    ASSERT_EQ(0, ::stat(path.c_str(), &after));
    // Renamed over, not rewritten in place; the permissions stay.
    EXPECT_NE(before.st_ino, after.st_ino);
    EXPECT_EQ(0640u, after.st_mode & 07777);

    SProjectData back;
    ASSERT_TRUE(CProjectFile::load(path, back, error)) << error;
    expectSame(data, back);
}

TEST(ProjectFile, AFailedSaveLeavesNothingBehind)
{
    support::CScratchFolder folder{"trelhost-test"};
    std::string error;
    EXPECT_FALSE(CProjectFile::save(folder.path() + "/missing/project.info", sampleData(), error));
    EXPECT_NE(std::string::npos, error.find("missing"));
    EXPECT_FALSE(fs::exists(folder.path() + "/missing"));

    // A folder we cannot write to keeps its old project untouched.
    const std::string locked = folder.path() + "/locked";
    fs::create_directory(locked);
    {
        std::ofstream old((locked + "/project.info").c_str());
        old << "old contents\n";
    }
    ::chmod(locked.c_str(), 0500);
    if (::geteuid() != 0) {  // root may write anyway
        EXPECT_FALSE(CProjectFile::save(locked + "/project.info", sampleData(), error));
        EXPECT_EQ("old contents\n", readAll(locked + "/project.info"));
        EXPECT_FALSE(leftoverTemporary(locked));
    }
    ::chmod(locked.c_str(), 0700);
}

TEST(ProjectFile, AMissingFileIsNamedInTheMessage)
{
    SProjectData data;
    std::string error;
    EXPECT_FALSE(CProjectFile::load("/nonexistent/project.info", data, error));
    EXPECT_NE(std::string::npos, error.find("/nonexistent/project.info"));
}

} // namespace
} // namespace NHdl
