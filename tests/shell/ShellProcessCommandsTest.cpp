// Back end B against the scripted peer: the exact command bytes of every
// operation and what each makes of the shell's replies.

#include "FakeAccessor.h"
#include "PeerShell.h"

#include "backends/shell/ShellProcess.h"
#include "host/MessageLoop.h"
#include "output/OutputConventions.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace NHdl {
namespace {

using namespace test;

// Each block answers one exact command: "on" with the command as sent, what to do, then "end". A
// single \n ends a line of the script, while \\n reaches the script as an escape and ends a line
// of the printed reply, so the block for "run" gives two lines of output. The query for the top
// scopes ends in a blank, which the script writes as \x20. A test that sends a new command needs
// its block here, matching byte for byte, unless it brings a peer of its own.
const char* const kReplies =
    "on run\n  print running\\nHit breakpoint at line 12 of c:/w/top.vhd, process p1\\n\nend\n"
    "on run 10 ns\n  print Simulation stopped at 10 ns\\n\nend\n"
    "on stepin\n  print Stepped\\n\nend\n"
    "on currenttime\n  print Current Simulation Time is 20 ns. Current Simulation Cycle is {1}.\\n\nend\n"
    "on where\n"
    "  print At line 7, file 'c:/w/a.vhd' [Break at top:u1:p1]\\n\n"
    "  print At line 3, file 'c:/w/top.vhd' [Break at top:u1]\\n\n"
    "end\n"
    "on breakat 12 c:/w/a.vhd\n  print Breakpoint (3) set at line 12 of 'c:/w/a.vhd'\\n\nend\n"
    "on breakat 4 \"c:/my w/a.vhd\"\n  print Breakpoint (4) set at line 4 of 'c:/my w/a.vhd'\\n\nend\n"
    "on breakat 9 c:/w/a.vhd\n  print Cannot set breakpoint at line 9 of 'c:/w/a.vhd': no statement there\\n\nend\n"
    "on delete 3\n  print Breakpoint (5) removed at line 12 of 'c:/w/a.vhd'\\n\nend\n"
    "on delete 9\n  print No breakpoint 9\\n\nend\n"
    "on showscopes\\x20\n  print top\\n\nend\n"
    "on showscopes top\n  print top:u1\\ntop:u2\\n\nend\n"
    "on showscopes top:u2\n  print Noobject\\n\nend\n"
    "on showscopes nope\n  print unknown scope nope\\n\nend\n"
    "on showobjects nope\n  print unknown scope nope\\n\nend\n"
    "on showobjects top:u1:p1\nend\n"
    "on showobjects top:u1\n  print variable top:u1:n\\n\nend\n"
    "on showobjects top\n  print signal top:clk\\nport top:rst\\n\nend\n"
    "on value top:clk\n  print '1'\\n\nend\n"
    "on value top:slow\n  pause 100\n  print '0'\\n\nend\n"
    "on value top:none\n  print dbg ERROR : no such object top:none\\n\nend\n"
    "on showtype top:clk\n  print signal std_logic\\n\nend\n"
    "on showdeclaration top:rst\n  print c:/w/top.vhd, 5, std_logic, port, in\\n\nend\n"
    "on showlibraries\n"
    "  print mylib, c:/libs/mylib\\nieee, $QTA/ieee\\n[LIB WARNING] Library old directory c:/old does not exist\\n\n"
    "  print WORK, mylib\\n\n"
    "end\n"
    "on yast\n  print entity: 'top' architecture(s): 'rtl' 'sim'\\npackage: 'pkg' package body: 'pkg'\\n\nend\n"
    "on unitinfo top(rtl) work\n  print c:/w/top.vhd, 3\\n\nend\n"
    "on unitinfo top work\n  print c:/w/top.vhd, 1\\n\nend\n"
    "on dask \"c:/w/a.vhd\" -udebug -uindex -urange\n"
    "  print \"c:/w/a.vhd\",line 12: undefined signal x\\n\n"
    "  print \"c:/w/b.vhd\",line 2: in another file\\n\n"
    "  print -- Error found during syntax analysis of a.vhd\\n\n"
    "end\n"
    "on dask \"c:/w/ok.vhd\" -udebug -uindex -urange\n  print -- Successfully completed syntax and semantics analysis\\n\nend\n"
    "on dask \"c:/w/same.vhd\" -udebug -uindex -urange\n  print -- Already done syntax and semantics analysis of same.vhd\\n\nend\n"
    "on dask \"c:/w/nothing.vhd\" -udebug -uindex -urange\n  print Cannot open c:/w/nothing.vhd\\n\nend\n";

// Pairs one scripted peer with one shell object per test. A test acts through the shell, then
// compares three things: the returned value, the command bytes the peer received and the lines
// written to the output window.
struct ShellCommands : ::testing::Test {
    // The value of top:slow comes once the file "release" exists: host
    // work that runs during the read creates it, so the read is seen to
    // serve the host however quickly the shell would answer.
    ShellCommands()
        : peer(std::string(kPeerScriptHead) + kReplies + "on value top:slow\n  waitfile " + release()
               + "\n  print '0'\\n\nend\n")
        , shell(&accessor, settings())
    {
    }

