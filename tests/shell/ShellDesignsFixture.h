#pragma once
// Back end B against the stand-in shell on the stand-in's own designs
// (tests/shell-sim/designs) beside the examples.

#include "FakeAccessor.h"
#include "StandInWorkspace.h"

#include "backends/shell/ShellProcess.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace NHdl {
namespace {

using namespace test;

struct ShellDesigns : ::testing::Test {
    ShellDesigns()
        : shell(&accessor, settings(workspace.directory()))
    {
        workspace.addDesigns();
    }

    ~ShellDesigns() override { shell.exit(); }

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

    void compileAll()
    {
        ASSERT_TRUE(shell.createLibrary("work"));
        ASSERT_TRUE(shell.setCurrentLibrary("work"));
        for (const char* name : {"calc_pkg.vhd", "leaf.vhd", "mid.vhd", "tb.vhd", "twoarch.vhd", "fin.vhd"})
            ASSERT_EQ(1, compile(name)) << name;
    }

    void load(const std::string& top)
    {
        SDesignTop design;
        design.library = "work";
        design.topLevel = top;
        ASSERT_TRUE(shell.startSimulation(design)) << top;
    }

    SFileLine place(const std::string& file, const std::string& text) const
    {
        SFileLine p;
        p.file = workspace.source(file);
        p.line = workspace.lineOf(file, text);
        return p;
    }

    CStandInWorkspace workspace;
    CFakeAccessor accessor;
    CShellProcess shell;
};

} // namespace
} // namespace NHdl
