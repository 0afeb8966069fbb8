// The sibling utility functions, each with the choices it makes where its
// callers leave one open.

#include "host/InterfaceManager.h"
#include "host/TrelUtils.h"
#include "managers/IWaveformsManager.h"
#include "plugin/ITrel.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace NHdl;

namespace {

typedef std::vector<std::string> Lines;

TEST(EscapeIdentifier, PlainAndEscapedNamesPassOthersAreEscaped)
{
    struct SCase {
        const char* name;
        const char* expected;
    };
    // A name counts as already escaped only when it both starts and ends with a backslash. So
    // \open is treated as raw text: its one backslash is doubled, then the whole is wrapped, which
    // gives three in front and one behind. The empty name comes back empty, not as a pair of
    // delimiters.
    const SCase cases[] = {
        {"work", "work"},
        {"tb_top2", "tb_top2"},
        {"Top", "Top"},
        {"", ""},
        {"\\my name\\", "\\my name\\"},         // already an extended identifier
        {"\\a\\\\b\\", "\\a\\\\b\\"},           // with a doubled backslash inside
        {"my name", "\\my name\\"},
        {"2fast", "\\2fast\\"},                 // must start with a letter
        {"_x", "\\_x\\"},
        {"a-b", "\\a-b\\"},
        {"a\\b", "\\a\\\\b\\"},                 // inner backslash doubled
        {"\\open", "\\\\\\open\\"},             // not closed: escaped as a whole
    };
    for (const SCase& c : cases)
        EXPECT_EQ(c.expected, escapeIdentifier(c.name)) << c.name;
}

TEST(RemoveEscapedIdentifiers, DelimitersGoDoubledBackslashesBecomeOne)
{
    struct SCase {
        const char* name;
        const char* expected;
    };
    // The third row has the extended identifier in the middle of a path, so delimiters must go
    // wherever they stand, not just at the two ends of the text. In the fourth, the outer
    // backslashes vanish while the inner pair shrinks to one.
    const SCase cases[] = {
        {"clk", "clk"},
        {"\\my sig\\", "my sig"},
        {"top:\\u 1\\:clk", "top:u 1:clk"},
        {"\\a\\\\b\\", "a\\b"},
        {"", ""},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(c.expected, removeEscapedIdentifiers(c.name)) << c.name;
}

TEST(IsVhdlObjectKind, LabelledKindsProcessAndSubprogramAreVhdl)
{
    struct SCase {
        EObjectKind kind;
        bool vhdl;
    };
    // The last two rows cast bare numbers to the enumeration: a kind the function does not
    // recognise, even a negative one, must give false.
    const SCase cases[] = {
        {okUnknown, false},  {okLibrary, true},      {okEntity, true},     {okSignal, true},
        {okGeneric, true},   {okRfsuGsp, true},      {okProcess, true},    {okSubprogram, true},
        {okRoot, false},     {okImmediateAssert, false}, {okModule, false}, {okRegister, false},
        {okNet, false},      {okInteger, false},     {okStatement, false}, {okAssertion, false},
        {static_cast<EObjectKind>(103), false},      {static_cast<EObjectKind>(-1), false},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(c.vhdl, isVhdlObjectKind(c.kind)) << c.kind;
}

TEST(SplitOutputLines, EveryLineEndCountsAndNoEmptyLastLine)
{
    struct SCase {
        const char* text;
        Lines expected;
    };
    // CR LF together is one line end, but LF followed by CR is two: in "a\n\rb" the LF closes "a"
    // and the CR closes an empty line before "b". A line end at the very end of the text adds no
    // further line, while an unfinished tail such as the prompt "> " is kept with its blank.
    const SCase cases[] = {
        {"", {}},
        {"one", {"one"}},
        {"one\n", {"one"}},
        {"one\r\ntwo\r\n", {"one", "two"}},
        {"one\rtwo", {"one", "two"}},
        {"one\n\ntwo", {"one", "", "two"}},
        {"\n", {""}},
        {"\r\n\r\n", {"", ""}},
        {"a\n\rb", {"a", "", "b"}},
        {"run -all\r\n# Stopped at top.vhd line 12\r\n> ", {"run -all", "# Stopped at top.vhd line 12", "> "}},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(c.expected, splitOutputLines(c.text)) << "'" << c.text << "'";
}

TEST(PrependObjectsWithHierarchy, FullNamesBelowTheScopeInOrder)
{
    struct SCase {
        const char* scope;
        const char* separator;
        const char* name;
        const char* expected;
    };
    // The separator is put in only where neither side brings it, so ":top:" with "clk" and ":top"
    // with ":clk" both give ":top:clk". An empty scope adds no leading separator, and a separator
    // may be longer than one character.
    const SCase cases[] = {
        {":top", ":", "clk", ":top:clk"},
        {":top:", ":", "clk", ":top:clk"},      // scope already ends with it
        {":top", ":", ":clk", ":top:clk"},      // name already starts with it
        {"/top/u1", "/", "q", "/top/u1/q"},
        {"", ":", "clk", "clk"},                // no scope: names stay
        {"top", "", "clk", "topclk"},
        {"a", "::", "b", "a::b"},
    };
    for (const SCase& c : cases) {
        SObject object;
        object.name = c.name;
        object.kind = okSignal;
        const std::vector<SObject> out = prependObjectsWithHierarchy(c.scope, {object}, c.separator);
        // Stops the test here on a wrong size, because the next lines index the result.
        ASSERT_EQ(1u, out.size());
        EXPECT_EQ(c.expected, out[0].name) << c.scope << " " << c.name;
        EXPECT_EQ(okSignal, out[0].kind);
    }
    // Three objects show that order is kept. Only the middle one is given a kind, so the check on
    // it further down also shows that a kind stays with its own name.
    std::vector<SObject> many(3);
    many[0].name = "a";
    many[1].name = "b";
    many[2].name = "c";
    many[1].kind = okPort;
    const std::vector<SObject> out = prependObjectsWithHierarchy(":t", many, ":");
    ASSERT_EQ(3u, out.size());
    EXPECT_EQ(":t:a", out[0].name);
    EXPECT_EQ(":t:b", out[1].name);
    EXPECT_EQ(okPort, out[1].kind);
    EXPECT_EQ(":t:c", out[2].name);
}

TEST(FilterLocalObjects, ValueCarryingObjectsStayInOrder)
{
    struct SCase {
        EObjectKind kind;
        bool kept;
    };
    const SCase cases[] = {
        {okConstant, true},        {okGeneric, true},          {okVariable, true},
        {okSharedVariable, true},  {okCogElaboratedObject, false}, {okPort, true},
        {okSignal, true},          {okPort2, true},            {okPartialSource, false},
        {okBasicSignal, true},     {okSignalParameter, true},  {okFile, false},
        {okRegister, true},        {okNet, true},              {okInteger, true},
        {okProcess, false},        {okBlock, false},           {okArchitecture, false},
        {okComponentInstance, false}, {okSubprogram, false},   {okUserProcess, false},
        {okUnknown, false},        {okModule, false},          {okStatement, false},
    };
    // All kinds go through the filter in one mixed list instead of one call each, so that dropped
    // objects lie between kept ones and a change of order would show.
    std::vector<SObject> objects;
    std::vector<std::string> expected;
    for (const SCase& c : cases) {
        SObject o;
        // The name carries the number of the kind, so a mismatch in the final comparison tells
        // which kind was wrongly kept or dropped.
        o.name = "o" + std::to_string(c.kind);
        o.kind = c.kind;
        objects.push_back(o);
        if (c.kept)
            expected.push_back(o.name);
    }
    std::vector<std::string> kept;
    for (const SObject& o : filterLocalObjects(objects))
        kept.push_back(o.name);
    EXPECT_EQ(expected, kept);
}

TEST(WaveNameStr2FullHierPathItem, SeparatorBetweenLevelsAndInFront)
{
    struct SCase {
        const char* name;
        char separator;
        const char* expected;
    };
    // Both ':' and '/' are read as level separators whatever the wanted one is: "top:u1/q" with
    // '/' becomes "/top/u1/q". A leading separator is not doubled, and an empty name yields the
    // separator alone.
    const SCase cases[] = {
        {"top/clk", ':', ":top:clk"},
        {":top:clk", ':', ":top:clk"},
        {"/top/u1/q", '/', "/top/u1/q"},
        {"top:u1/q", '/', "/top/u1/q"},
        {"top:\\a/b\\:q", ':', ":top:\\a/b\\:q"}, // kept inside an extended identifier
        {"clk", ':', ":clk"},
        {"", ':', ":"},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(c.expected, waveNameStr2FullHierPathItem(c.name, c.separator)) << c.name;
}

TEST(GenNumeratedFileName, NumberGoesBeforeTheExtension)
{
    struct SCase {
        const char* base;
        int number;
        const char* expected;
    };
    // Only the last dot of the file name itself starts an extension, so "wave.a.vcd" with 4 gives
    // "wave.a_4.vcd". A dot that opens the name starts none, hence ".vcd_1". Both slash and
    // backslash end the folder part.
    const SCase cases[] = {
        {"wave.vcd", 2, "wave_2.vcd"},
        {"C:/work/wave.vcd", 1, "C:/work/wave_1.vcd"},
        {"wave", 3, "wave_3"},
        {"dir.d/wave", 1, "dir.d/wave_1"},   // a dot of a folder is no extension
        {"dir\\wave.a.vcd", 4, "dir\\wave.a_4.vcd"},
        {".vcd", 1, ".vcd_1"},
        {"dir/.vcd", 1, "dir/.vcd_1"},
        {"wave.vcd", 10, "wave_10.vcd"},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(c.expected, genNumeratedFileName(c.base, c.number)) << c.base;
}

// Gives each test a folder of its own, since the helper deletes real files. The random suffix
// keeps test programs running at the same time apart, and the destructor removes the folder with
// whatever the test left in it.
class RemoveExistingNumeratedFileNames : public ::testing::Test {
protected:
    RemoveExistingNumeratedFileNames()
        : dir(std::filesystem::temp_directory_path() / ("found-utils-" + std::to_string(std::random_device()())))
    {
        std::filesystem::create_directories(dir);
    }
    ~RemoveExistingNumeratedFileNames() override { std::filesystem::remove_all(dir); }
    void touch(const std::string& name)
    {
        std::FILE* f = std::fopen((dir / name).string().c_str(), "w");
        // A failed assertion leaves only touch, not the test that called it; it also keeps fclose
        // from getting a null pointer.
        ASSERT_NE(nullptr, f);
        std::fclose(f);
    }
    std::set<std::string> left()
    {
        // A set, because the order in which a directory is listed is unspecified.
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            names.insert(entry.path().filename().string());
        return names;
    }
    std::filesystem::path dir;
};

TEST_F(RemoveExistingNumeratedFileNames, RemovesNumberedFilesFromTheNumberOn)
{
    // Only wave_2.vcd and wave_7.vcd are due to go when counting from 2. The others each miss one
    // condition: a lower number, no number, another extension, another base name or no extension.
    for (const char* name : {"wave.vcd", "wave_1.vcd", "wave_2.vcd", "wave_7.vcd", "wave_x.vcd", "wave_2.txt",
                             "other_2.vcd", "wave_.vcd", "wave_3"})
        touch(name);
    // No file has the numbers 3 to 6, so the removal of wave_7.vcd shows that a gap in the
    // numbering does not end the search.
    removeExistingNumeratedFileNames((dir / "wave.vcd").string(), 2);
    const std::set<std::string> expected = {"wave.vcd", "wave_1.vcd", "wave_x.vcd", "wave_2.txt",
                                            "other_2.vcd", "wave_.vcd", "wave_3"};
    EXPECT_EQ(expected, left());

    // Runs on what the first call left: lowering the start to 1 now takes wave_1.vcd too.
    removeExistingNumeratedFileNames((dir / "wave.vcd").string(), 1);
    EXPECT_EQ(0u, left().count("wave_1.vcd"));
    EXPECT_EQ(1u, left().count("wave.vcd")) << "the base file itself stays";
}

TEST_F(RemoveExistingNumeratedFileNames, MissingFolderIsNoError)
{
    // The folder "absent" is never made. The call must neither throw nor create it, as a new
    // folder would show up in left().
    removeExistingNumeratedFileNames((dir / "absent" / "wave.vcd").string(), 1);
    EXPECT_TRUE(left().empty());
}

TEST(EqualNoCase, LetterCaseOnly)
{
    struct SCase {
        const char* a;
        const char* b;
        bool equal;
    };
    const SCase cases[] = {
        {"WORK", "work", true}, {"Ieee", "iEEE", true}, {"", "", true},
        {"work", "work ", false}, {"work", "wrok", false}, {"std", "", false},
    };
    // Both argument orders are tried, which matters for the rows where one text is shorter than
    // the other.
    for (const SCase& c : cases) {
        EXPECT_EQ(c.equal, equalNoCase(c.a, c.b)) << c.a << "/" << c.b;
        EXPECT_EQ(c.equal, equalNoCase(c.b, c.a)) << c.b << "/" << c.a;
    }
}

TEST(EndsWithNoCase, WholeTrailingSegmentsIgnoringCase)
{
    struct SCase {
        const char* text;
        const char* tail;
        bool ends;
    };
    // A match must begin at the start of the text or next to a separator: "clk" ends "top:u1:clk"
    // but not "top:xclk". An empty tail matches nothing, not even an empty text.
    const SCase cases[] = {
        {"top:u1:clk", "clk", true},
        {"top:u1:clk", "CLK", true},
        {"top:u1:clk", "u1:clk", true},
        {"top:u1:clk", "top:u1:clk", true},
        {"top:xclk", "clk", false},       // not a whole segment
        {"top:u1:clk", ":clk", true},     // the tail brings its own separator
        {"clk", "top:clk", false},        // longer than the text
        {"top:clk", "", false},
        {"", "", false},
        {"top:clk", "clock", false},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(c.ends, endsWithNoCase(c.text, c.tail, ":")) << c.text << " / " << c.tail;
    EXPECT_TRUE(endsWithNoCase("top/u1/clk", "clk", "/:")) << "any of the separator characters";
    EXPECT_TRUE(endsWithNoCase("topxclk", "clk", "")) << "no separator: a plain suffix";
}

TEST(FilePathsEqual, ByThePathRulesOfTheHost)
{
    struct SCase {
        const char* a;
        const char* b;
        bool equal;
    };
    // Letter case, slash direction, doubled slashes and "." steps make no difference; a missing
    // extension or another drive does.
    const SCase cases[] = {
        {"C:/qta/hdl/win32/sim/win32xk_stu/trel.exe", "c:\\QTA\\hdl\\win32\\sim\\win32xk_stu\\TREL.EXE", true},
        {"C:/qta//hdl/./trel.exe", "C:/qta/hdl/trel.exe", true},
        {"C:/qta/hdl/trel.exe", "C:/qta/hdl/trel", false},
        {"C:/qta/hdl/trel.exe", "D:/qta/hdl/trel.exe", false},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(c.equal, filePathsEqual(c.a, c.b)) << c.a << " / " << c.b;
}

// A root stand-in, to see the helpers find it through the interface manager.
class CWaveforms : public IWaveformsManager {
public:
    void onSimulationStarted() override {}
    const std::set<std::string>& traceSignals(const std::vector<std::string>&, const std::string&) override
    {
        return files;
    }
    bool isSimulationLoaded() override { return false; }
    bool isTracing() override { return false; }
    int getCurrentTimeInNanoseconds() override { return 0; }
    std::set<std::string> files;
};

// Only the waveforms manager is real; the other getters return empty pointers, so code that asks
// this root for another manager must cope with null.
class CRoot : public ITrel {
public:
    boost::shared_ptr<ISimulatorProcessManager> getSimulatorProcessManager() override { return {}; }
    boost::shared_ptr<ISimulationManager> getSimulationManager() override { return {}; }
    boost::shared_ptr<IWatchManager> getWatchManager() override { return {}; }
    boost::shared_ptr<ICallStackManager> getCallStackManager() override { return {}; }
    boost::shared_ptr<IBreakpointsManager> getBreakpointsManager() override { return {}; }
    boost::shared_ptr<IEventsManager> getEventsManager() override { return {}; }
    boost::shared_ptr<ICompilationManager> getCompilationManager() override { return {}; }
    boost::shared_ptr<ILibrariesManager> getLibrariesManager() override { return {}; }
    boost::shared_ptr<IWaveformsManager> getWaveformsManager() override { return waveforms; }
    boost::shared_ptr<IKickEventManager> getKickEventManager() override { return {}; }
    bool isAvailable() override { return true; }
    boost::shared_ptr<IWaveformsManager> waveforms{new CWaveforms};
};

// Hands out the address of its own member, so releasing must not delete anything, and the factory
// has to live as long as it is registered.
class CRootFactory : public ZebD::InterfaceFactory {
public:
    ZebD::Interface* createInterface() override { return &root; }
    void releaseInterface(ZebD::Interface*) override {}
    CRoot root;
};

TEST(InterfacesHelper, FindsTheRootUnderITrel)
{
    ZebD::InterfaceManager& manager = ZebD::InterfaceManager::instance();
    // With nothing registered the lookup gives null, and getWaveformsManager must return an empty
    // pointer instead of calling through that null root.
    EXPECT_EQ(nullptr, ITrelInterfacesHelper::getTrel());
    EXPECT_FALSE(getWaveformsManager());

    CRootFactory factory;
    manager.registerInterface("ITrel", &factory);
    EXPECT_EQ(&factory.root, ITrelInterfacesHelper::getTrel());
    EXPECT_EQ(factory.root.waveforms, getWaveformsManager());
    // Must come before the local factory is destroyed, or the process-wide manager would keep a
    // dangling pointer. The check after it also shows that the helper does not hold on to a root
    // it found earlier.
    manager.unRegisterInterface("ITrel");
    EXPECT_EQ(nullptr, ITrelInterfacesHelper::getTrel());
}

} // namespace