    // Used by the constructor while it builds the script and later by the test that creates the
    // file, so both name the same path.
    std::string release() const { return folder.file("release"); }

    // Static because it is called while the members are still being built, and because tests with
    // a peer of their own use it too. The working directory shows up as the first command after a
    // start, cd "/w".
    static SSimulatorSettings settings()
    {
        SSimulatorSettings s;
        s.kind = 1;
        s.workingDirectory = "/w";
        return s;
    }

    // Starts the shell through an operation that starts it, and returns
    // the transcript from there on.
    void start()
    {
        // Starting writes cd "/w" and then the library command, 8 and 23 bytes with their line
        // ends, so begin becomes 31 and sent() leaves both out. A failed ASSERT returns from
        // start() only, and the test then goes on with begin at 0.
        ASSERT_TRUE(shell.setCurrentLibrary("work"));
        begin = peer.transcript().size();
        // The library command echoes itself and its reply; without this, those lines would count
        // in every later check of the writes.
        accessor.output->writes.clear();
    }

    // Before start() begin is 0 and this is the whole transcript. It is read anew at each call, so
    // the text grows as a test goes on and later checks repeat the earlier commands.
    std::string sent() const { return peer.transcript().substr(begin); }

    CFakeAccessor accessor;
    // Must stay declared before peer: members are built in this order, and the script passed to
    // peer contains a path inside this folder.
    support::CScratchFolder folder{"trel-shell-slow"};
    CPeerShell peer;
    // Declared after accessor and peer, so it is built after them and destroyed before them; it
    // holds a pointer to the accessor.
    CShellProcess shell;
    std::size_t begin = 0;
};

// start() is left out on purpose. These operations must fail by themselves and must not start a
// shell, unlike the library commands, which do.
TEST_F(ShellCommands, QueriesOfARunningSimulationNeedARunningShell)
{
    EXPECT_FALSE(shell.run());
    EXPECT_FALSE(shell.runFor("10 ns"));
    EXPECT_FALSE(shell.stepInto());
    EXPECT_FALSE(shell.stepOut());
    EXPECT_FALSE(shell.stepOver());
    EXPECT_FALSE(shell.getCurrentLocation().valid);
    EXPECT_TRUE(shell.getCallStack().empty());
    SFileLine place;
    place.line = 12;
    place.file = "c:/w/a.vhd";
    EXPECT_FALSE(shell.setBreakpoint(place).valid);
    EXPECT_FALSE(shell.deleteBreakpoint(3));
    EXPECT_TRUE(shell.getChildScopes("top").empty());
    EXPECT_TRUE(shell.getScopeObjects("top").empty());
    EXPECT_TRUE(shell.getCurrentScopeObjects().empty());
    EXPECT_FALSE(shell.getObjectValue("top:clk").valid);
    EXPECT_FALSE(shell.getObjectType("top:clk").valid);
    EXPECT_FALSE(shell.getObjectDeclaration("top:rst").valid);
    EXPECT_FALSE(shell.traceAllSignals());
    EXPECT_TRUE(shell.traceSignals({"top:clk"}, "wave").empty());
    // Resolution cannot ask, so it takes the name as it is.
    const SObjectValue resolved = shell.resolveObjectName("clk");
    EXPECT_TRUE(resolved.valid);
    EXPECT_EQ("clk", resolved.text);
    EXPECT_FALSE(shell.isRunning());
    // The real proof of the test: a shell started by one of the calls would have left at least its
    // cd line here.
    EXPECT_EQ("", peer.transcript());
}

TEST_F(ShellCommands, RunStoresTheStopLocationAndRefreshesTheTime)
{
    start();
    EXPECT_TRUE(shell.run());
    // The time is asked for right after the run, as part of the same call.
    EXPECT_EQ("run\ncurrenttime\n", sent());
    SSourceLocation stop = shell.getStopLocation();
    EXPECT_TRUE(stop.valid);
    EXPECT_EQ("c:/w/top.vhd", stop.file);
    EXPECT_EQ(12, stop.line);
    // Served from the answer stored by run(): the transcript checked further down has no
    // additional "currenttime" for this call. The 20 comes from the scripted "Current Simulation
    // Time is 20 ns".
    EXPECT_EQ("20", shell.getCurrentTime().time);
    // The reply is echoed line by line, without the prompt; the command is
    // not.
    ASSERT_EQ(2u, accessor.output->writes.size());
    // Both writes belong to "run". The reply to "currenttime" is read without being shown, or
    // there would be a third.
    EXPECT_EQ("running", accessor.output->writes[0].text);
    EXPECT_EQ("Hit breakpoint at line 12 of c:/w/top.vhd, process p1", accessor.output->writes[1].text);

    // A run without a breakpoint report leaves an invalid stop location.
    EXPECT_TRUE(shell.runFor("10 ns"));
    EXPECT_EQ("run\ncurrenttime\nrun 10 ns\ncurrenttime\n", sent());
    EXPECT_FALSE(shell.getStopLocation().valid);
}

TEST_F(ShellCommands, StepsSendTheirWordAndKeepTheStopLocation)
{
    start();
    ASSERT_TRUE(shell.run());
    // Cuts off the commands of the run, so that the comparison below sees the steps only.
    const std::size_t afterRun = peer.transcript().size();
    EXPECT_TRUE(shell.stepInto());
    EXPECT_TRUE(shell.stepOut());
    EXPECT_TRUE(shell.stepOver());
    // Each step refreshes the time as a run does, with one "currenttime" after its own word.
    EXPECT_EQ("stepin\ncurrenttime\nstepout\ncurrenttime\nstepover\ncurrenttime\n",
              peer.transcript().substr(afterRun));
    EXPECT_TRUE(shell.getStopLocation().valid);
    EXPECT_EQ(12, shell.getStopLocation().line);
}

TEST_F(ShellCommands, WhereGivesTheLocationAndTheCallStack)
{
    start();
    const SSourceLocation location = shell.getCurrentLocation();
    EXPECT_TRUE(location.valid);
    EXPECT_EQ("c:/w/a.vhd", location.file);
    EXPECT_EQ(7, location.line);
    const std::vector<SBoolStrIntStr> stack = shell.getCallStack();
    ASSERT_EQ(2u, stack.size());
    EXPECT_EQ("top:u1:p1", stack[0].scope);
    EXPECT_EQ(3, stack[1].line);
    EXPECT_EQ("c:/w/top.vhd", stack[1].file);
    // Location and stack are both asked for anew; neither call uses the answer of the other.
    EXPECT_EQ("where\nwhere\n", sent());
}

TEST_F(ShellCommands, BreakpointsAreSetAndDeletedAsTheShellReports)
{
    start();
    SFileLine place;
    place.line = 12;
    place.file = "c:/w/a.vhd";
    const SBreakpointInfo info = shell.setBreakpoint(place);
    EXPECT_TRUE(info.valid);
    EXPECT_EQ(3, info.number);
    EXPECT_EQ(12, info.line);
    EXPECT_EQ("c:/w/a.vhd", info.file);
    // A path with a blank goes out as one quoted word and is read back.
    place.line = 4;
    place.file = "c:/my w/a.vhd";
    const SBreakpointInfo blank = shell.setBreakpoint(place);
    EXPECT_TRUE(blank.valid);
    EXPECT_EQ(4, blank.number);
    EXPECT_EQ("c:/my w/a.vhd", blank.file);
    EXPECT_TRUE(accessor.output->writes.empty());
    // Refusals: the result has no room for the shell's reason, the output
    // window gets it as an error.
    place.line = 9;
    place.file = "c:/w/a.vhd";
    EXPECT_FALSE(shell.setBreakpoint(place).valid);
    // The scripted reply says that breakpoint 5 was removed, yet the call succeeds: the report of
    // a removal decides, and its number is not compared with the one asked for.
    EXPECT_TRUE(shell.deleteBreakpoint(3));
    EXPECT_FALSE(shell.deleteBreakpoint(9));
    // A file with a blank is one quoted word.
    EXPECT_EQ("breakat 12 c:/w/a.vhd\nbreakat 4 \"c:/my w/a.vhd\"\nbreakat 9 c:/w/a.vhd\ndelete 3\ndelete 9\n", sent());
    ASSERT_EQ(2u, accessor.output->writes.size());
    EXPECT_EQ(support::EWrite::Error, accessor.output->writes[0].kind);
    EXPECT_EQ("Cannot set breakpoint at line 9 of 'c:/w/a.vhd': no statement there", accessor.output->writes[0].text);
    EXPECT_EQ(support::EWrite::Error, accessor.output->writes[1].kind);
    EXPECT_EQ("No breakpoint 9", accessor.output->writes[1].text);
}

TEST_F(ShellCommands, ScopesAndObjectsComeFromTheirQueries)
{
    start();
    // An empty name asks for the top scopes. The command still keeps the blank after its word, as
    // the transcript below shows.
    EXPECT_EQ(std::vector<std::string>{"top"}, shell.getChildScopes(""));
    EXPECT_EQ((std::vector<std::string>{"top:u1", "top:u2"}), shell.getChildScopes("top"));
    // The shell answers "Noobject" for a scope without children. That is an empty result, not a
    // scope of that name and not an error.
    EXPECT_TRUE(shell.getChildScopes("top:u2").empty());
    // Objects of the empty scope are not asked for at all: there is no "showobjects" without a
    // name in the transcript, unlike "showscopes" above.
    EXPECT_TRUE(shell.getScopeObjects("").empty());
    const std::vector<SObject> objects = shell.getScopeObjects("top");
    ASSERT_EQ(2u, objects.size());
    EXPECT_EQ("top:clk", objects[0].name);
    EXPECT_EQ(okSignal, objects[0].kind);
    EXPECT_EQ("top:rst", objects[1].name);
    EXPECT_EQ(okPort, objects[1].kind);
    EXPECT_EQ("showscopes \nshowscopes top\nshowscopes top:u2\nshowobjects top\n", sent());
    // A scope without children is quiet; an unknown one says so.
    EXPECT_TRUE(accessor.output->writes.empty());
    // The caller gets the same empty list as for a scope without children, so only the error line
    // tells the two apart.
    EXPECT_TRUE(shell.getChildScopes("nope").empty());
    EXPECT_TRUE(shell.getScopeObjects("nope").empty());
    ASSERT_EQ(2u, accessor.output->writes.size());
    for (const auto& w : accessor.output->writes) {
        EXPECT_EQ(support::EWrite::Error, w.kind);
        EXPECT_EQ("unknown scope nope", w.text);
    }
}

TEST_F(ShellCommands, CurrentScopeObjectsWalkUpToTheFirstScopeWithObjects)
{
    start();
    // The walk starts at the scope that "where" gives, top:u1:p1. It has no objects, so the last
    // part is cut off and top:u1 is asked, which has one.
    const std::vector<SObject> objects = shell.getCurrentScopeObjects();
    ASSERT_EQ(1u, objects.size());
    EXPECT_EQ("top:u1:n", objects[0].name);
    EXPECT_EQ(okVariable, objects[0].kind);
    // The walk ends at the first scope with objects, so "top" is not asked although it has two.
    EXPECT_EQ("where\nshowobjects top:u1:p1\nshowobjects top:u1\n", sent());
}

TEST_F(ShellCommands, ResolvingAShortNameSearchesTheScopesUpwards)
{
    start();
    // "N" finds top:u1:n, so case does not matter, and the search ends there. "lk" is the tail of
    // "clk" but no match: the whole last part of a name has to agree, and after "top" the search
    // gives up and hands the name back as invalid. A name with a leading colon is taken as a full
    // path, and like an empty one it is valid without any command.
    struct Case {
        const char* name;
        bool valid;
        const char* text;
        const char* commands;
    } cases[] = {
        {"clk", true, "top:clk", "where\nshowobjects top:u1:p1\nshowobjects top:u1\nshowobjects top\n"},
        {"N", true, "top:u1:n", "where\nshowobjects top:u1:p1\nshowobjects top:u1\n"},
        {"lk", false, "lk", "where\nshowobjects top:u1:p1\nshowobjects top:u1\nshowobjects top\n"},
        {":top:clk", true, ":top:clk", ""},
        {"", true, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The peer is shared by all rows, so each row compares only what was sent after this
        // point.
        const std::size_t from = peer.transcript().size();
        const SObjectValue result = shell.resolveObjectName(c.name);
        EXPECT_EQ(c.valid, result.valid);
        EXPECT_EQ(c.text, result.text);
        EXPECT_EQ(c.commands, peer.transcript().substr(from));
    }
}

TEST_F(ShellCommands, ValueTypeAndDeclarationOfAnObject)
{
    start();
    const SObjectValue value = shell.getObjectValue("top:clk");
    EXPECT_TRUE(value.valid);
    // What the shell printed, not its prompt.
    EXPECT_EQ("'1'", value.text);
    // The shell does answer here, with "dbg ERROR : no such object top:none"; an answer of this
    // form must not pass for a value.
    EXPECT_FALSE(shell.getObjectValue("top:none").valid);
    // The reply "signal std_logic" is split at the blank: the first word is the kind, the rest the
    // type.
    const SObjectType type = shell.getObjectType("top:clk");
    EXPECT_TRUE(type.valid);
    EXPECT_EQ("signal", type.kind);
    EXPECT_EQ("std_logic", type.type);
    // The five fields of "c:/w/top.vhd, 5, std_logic, port, in" become file, line, detail, kind
    // and mode, in this order.
    const SLibraryUnitInfo declaration = shell.getObjectDeclaration("top:rst");
    EXPECT_TRUE(declaration.valid);
    EXPECT_EQ("c:/w/top.vhd", declaration.file);
    EXPECT_EQ(5, declaration.line);
    EXPECT_EQ("std_logic", declaration.detail);
    EXPECT_EQ(okPort, declaration.kind);
    EXPECT_EQ(pmIn, declaration.mode);
    EXPECT_EQ("value top:clk\nvalue top:none\nshowtype top:clk\nshowdeclaration top:rst\n", sent());
}

TEST_F(ShellCommands, LibraryCommandsStartTheShellEchoCommandAndReplyAndFailOnARefusal)
{
    // Each row pairs a call with the exact command it must send. A path with a blank, as in the
    // mapping row, has to go out in quotes, or the shell would read two words.
    struct Case {
        std::function<bool(CShellProcess&)> call;
        const char* command;
    } cases[] = {
        {[](CShellProcess& s) { return s.createLibrary("mylib"); }, "pelk mylib"},
        {[](CShellProcess& s) { return s.deleteLibrary("mylib"); }, "gorf -r mylib"},
        {[](CShellProcess& s) { return s.removeLibrary("mylib"); }, "gorf mylib"},
        {[](CShellProcess& s) { return s.mapLibrary("mylib", "c:/libs/my lib"); }, "zund mylib \"c:/libs/my lib\""},
        {[](CShellProcess& s) { return s.setCurrentLibrary("mylib"); }, "setcurrentlibrary mylib"},
    };
    // The shell's answer decides: a refusal is a failure, its reason shown
    // once, by the echo.
    const struct Answer {
        const char* reply;
        bool accepted;
    } answers[] = {{"done", true}, {"Error: Library \"mylib\" not found.", false}};
    // Two answers times five commands make ten shells, each of them new, so every command is
    // tested as the one that starts the shell.
    for (const Answer& a : answers) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.command) + " answered " + a.reply);
            CFakeAccessor local;
            // The default block gives the same answer to whatever library command the row sends,
            // so the script needs no block per command.
            CPeerShell own(std::string(kPeerScriptHead) + "default\n  print " + a.reply + "\\n\nend\n");
            CShellProcess fresh(&local, settings());
            EXPECT_EQ(a.accepted, c.call(fresh));
            // The cd line comes first because the command itself had to start the shell.
            EXPECT_EQ("cd \"/w\"\n" + std::string(c.command) + "\n", own.transcript());
            // One line for the command and one for the reply. The cd line of the start is not
            // shown, and a refusal is not written a second time as an error.
            ASSERT_EQ(2u, local.output->writes.size());
            EXPECT_EQ(c.command, local.output->writes[0].text);
            EXPECT_EQ(a.reply, local.output->writes[1].text);
            EXPECT_EQ(paneDialogue, local.output->writes[1].pane);
        }
    }
}

