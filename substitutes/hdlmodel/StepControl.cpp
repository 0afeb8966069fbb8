/*
 * Decides before a statement runs whether to pause, and hands the pause to the host. checkpoint
 * tests an interrupt first, then an active step, then breakpoints; the host's answer sets the next
 * step. beginStep arms the same step state from outside a stop. The suppress fields remember the
 * last stop, so that its line does not trigger a breakpoint again at once.
 */
#include "substitutes/hdlmodel/StepControl.h"

#include "substitutes/hdlmodel/Kernel.h"

namespace hdlmodel {

void StepControl::beginStep(Resume::Kind kind)
{
    stepKind_ = kind == Resume::Kind::Continue || kind == Resume::Kind::Abort ? Resume::Kind::StepInto : kind;
    // A null stepProc_ matches no process, so even StepOver and StepOut end at the first statement
    // reached.
    stepProc_ = nullptr;
    stepDepth_ = 0;
    stepActivation_ = 0;
}

bool StepControl::checkpoint(ProcessInst& p, const Stmt& s)
{
    Frame& f = p.frames.back();
    f.current = &s;
    if (!enabled_)
        return true;
    const int line = s.line;
    bool stop = false;
    StopReason reason = StopReason::Step;
    int number = 0;
    // The exchange clears the flag as it is read, and both requests merge into one stop.
    if ((interrupt_ && interrupt_->exchange(false)) || stopRequested_) {
        stop = true;
        stopRequested_ = false;
        reason = StopReason::Interrupt;
    } else if (stepKind_ != Resume::Kind::Continue) {
        const std::size_t depth = p.frames.size();
        // Started at depth 2, StepOver stops at depth 2 or 1 and StepOut at 1; another process or
        // a new activation ends either.
        const bool elsewhere = &p != stepProc_ || p.activation != stepActivation_;
        if (stepKind_ == Resume::Kind::StepInto)
            stop = true;
        else if (stepKind_ == Resume::Kind::StepOver)
            stop = elsewhere || depth <= stepDepth_;
        else
            stop = elsewhere || depth < stepDepth_;
    }
    if (!stop && !breakpoints_.empty()) {
        if (&p == suppressProc_ && line == suppressLine_ && p.activation == suppressActivation_) {
            // the statements after a stop on the same line do not stop again
        } else {
            // Reaching another line lifts the suppression, so a loop that comes back to the
            // breakpoint stops again.
            if (&p == suppressProc_)
                suppressProc_ = nullptr;
            for (Breakpoint& b : breakpoints_)
                if (b.enabled && b.line == line && b.file == f.file) {
                    ++b.hits;
                    stop = true;
                    reason = StopReason::Breakpoint;
                    number = b.number;
                    break;
                }
        }
    }
    if (!stop)
        return true;
    stepKind_ = Resume::Kind::Continue;
    suppressProc_ = &p;
    suppressLine_ = line;
    suppressActivation_ = p.activation;
    StopEvent ev;
    ev.reason = reason;
    ev.file = f.file;
    ev.line = line;
    ev.breakpoint = number;
    ev.process = &p;
    stopped_ = &p;
    Resume r;
    if (host_)
        r = host_->onStop(ev);
    stopped_ = nullptr;
    if (r.limit >= 0)
        kernel_.setLimit(r.limit);
    switch (r.kind) {
    case Resume::Kind::Abort:
        kernel_.abort();
        return false;
    case Resume::Kind::StepInto:
    case Resume::Kind::StepOver:
    case Resume::Kind::StepOut:
        stepKind_ = r.kind;
        stepProc_ = &p;
        stepDepth_ = p.frames.size();
        stepActivation_ = p.activation;
        break;
    case Resume::Kind::Continue:
        break;
    }
    return true;
}

} // namespace hdlmodel
