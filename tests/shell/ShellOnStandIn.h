#pragma once
// Back end B against the stand-in shell simulator, in a workspace of its
// own with the example sources; the shell is told to exit at the end.

#include "FakeAccessor.h"
#include "StandInWorkspace.h"

#include "backends/shell/ShellProcess.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace NHdl {
namespace test {

struct ShellOnStandIn : ::testing::Test {
    ShellOnStandIn() : shell(&accessor, settings(workspace.directory())) {}
    ~ShellOnStandIn() override { shell.exit(); }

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

    // The sources compiled into a fresh library "work", the current one.
    void compileIntoWork(std::initializer_list<const char*> names)
    {
        ASSERT_TRUE(shell.createLibrary("work"));
        ASSERT_TRUE(shell.setCurrentLibrary("work"));
        for (const char* name : names)
            ASSERT_EQ(1, compile(name)) << name;
    }

    CStandInWorkspace workspace;
    CFakeAccessor accessor;
    CShellProcess shell;
};

} // namespace test
} // namespace NHdl