TEST_F(ShellCommands, WhileAReplyIsAwaitedEveryCommandIsRefused)
{
    start();
    bool busy = false;
    bool brokeIn = false;
    std::string libraryDuring;
    std::vector<bool> results;
    // Runs from the message loop while the read waits for the slow reply.
    kvr::MessageLoop::post([&] {
        // With true, a busy answer also writes "Simulator busy". It is called twice here, and the
        // check below expects two lines, so the message is not held back after the first time.
        busy = shell.isBusy(true);
        shell.isBusy(true);
        SFileLine place;
        place.line = 12;
        place.file = "c:/w/a.vhd";
        SDesignTop design;
        design.topLevel = "top";
        // Every entry is phrased so that false means refused, hence the negated empty() and the
        // comparison with 0. Braces evaluate from left to right, so setCurrentLibrary runs last
        // and the library read next is the one it stored.
        results = {shell.run(),
                   shell.stepInto(),
                   shell.getCurrentLocation().valid,
                   shell.setBreakpoint(place).valid,
                   shell.getObjectValue("top:clk").valid,
                   !shell.getChildScopes("top").empty(),
                   shell.createLibrary("lib"),
                   shell.compileFile(boost::make_shared<CFakeHdlFile>("c:/w/ok.vhd")) != 0,
                   shell.stopSimulation(),
                   shell.startSimulation(design),
                   shell.setCurrentLibrary("other")};
        // start() had set "work", so "other" can only come from the refused call just before.
        libraryDuring = shell.getCurrentLibrary();
        brokeIn = shell.breakRun();
        // Has to stay the last step: it lets the awaited reply come, and all the attempts above
        // must happen while the read still waits.
        support::writeFile(release(), "");
    });
    // This read serves the message loop while it waits, which is what runs the posted work. That
    // work refers to locals of this test, so it must have run before the test returns.
    EXPECT_EQ("'0'", shell.getObjectValue("top:slow").text);
    EXPECT_TRUE(busy);
    EXPECT_EQ(std::vector<bool>(11, false), results);
    // The library is stored before the refused command.
    EXPECT_EQ("other", libraryDuring);
    // No design is loaded, so no break event is watched: the break fails
    // and says so, once.
    EXPECT_FALSE(brokeIn);
    EXPECT_EQ(std::vector<std::string>{"The break did not reach the simulator: no design is loaded, so the shell "
                                       "watches no break event"},
              accessor.output->texts(EWrite::Error));
    // None of the eleven refused commands reached the shell, neither at once nor queued until the
    // reply was in.
    EXPECT_EQ("value top:slow\n", sent());
    EXPECT_EQ((std::vector<std::string>{"Simulator busy", "Simulator busy"}), accessor.output->texts(EWrite::Blue));
    // Once the reply is read the shell is free again, and asking then writes nothing: the count of
    // blue lines stays at two.
    EXPECT_FALSE(shell.isBusy(true));
    EXPECT_EQ(2u, accessor.output->texts(EWrite::Blue).size());
}

