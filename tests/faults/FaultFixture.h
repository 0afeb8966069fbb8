#pragma once
// A fault test of either back end (the parameter) on the fault peer, with
// the host's message loop emptied around it.

#include "FaultDialects.h"
#include "FaultPeer.h"

#include "host/MessageLoop.h"

#include <boost/shared_ptr.hpp>
#include <gtest/gtest.h>

namespace NHdl {
namespace test {

class FaultFixture : public ::testing::TestWithParam<SDialect> {
protected:
    void SetUp() override { kvr::MessageLoop::clear(); }
    void TearDown() override
    {
        process_.reset();
        kvr::MessageLoop::clear();
    }

    const SDialect& dialect() const { return GetParam(); }

    // A fresh back end whose programs play the script.
    ISimulatorProcess& make(const std::string& script)
    {
        process_.reset();
        peer_.setScript(script);
        process_ = dialect().create(&accessor_, peer_);
        return *process_;
    }

    CFaultPeer peer_;
    CRecordingAccessor accessor_;
    boost::shared_ptr<ISimulatorProcess> process_;
};

} // namespace test
} // namespace NHdl
