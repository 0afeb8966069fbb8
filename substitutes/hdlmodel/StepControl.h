// Where a run stops for the host (internal): before every sequential
// statement a checkpoint looks for an interrupt, a $stop, the end of a
// step, or a breakpoint on the statement's line, and then calls the
// host's onStop from inside the run. Statements after a stop on the same
// line in the same activation do not stop again.
#pragma once

#include "substitutes/hdlmodel/Simulation.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace hdlmodel {

class Kernel;

class StepControl {
public:
    StepControl(Kernel& kernel, ISimulationHost* const& host, std::atomic<bool>* const& interrupt,
                std::vector<Breakpoint>& breakpoints)
        : kernel_(kernel), host_(host), interrupt_(interrupt), breakpoints_(breakpoints)
    {
    }

    // False when the host answered a stop with an abort.
    bool checkpoint(ProcessInst& p, const Stmt& s);
    // A step begun outside a stop: the next statement anywhere ends it.
    void beginStep(Resume::Kind kind);
    void endStep() { stepKind_ = Resume::Kind::Continue; }
    // Off while a design loads and while a wait's condition is tested.
    bool enabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }
    // $stop: the next statement stops as an interrupt does.
    void requestStop() { stopRequested_ = true; }
    // The process stopped in, while the host is called.
    const ProcessInst* stopped() const { return stopped_; }

private:
    Kernel& kernel_;
    ISimulationHost* const& host_;
    std::atomic<bool>* const& interrupt_;
    std::vector<Breakpoint>& breakpoints_;
    bool enabled_ = false;
    bool stopRequested_ = false;
    const ProcessInst* stopped_ = nullptr;
    Resume::Kind stepKind_ = Resume::Kind::Continue;
    const ProcessInst* stepProc_ = nullptr;
    std::size_t stepDepth_ = 0;
    std::uint64_t stepActivation_ = 0;
    const ProcessInst* suppressProc_ = nullptr;
    int suppressLine_ = 0;
    std::uint64_t suppressActivation_ = 0;
};

} // namespace hdlmodel