TEST_F(ShellCommands, ExitDuringAReadEndsTheShellWithoutWritingExit)
{
    start();
    bool ended = false;
    // Posted before the read starts, because the read below does not return until it is over. The
    // release file is not created in this test.
    kvr::MessageLoop::post([&] { ended = shell.exit(); });
    // The value is left unchecked, since the read is cut off by the end of the shell.
    shell.getObjectValue("top:slow");
    EXPECT_TRUE(ended);
    EXPECT_FALSE(shell.isRunning());
    // The shell may be gone before it read the command; the log shows what was sent.
    ASSERT_FALSE(accessor.log->commands.empty());
    EXPECT_EQ("value top:slow", accessor.log->commands.back());
    // While a reply is awaited, no command may be written, and "exit" is no exception; the shell
    // still has to be ended.
    EXPECT_EQ(0, std::count(accessor.log->commands.begin(), accessor.log->commands.end(), "exit"));
}

TEST_F(ShellCommands, MappingsMarkWorkAndStandardLibraries)
{
    start();
    const boost::shared_ptr<std::vector<SMapping> > mappings = shell.getLibraryMappings();
    ASSERT_TRUE(mappings);
    // The reply has four lines, but the warning is no library and the WORK alias only marks mylib,
    // so two entries remain.
    ASSERT_EQ(2u, mappings->size());
    EXPECT_EQ("mylib", (*mappings)[0].name);
    EXPECT_TRUE((*mappings)[0].isWork);
    EXPECT_EQ("ieee", (*mappings)[1].name);
    EXPECT_EQ("$QTA/ieee", (*mappings)[1].path);
    EXPECT_TRUE((*mappings)[1].isStandard);
    EXPECT_EQ("showlibraries\n", sent());
    // The warning line is dropped silently; it does not count as an entry that could not be read.
    EXPECT_TRUE(accessor.output->writes.empty());
}

