// Runs, steps and breakpoints against the scripted peer.

#include "CorvaneProcessFixture.h"

namespace NHdl {
namespace {

using Lines = std::vector<std::string>;

// The peer's script. An "on" block answers one exact command, while the "match" block serves the
// three step commands with a single answer. "run 100 ns" is only echoed, which gives a run that
// reports no stop. The doubled backslash leaves \n in the script as two characters.
const char* const kRunBlocks =
    "on run -all\n"
    "  echo\n"
    "  print # Break at /h/cpu.vhd line 42\\n\n"
    "  print # Stopped at /h/cpu.vhd line 42\\n\n"
    "end\n"
    "on run 100 ns\n"
    "  echo\n"
    "end\n"
    "match ^step.*\n"
    "  echo\n"
    "  print # Stopped at /h/alu.vhd line 7\\n\n"
    "end\n"
    "on echo $Now $delta\n"
    "  echo\n"
    "  print # 250 ns 1\\n\n"
    "end\n";

TEST_F(CorvaneProcessTest, RunStoresTheStopAndReadsTheTime)
{
    CCorvaneProcess& process = launch(kRunBlocks);
    // start() returns the transcript length after the start-up commands, so the comparison below
    // sees only what run() sends.
    const std::size_t mark = start(process);

    EXPECT_TRUE(process.run());

    // A run is two commands: the run itself and then the time query, whose answer fills
    // getCurrentTime().
    EXPECT_EQ("run -all\necho $Now $delta\n", peer().transcriptSince(mark));
    const SSourceLocation stop = process.getStopLocation();
    EXPECT_TRUE(stop.valid);
    EXPECT_EQ("/h/cpu.vhd", stop.file);
    EXPECT_EQ(42, stop.line);
    EXPECT_FALSE(process.getCurrentLocation().valid);
    // "# 250 ns 1" is split at its blanks: 250 is the time, ns the unit and 1 the delta.
    EXPECT_EQ("250", process.getCurrentTime().time);
    EXPECT_EQ("1", process.getCurrentTime().delta);
    // The command is not echoed, the reply is, without echo and prompt.
    EXPECT_EQ(Lines({"# Break at /h/cpu.vhd line 42", "# Stopped at /h/cpu.vhd line 42"}), output().texts("plain"));
}

TEST_F(CorvaneProcessTest, RunForPassesTheTimeOnUnchanged)
{
    CCorvaneProcess& process = launch(kRunBlocks);
    start(process);
    // The first run leaves a valid stop behind. Without it, the invalid stop checked at the end
    // could just be the initial state and would not show that runFor() clears the old one.
    ASSERT_TRUE(process.run());
    ASSERT_TRUE(process.getStopLocation().valid);
    const std::size_t ran = peer().transcript().size();

    EXPECT_TRUE(process.runFor("100 ns"));

    EXPECT_EQ("run 100 ns\necho $Now $delta\n", peer().transcriptSince(ran));
    // A reply without a stop: invalid, the file empty.
    EXPECT_FALSE(process.getStopLocation().valid);
    EXPECT_EQ("", process.getStopLocation().file);
}

TEST_F(CorvaneProcessTest, StepsStoreTheCurrentLocation)
{
    // Pointers to members let one loop drive the three step methods, which differ here only in the
    // command they send.
    const struct {
        bool (CCorvaneProcess::*step)();
        const char* command;
    } cases[] = {
        {&CCorvaneProcess::stepInto, "step\n"},
        {&CCorvaneProcess::stepOut, "step -out\n"},
        {&CCorvaneProcess::stepOver, "step -over\n"},
    };
    CCorvaneProcess& process = launch(kRunBlocks);
    start(process);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        // The mark is taken anew on each pass, because the same program serves the three steps and
        // its transcript keeps growing.
        const std::size_t mark = peer().transcript().size();
        EXPECT_TRUE((process.*c.step)());
        EXPECT_EQ(std::string(c.command) + "echo $Now $delta\n", peer().transcriptSince(mark));
        const SSourceLocation here = process.getCurrentLocation();
        EXPECT_TRUE(here.valid);
        EXPECT_EQ("/h/alu.vhd", here.file);
        EXPECT_EQ(7, here.line);
        // The stop location belongs to runs only.
        EXPECT_FALSE(process.getStopLocation().valid);
    }
}

TEST_F(CorvaneProcessTest, RunWithoutProgramSendsNothing)
{
    // launch() only builds the back end. Unlike getLibraryMappings(), neither run() nor stepInto()
    // starts the program, so the command log stays empty.
    CCorvaneProcess& process = launch(kRunBlocks);
    EXPECT_FALSE(process.run());
    EXPECT_FALSE(process.stepInto());
    EXPECT_FALSE(process.isRunning());
    EXPECT_FALSE(process.getStopLocation().valid);
    EXPECT_FALSE(process.getCurrentTime().valid);
    EXPECT_TRUE(log().commands.empty());
}

const char* const kBreakpointBlocks =
    "on bp /h/cpu.vhd 42\n"
    "  echo\n"
    "end\n"
    "on bp -query /h/cpu.vhd 42\n"
    "  echo\n"
    "  print # 1 0 /h/cpu.vhd 42 3\\n\n"
    "end\n"
    "on bp /h/cpu.vhd 99\n"
    "  echo\n"
    "  print # ** Error: no executable code at line 99\\n\n"
    "end\n"
    "on bd 3\n"
    "  echo\n"
    "end\n"
    "on bd 8\n"
    "  echo\n"
    "  print # ** Error: no breakpoint 8\\n\n"
    "end\n";

SFileLine place(const std::string& file, int line)
{
    SFileLine p;
    p.file = file;
    p.line = line;
    return p;
}

TEST_F(CorvaneProcessTest, BreakpointIsSetThenQueried)
{
    CCorvaneProcess& process = launch(kBreakpointBlocks);
    const std::size_t mark = start(process);

    // The reply to "bp" carries no number, hence the second command. Both have to name the same
    // file and line.
    const SBreakpointInfo info = process.setBreakpoint(place("/h/cpu.vhd", 42));

    EXPECT_EQ("bp /h/cpu.vhd 42\nbp -query /h/cpu.vhd 42\n", peer().transcriptSince(mark));
    EXPECT_TRUE(info.valid);
    EXPECT_EQ(3, info.number);
    EXPECT_EQ(42, info.line);
    EXPECT_EQ("/h/cpu.vhd", info.file);
    EXPECT_TRUE(output().lines.empty());
}

TEST_F(CorvaneProcessTest, RefusedBreakpointIsNotQueried)
{
    CCorvaneProcess& process = launch(kBreakpointBlocks);
    const std::size_t mark = start(process);
    EXPECT_FALSE(process.setBreakpoint(place("/h/cpu.vhd", 99)).valid);
    // The transcript ends after "bp": once the program has refused, no query follows that could
    // report some other breakpoint as the new one.
    EXPECT_EQ("bp /h/cpu.vhd 99\n", peer().transcriptSince(mark));
    // The answer has no room for the reason: the program's line is shown.
    EXPECT_EQ(Lines({"# ** Error: no executable code at line 99"}), output().texts("error"));
}

TEST_F(CorvaneProcessTest, DeleteBreakpointByNumber)
{
    CCorvaneProcess& process = launch(kBreakpointBlocks);
    const std::size_t mark = start(process);
    // The silent reply counts as success and shows nothing, so the error line checked at the end
    // can only come from the second call.
    EXPECT_TRUE(process.deleteBreakpoint(3));
    EXPECT_TRUE(output().lines.empty());
    EXPECT_FALSE(process.deleteBreakpoint(8));
    EXPECT_EQ("bd 3\nbd 8\n", peer().transcriptSince(mark));
    EXPECT_EQ(Lines({"# ** Error: no breakpoint 8"}), output().texts("error"));
}

TEST_F(CorvaneProcessTest, BreakpointsNeedARunningProgram)
{
    // start() is left out on purpose: both calls have to fail without bringing the program up, as
    // isRunning() confirms afterwards.
    CCorvaneProcess& process = launch(kBreakpointBlocks);
    EXPECT_FALSE(process.setBreakpoint(place("/h/cpu.vhd", 42)).valid);
    EXPECT_FALSE(process.deleteBreakpoint(3));
    EXPECT_FALSE(process.isRunning());
}

} // namespace
} // namespace NHdl
