#pragma once
// A back end A driving a scripted peer, with the fake accessor's output
// window and log at hand.

#include "FakeAccessor.h"
#include "PeerSession.h"

#include "backends/corvane/CorvaneProcess.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace NHdl {

class CorvaneProcessTest : public ::testing::Test {
protected:
    static const char* workingDirectory() { return "/work/sim"; }

    // A back end whose executable is a launcher of the peer playing the
    // given blocks; the program is not started.
    CCorvaneProcess& launch(const std::string& blocks, const std::string& launcherPath = "trel")
    {
        process_.reset();
        accessor_.output->lines.clear();
        accessor_.log->commands.clear();
        accessor_.log->replies.clear();
        peer_.reset(new test::CPeerSession(blocks, launcherPath));
        SSimulatorSettings settings;
        settings.executablePath = peer_->executable();
        settings.workingDirectory = workingDirectory();
        process_.reset(new CCorvaneProcess(&accessor_, settings));
        return *process_;
    }

    // Another back end for the same peer, named by another path.
    CCorvaneProcess& relaunchWith(const std::string& executablePath)
    {
        SSimulatorSettings settings;
        settings.executablePath = executablePath;
        settings.workingDirectory = workingDirectory();
        process_.reset(new CCorvaneProcess(&accessor_, settings));
        return *process_;
    }

    // Starts the program through a mapping listing, then forgets what the
    // output window got so far; returns the transcript's length.
    std::size_t start(CCorvaneProcess& process)
    {
        process.getLibraryMappings();
        accessor_.output->lines.clear();
        return peer_->transcript().size();
    }

    test::CPeerSession& peer() { return *peer_; }
    test::CRecordingOutput& output() { return *accessor_.output; }
    test::CRecordingLog& log() { return *accessor_.log; }

    void TearDown() override { process_.reset(); }

    test::CFakeAccessor accessor_;
    std::unique_ptr<test::CPeerSession> peer_;
    std::unique_ptr<CCorvaneProcess> process_;
};

} // namespace NHdl