// A name ends at the list's own ", ": a library named with a hyphen, a dot
// or a per cent sign is listed with every other; an entry that is none is
// skipped with one error line and the rest is read.
TEST_F(ShellCommands, EveryLibraryNameTheShellTakesIsListed)
{
    CFakeAccessor local;
    CPeerShell own(std::string(kPeerScriptHead)
                   + "on showlibraries\n  print my-lib, /w/my-lib\\nlib.v2, /w/50% done/lib.v2\\n"
                     "?? not an entry\\nwork, /w/work\\nWORK, my-lib\\n\nend\n");
    CShellProcess fresh(&local, settings());
    // Sent to a new shell without a start() before it, so this query starts the shell by itself,
    // unlike the queries of a running simulation.
    const boost::shared_ptr<std::vector<SMapping> > mappings = fresh.getLibraryMappings();
    ASSERT_TRUE(mappings);
    ASSERT_EQ(3u, mappings->size());
    EXPECT_EQ("my-lib", (*mappings)[0].name);
    EXPECT_TRUE((*mappings)[0].isWork);
    EXPECT_EQ("lib.v2", (*mappings)[1].name);
    EXPECT_EQ("/w/50% done/lib.v2", (*mappings)[1].path);
    EXPECT_EQ("work", (*mappings)[2].name);
    EXPECT_EQ(std::vector<std::string>{"Library list entry not read, skipped: ?? not an entry"},
              local.output->texts(EWrite::Error));
}

