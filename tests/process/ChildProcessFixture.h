#pragma once
// CChildProcess against the scripted peer, one peer folder per test. The
// fixture is one class for every file of the suite (the shared cases and
// each platform's), so it is not in an anonymous namespace.

#include "tests/support/ScriptedPeer.h"

#include "host/MessageLoop.h"
#include "process/ChildProcess.h"
#include "tests/support/RecurringWork.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <filesystem>

using NHdl::CChildProcess;
using NHdl::EReplyEnd;
using NHdl::support::CRecurringWork;
using NHdl::support::CScriptedPeer;

class ChildProcessTest : public ::testing::Test {
protected:
    void SetUp() override { kvr::MessageLoop::clear(); kvr::MessageLoop::setIdleHook(nullptr); }
    void TearDown() override { kvr::MessageLoop::clear(); kvr::MessageLoop::setIdleHook(nullptr); }

    // Starts the peer on the script and reads its start-up text up to "> ".
    bool startPeer(CChildProcess& child, const std::string& script, std::string* banner = nullptr)
    {
        if (!child.start(CScriptedPeer::program(), files.script(script), std::string()))
            return false;
        std::string text = child.readUntil("> ").text;
        if (banner)
            *banner = text;
        return true;
    }

    CScriptedPeer files;
};
