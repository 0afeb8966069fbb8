// The event kernel (internal). Time in femtoseconds (delays rounded to the
// resolution), delta cycles at each time. A cycle first applies the
// transactions due now (a changed value is an event), carries the events
// of ports linked to parts of signals, then resumes the processes whose
// wait is satisfied (an event on a net they wait on with their
// until-condition true, or their timeout), in the order of their ids.
// A run ends at its time limit (events at the limit are executed), when
// nothing is scheduled any more, at a finish or at an abort.
#pragma once

#include "substitutes/hdlmodel/PartLinks.h"
#include "substitutes/hdlmodel/Simulation.h"

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace hdlmodel {

class Kernel {
public:
    // What the kernel asks of the processes it runs.
    class Processes {
    public:
        virtual ~Processes() = default;
        virtual void start(ProcessInst& p) = 0;
        virtual void resume(ProcessInst& p) = 0;
        // The until-condition of the wait that p is in.
        virtual bool conditionHolds(ProcessInst& p) = 0;
        // Output kept for the end of a time step ($strobe, $monitor), shown
        // once the values of the step have settled.
        virtual bool endOfStepPending() const = 0;
        virtual void endOfStep() = 0;
    };

    Time now() const { return now_; }
    std::uint64_t delta() const { return delta_; }
    // Counts every cycle: a net's eventCycle equal to it is an event now.
    std::uint64_t cycle() const { return cycle_; }
    Time resolution() const { return resolution_; }
    void setResolution(Time resolution) { resolution_ = resolution; }
    Time roundDelay(Time delay) const;
    // A delay given as a time, or as a number of resolution steps.
    Time delayOf(const Value& v) const;
    void setRecorder(VcdRecorder* vcd) { vcd_ = vcd; }
    void notifyChange(Net& net);

    bool finished() const { return finished_; }
    void finish() { finished_ = true; }
    bool aborted() const { return aborted_; }
    void abort() { aborted_ = true; }
    // Nothing is left to run: the last run ended with nothing scheduled or
    // at a finish.
    bool ended() const { return ended_; }
    void setLimit(Time limit) { limit_ = limit; }

    // A driver's new transactions, in time order; they remove those it
    // projects at or after the first of them. reject > 0: inertial delay;
    // the pending transactions less than reject before the first new one
    // go, but for those just before it that hold its value. True when the
    // owner turned out a second driver of a net of an unresolved type (a
    // signal parameter of a procedure), the first time it does.
    bool schedule(Net& net, const std::vector<Transaction>& transactions, ProcessInst* owner, Time reject);
    // A Verilog blocking assignment: the net changes at once, an event in
    // the next delta; a first value (noEdge) is an event but no edge.
    void setImmediate(Net& net, const Value& value, bool noEdge = false);
    // The value the net (or owner's part of it) will have at `at`.
    Value projected(const Net& net, Time at, const void* owner) const;
    // An event of the net in this cycle (its value set already), listed
    // once in `events`; a transaction of it.
    void markEvent(Net& n, std::vector<Net*>& events) const;
    void markActive(Net& n) const;
    // S'delayed(T): the value the net had T ago (0: before this cycle's event).
    Value delayedValue(const Net& net, Time delay) const;

    void suspendOn(ProcessInst& p, const std::vector<Net*>& nets, const Expr* cond, Time timeout);
    void clearWait(ProcessInst& p);
    // Ends p's wait at `at` (a join whose branches all ended).
    void wakeAt(ProcessInst& p, Time at);

    // The time of the next event; -1 when nothing is scheduled.
    Time nextEventTime() const;
    // Until the limit set, the end of events, a finish or an abort; the
    // processes are started at the first run.
    RunEnd run(const std::vector<std::unique_ptr<ProcessInst>>& processes, Processes& runner);
    PartLinks& partLinks() { return partLinks_; }

private:
    using Timeouts = std::map<Time, std::vector<std::pair<ProcessInst*, std::uint64_t>>>;

    void dropCancelled();
    void keepHistory(Net& n) const;
    void applyDue(std::vector<Net*>& events);
    void wake(const std::vector<Net*>& events, Processes& runner, std::vector<ProcessInst*>& ready);

    VcdRecorder* vcd_ = nullptr;
    PartLinks partLinks_;
    std::map<Time, std::vector<Net*>> txQueue_;
    Timeouts timeouts_;
    std::vector<Net*> immediateNets_;
    Time now_ = 0;
    std::uint64_t delta_ = 0;
    std::uint64_t cycle_ = 0;
    Time resolution_ = kNs;
    Time limit_ = 0;
    bool initialized_ = false;
    bool finished_ = false;
    bool aborted_ = false;
    bool ended_ = false;
};

} // namespace hdlmodel