TEST_F(ShellCommands, UnitsAndUnitInformation)
{
    start();
    // The library name has no effect on the command: the transcript shows a bare "yast".
    const std::vector<SLibraryUnit> units = shell.getLibraryUnits("ignored");
    ASSERT_EQ(2u, units.size());
    EXPECT_EQ("top", units[0].name);
    EXPECT_EQ(ukEntity, units[0].kind);
    EXPECT_EQ((std::vector<std::string>{"rtl", "sim"}), units[0].secondaryUnits);
    EXPECT_EQ(ukPackage, units[1].kind);
    const SLibraryUnitInfo withArchitecture = shell.getLibraryUnitInfo("top", "rtl", "work");
    EXPECT_TRUE(withArchitecture.valid);
    EXPECT_EQ(3, withArchitecture.line);
    EXPECT_EQ("top", withArchitecture.unit);
    EXPECT_EQ("rtl", withArchitecture.secondaryUnit);
    const SLibraryUnitInfo entityOnly = shell.getLibraryUnitInfo("top", "", "work");
    EXPECT_TRUE(entityOnly.valid);
    EXPECT_EQ(1, entityOnly.line);
    EXPECT_EQ("yast\nunitinfo top(rtl) work\nunitinfo top work\n", sent());
}

TEST_F(ShellCommands, WaveformCommandsDumpSignalsInOrder)
{
    start();
    // An empty list sends nothing. The result is also empty without a running shell, as the first
    // test shows, so an empty result alone does not prove that signals are dumped; the transcript
    // does.
    EXPECT_TRUE(shell.traceSignals({}, "wave").empty());
    EXPECT_EQ("", sent());
    // Names are brought to the shell's form first: slashes become colons and a leading separator
    // goes, so "/top/u1/q" is sent as top:u1:q. The second argument appears in no command.
    EXPECT_TRUE(shell.traceSignals({"top:clk", "/top/u1/q", ":top:rst"}, "wave").empty());
    EXPECT_EQ("dumpvars top:clk\ndumpvars top:u1:q\ndumpvars top:rst\n", sent());
    EXPECT_TRUE(shell.traceAllSignals());
    // "run 0" here is only the dump's start, not a run: no time refresh.
    EXPECT_EQ("dumpvars top:clk\ndumpvars top:u1:q\ndumpvars top:rst\ndumpvars\nrun 0\n", sent());
}

