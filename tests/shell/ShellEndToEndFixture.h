#pragma once
// Back end B against the stand-in shell simulator on the example design,
// in a workspace of its own.

#include "FakeAccessor.h"
#include "StandInWorkspace.h"

#include "backends/shell/NamedEvent.h"
#include "backends/shell/ShellProcess.h"
#include "host/MessageLoop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>

namespace NHdl {
namespace {

using namespace test;

struct ShellEndToEnd : ::testing::Test {
    ShellEndToEnd()
        : shell(&accessor, settings(workspace.directory()))
    {
    }

    ~ShellEndToEnd() override { shell.exit(); }

    static SSimulatorSettings settings(const std::string& directory)
    {
        SSimulatorSettings s;
        s.kind = 1;
        s.workingDirectory = directory;
        return s;
    }

    int compile(const std::string& name)
    {
        return shell.compileFile(boost::make_shared<CFakeHdlFile>(workspace.source(name)));
    }

    void compileDesign()
    {
        ASSERT_TRUE(shell.createLibrary("work"));
        ASSERT_TRUE(shell.setCurrentLibrary("work"));
        for (const char* name : {"util_pkg.vhd", "counter.vhd", "blink.v", "top.vhd"})
            ASSERT_EQ(1, compile(name)) << name;
    }

    // The example design compiled into a fresh library "work" and loaded.
    void load()
    {
        compileDesign();
        SDesignTop design;
        design.library = "work";
        design.topLevel = "top";
        ASSERT_TRUE(shell.startSimulation(design));
        accessor.output->writes.clear();
    }

    int incrementCallLine() const { return workspace.lineOf("counter.vhd", "next_value := increment(value);"); }

    // Runs to the first call of increment in a counter.
    SSourceLocation runToIncrementCall()
    {
        SFileLine place;
        place.line = incrementCallLine();
        place.file = workspace.source("counter.vhd");
        EXPECT_TRUE(shell.setBreakpoint(place).valid);
        EXPECT_TRUE(shell.run());
        return shell.getStopLocation();
    }

    CStandInWorkspace workspace;
    CFakeAccessor accessor;
    CShellProcess shell;
};

} // namespace
} // namespace NHdl
