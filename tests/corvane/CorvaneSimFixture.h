#pragma once
// Back end A against the stand-in simulator, in a scratch folder of its own,
// with the example designs copied once.

#include "FakeAccessor.h"
#include "FakeHdlFile.h"

#include "backends/corvane/CorvaneProcess.h"
#include "host/MessageLoop.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/VcdCheck.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

namespace NHdl {
namespace {

using test::CFakeHdlFile;

// The example designs, copied once to a folder of their own, so that the
// simulator's files land there and not in the checkout.
inline std::string examplePath(const std::string& name)
{
    static const support::CScratchFolder copy("corvexamples");
    static const bool copied = (copy.copyFilesFrom(EXAMPLE_HDL), true);
    (void)copied;
    return copy.file(name);
}

inline boost::shared_ptr<CFakeHdlFile> vhdlFile(const std::string& name)
{
    boost::shared_ptr<CFakeHdlFile> file = boost::make_shared<CFakeHdlFile>(examplePath(name), "work");
    file->with("HDL File Language", "VHDL").with("HDL File Dialect", "VHDL93");
    return file;
}

inline boost::shared_ptr<CFakeHdlFile> verilogFile(const std::string& name)
{
    boost::shared_ptr<CFakeHdlFile> file = boost::make_shared<CFakeHdlFile>(examplePath(name), "work");
    file->with("HDL File Language", "Verilog");
    return file;
}

inline bool endsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

using support::readFile;

class CorvaneSimTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SSimulatorSettings settings;
        settings.executablePath = CORVANE_SIM;
        settings.workingDirectory = folder_.path();
        process_.reset(new CCorvaneProcess(&accessor_, settings));
    }

    void TearDown() override
    {
        process_.reset();
    }

    // The library "work" with the good example files compiled into it.
    void compileExamples()
    {
        ASSERT_TRUE(process_->createLibrary("work"));
        ASSERT_EQ(1, process_->compileFile(vhdlFile("util_pkg.vhd"))) << accessor_.output->all();
        ASSERT_EQ(1, process_->compileFile(vhdlFile("counter.vhd"))) << accessor_.output->all();
        ASSERT_EQ(1, process_->compileFile(verilogFile("blink.v"))) << accessor_.output->all();
        ASSERT_EQ(1, process_->compileFile(vhdlFile("top.vhd"))) << accessor_.output->all();
    }

    void load()
    {
        compileExamples();
        SDesignTop design;
        design.library = "work";
        design.topLevel = "top";
        ASSERT_TRUE(process_->startSimulation(design)) << accessor_.output->all();
    }

    // A hierarchical name below the root.
    std::string path(const std::string& below) const
    {
        const std::string separator = process_->getPathSeparator();
        std::string out = separator + "top";
        if (!below.empty())
            out += separator + below;
        return out;
    }

    test::CFakeAccessor accessor_;
    support::CScratchFolder folder_{"corvsim"};
    std::unique_ptr<CCorvaneProcess> process_;
};

} // namespace
} // namespace NHdl