TEST_F(ShellCommands, DumpingAllSignalsCountsTheDumpCommandOnly)
{
    // The shell ends after answering "dumpvars": "run 0" is refused then.
    CFakeAccessor local;
    // The peer prints its answer before it exits, so the reply to "dumpvars" is complete and only
    // the command after it finds no shell.
    CPeerShell own(std::string(kPeerScriptHead) + "on dumpvars\n  print dumping\\n\n  exit 0\nend\n");
    CShellProcess fresh(&local, settings());
    // Needed because traceAllSignals does not start a shell by itself and would return false here.
    ASSERT_TRUE(fresh.createLibrary("lib"));
    EXPECT_TRUE(fresh.traceAllSignals());
    // "run 0" never arrived, and still the call above returned true.
    EXPECT_EQ("cd \"/w\"\npelk lib\ndumpvars\n", own.transcript());
}

TEST_F(ShellCommands, CompilingMarksErrorsWithTheCompiledFile)
{
    start();
    // 3 is the code for a compilation with errors; the table in the next test covers 1 and 0.
    EXPECT_EQ(3, shell.compileFile(boost::make_shared<CFakeHdlFile>("c:/w/a.vhd")));
    EXPECT_EQ("dask \"c:/w/a.vhd\" -udebug -uindex -urange\n", sent());
    const std::vector<SWrite>& w = accessor.output->writes;
    // The command comes first, then the three lines of the reply and the prompt, which a
    // compilation shows although a run does not.
    ASSERT_EQ(5u, w.size());
    EXPECT_EQ("dask \"c:/w/a.vhd\" -udebug -uindex -urange", w[0].text);
    EXPECT_EQ(paneDialogue, w[0].pane);
    const struct {
        EWrite kind;
        std::string text;
    } expected[] = {
        {EWrite::Plain, "\"c:/w/a.vhd\",line 12: undefined signal x<!#!><filepath>c:/w/a.vhd</filepath>"
                        "<fileline>12</fileline><severity>3</severity>"},
        {EWrite::Plain, "\"c:/w/b.vhd\",line 2: in another file<!#!><filepath>c:/w/a.vhd</filepath>"
                        "<fileline>2</fileline><severity>3</severity>"},
        {EWrite::Error, "-- Error found during syntax analysis of a.vhd"},
        {EWrite::Plain, "shl> "},
    };
    // The offset of one skips the echoed command, which goes to another pane and was checked
    // above.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(paneCompiler, w[i + 1].pane);
        EXPECT_EQ(expected[i].kind, w[i + 1].kind);
        EXPECT_EQ(expected[i].text, w[i + 1].text);
    }
}

TEST_F(ShellCommands, CompileResultCodes)
{
    start();
    // A file that was already analysed counts as success, the same as a fresh one. A reply without
    // a summary line gives 0 and stays plain, so "Cannot open" is not taken for a result.
    struct Case {
        const char* path;
        int code;
        EWrite summaryKind;
    } cases[] = {
        {"c:/w/ok.vhd", 1, EWrite::Green},
        {"c:/w/same.vhd", 1, EWrite::Green},
        {"c:/w/nothing.vhd", 0, EWrite::Plain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        accessor.output->writes.clear();
        EXPECT_EQ(c.code, shell.compileFile(boost::make_shared<CFakeHdlFile>(c.path)));
        // Command, reply and prompt, which puts the line whose kind is checked at index 1.
        ASSERT_EQ(3u, accessor.output->writes.size());
        EXPECT_EQ(c.summaryKind, accessor.output->writes[1].kind);
    }
    // A null file must give 0 and not be dereferenced.
    EXPECT_EQ(0, shell.compileFile(boost::shared_ptr<IHdlFile>()));
}

} // namespace
} // namespace NHdl
