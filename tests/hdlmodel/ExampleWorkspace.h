#pragma once
// The model workspace with the example design (examples/hdl) compiled on
// request, and a host that answers stops from a script.

#include "ModelWorkspace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace NHdl {
namespace test {

class ExampleWorkspace : public ModelWorkspace {
public:
    void compileExamples()
    {
        const std::string examples = CSIM_EXAMPLES;
        for (const char* f : {"util_pkg.vhd", "counter.vhd", "blink.v", "top.vhd", "tb_blink.v"})
            ASSERT_TRUE(compile(examples + "/" + f).ok) << f;
    }
};

// Stops answered by a script; records where they were.
class ScriptedHost : public hdlmodel::ISimulationHost {
public:
    std::vector<hdlmodel::Resume> answers;
    std::vector<hdlmodel::StopEvent> stops;
    std::vector<std::vector<hdlmodel::StackFrame>> stacks;
    std::vector<hdlmodel::ReportMessage> messages;
    hdlmodel::Simulation* sim = nullptr;

    hdlmodel::Resume onStop(const hdlmodel::StopEvent& e) override
    {
        stops.push_back(e);
        stacks.push_back(sim->callStack());
        if (answers.empty()) {
            hdlmodel::Resume abort;
            abort.kind = hdlmodel::Resume::Kind::Abort;
            return abort;
        }
        hdlmodel::Resume r = answers.front();
        answers.erase(answers.begin());
        return r;
    }
    void onMessage(const hdlmodel::ReportMessage& m) override { messages.push_back(m); }
};

} // namespace test
} // namespace NHdl
