#pragma once
// Back end B against the stand-in shell on the stand-in's own designs
// (tests/shell-sim/designs) beside the examples.

#include "ShellOnStandIn.h"

#include "backends/shell/ShellProcess.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace NHdl {
namespace {

using namespace test;

struct ShellDesigns : ShellOnStandIn {
    ShellDesigns() { workspace.addDesigns(); }

    void compileAll() { compileIntoWork({"calc_pkg.vhd", "leaf.vhd", "mid.vhd", "tb.vhd", "twoarch.vhd", "fin.vhd"}); }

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

};

} // namespace
} // namespace NHdl
