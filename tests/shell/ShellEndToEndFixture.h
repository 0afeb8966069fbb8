#pragma once
// Back end B against the stand-in shell simulator on the example design,
// in a workspace of its own.

#include "ShellOnStandIn.h"

#include "backends/shell/NamedEvent.h"
#include "backends/shell/ShellProcess.h"
#include "host/MessageLoop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>

namespace NHdl {
namespace {

using namespace test;

struct ShellEndToEnd : ShellOnStandIn {
    void compileDesign() { compileIntoWork({"util_pkg.vhd", "counter.vhd", "blink.v", "top.vhd"}); }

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

};

} // namespace
} // namespace NHdl
