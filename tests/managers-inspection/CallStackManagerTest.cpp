// Call-stack frames and the current location, asked of a fake back end.

#include "FakeAccessor.h"
#include "FakeSimulatorProcess.h"

#include "managers/CallStackManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace NHdl {
namespace {

using test::CFakeAccessor;
using test::CFakeSimulatorProcess;

// Drives CCallStackManager against a fake back end whose frames and location each test fills in by
// hand, then compares what the manager hands back with those values. The manager reaches the fake
// through the accessor, so a test changes the answers by writing to process and takes the back end
// away by nulling accessor.process. The rows of the fake call stack are built here.
SBoolStrIntStr frame(bool valid, const std::string& file, int line, const std::string& scope)
{
    SBoolStrIntStr f;
    f.valid = valid;
    f.file = file;
    f.line = line;
    f.scope = scope;
    return f;
}

class CallStackManagerTest : public ::testing::Test {
protected:
    // The process is wired in after the manager is built, so the manager has to ask the accessor
    // at call time rather than keep a pointer from its constructor.
    CallStackManagerTest() : manager(&accessor) { accessor.process = &process; }

    CFakeSimulatorProcess process;
    CFakeAccessor accessor;
    CCallStackManager manager;
};

TEST_F(CallStackManagerTest, EveryFrameBecomesAnItemInOrder)
{
    // The middle frame is marked invalid and still has to come back as an item: the valid flag
    // does not filter the stack.
    const std::vector<SBoolStrIntStr> frames = {
        frame(true, "c:/src/alu.vhd", 17, "top:u1:add"),
        frame(false, "", 0, "top:u1:<unknown>"),
        frame(true, "c:/src/top.vhd", 88, "top:p_main"),
    };
    process.callStack = frames;

    const CCallStackManager::CallStack stack = manager.getCallStack();

    // Fatal on purpose, because the loop below steps the list iterator by the frames' count and
    // would run past the end of a shorter stack.
    ASSERT_EQ(frames.size(), stack.size());
    CCallStackManager::CallStack::const_iterator it = stack.begin();
    for (std::size_t i = 0; i < frames.size(); ++i, ++it) {
        SCOPED_TRACE(i);
        EXPECT_EQ(frames[i].file, (*it)->getFile());
        EXPECT_EQ(frames[i].line, (*it)->getLine());
        EXPECT_EQ(frames[i].scope, (*it)->getScope());
    }
}

TEST_F(CallStackManagerTest, ItemsKeepTheirValuesAfterTheSimulationMovesOn)
{
    process.callStack = {frame(true, "a.vhd", 3, "top:p")};
    const CCallStackManager::CallStack before = manager.getCallStack();

    process.callStack = {frame(true, "b.vhd", 9, "top:q"), frame(true, "c.vhd", 1, "top")};
    const CCallStackManager::CallStack after = manager.getCallStack();

    ASSERT_EQ(1u, before.size());
    EXPECT_EQ("a.vhd", before.front()->getFile());
    EXPECT_EQ(3, before.front()->getLine());
    EXPECT_EQ("top:p", before.front()->getScope());
    EXPECT_EQ(2u, after.size());
    // Two calls, two queries: the stack is asked for afresh each time and not cached.
    EXPECT_EQ(2, process.callStackCalls);
}

TEST_F(CallStackManagerTest, NoFramesOrNoBackEndGiveAnEmptyStack)
{
    EXPECT_TRUE(manager.getCallStack().empty());
    accessor.process = nullptr;
    // The table is filled after the back end is removed, so the empty result can come only from
    // the missing process.
    process.callStack = {frame(true, "a.vhd", 3, "top:p")};
    EXPECT_TRUE(manager.getCallStack().empty());
}

TEST_F(CallStackManagerTest, CurrentLocationFillsTheOutArgumentsOnlyWhenValid)
{
    struct Case {
        const char* what;
        bool backEnd;
        bool valid;
        const char* file;
        int line;
        bool expected;
        const char* expectedFile;
        int expectedLine;
    };
    const Case cases[] = {
        {"valid location", true, true, "c:/src/top.vhd", 42, true, "c:/src/top.vhd", 42},
        {"valid at line 0", true, true, "", 0, true, "", 0},
        {"invalid with leftovers", true, false, "c:/src/old.vhd", 7, false, "untouched", -5},
        {"invalid and empty", true, false, "", 0, false, "untouched", -5},
        {"no back end", false, true, "c:/src/top.vhd", 42, false, "untouched", -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        accessor.process = c.backEnd ? &process : nullptr;
        process.currentLocation.valid = c.valid;
        process.currentLocation.file = c.file;
        process.currentLocation.line = c.line;
        std::string file = "untouched";
        int line = -5;

        EXPECT_EQ(c.expected, manager.getCurrentLocation(file, line));
        EXPECT_EQ(c.expectedFile, file);
        EXPECT_EQ(c.expectedLine, line);
    }
}

} // namespace
} // namespace NHdl
