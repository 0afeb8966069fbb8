// The kernel: cycles, time, waits and the run and step entries.
#include "substitutes/hdlmodel/SimulationImpl.h"

#include <algorithm>

namespace hdlmodel {

// Adding half a step before the integer division rounds to the nearest multiple of the resolution,
// with halves going up. With a resolution of 10, a delay of 14 gives 19 / 10 = 1 and so 10, 15
// gives 20, and 4 gives 0.
Time Simulation::Impl::roundDelay(Time delay) const
{
    const Time r = sim.resolution_;
    // Also keeps a zero resolution away from the division below.
    if (r <= 1)
        return delay;
    return ((delay + r / 2) / r) * r;
}

// The writer is used without a null test, so a net may be marked traced only while vcd_ is set.
void Simulation::Impl::notifyChange(Net& net)
{
    if (net.traced)
        sim.vcd_->onChange(net, sim.now_);
}

// Enters the process in the waiter list of each net and, unless the timeout is negative, in the
// timeout queue. clearWait must undo this before the process waits again.
void Simulation::Impl::suspendOn(ProcessInst& p, const std::vector<Net*>& nets, const Expr* cond, Time timeout)
{
    p.state = ProcessInst::State::Waiting;
    p.waitNets = nets;
    p.waitCond = cond;
    p.timeout = timeout;
    for (Net* n : nets)
        n->waiters.push_back(&p);
    // The current waitSeq goes in with the entry. Once clearWait raises the counter the entry no
    // longer matches, so the queue never has to be searched to cancel a timeout.
    if (timeout >= 0)
        timeouts[timeout].push_back({&p, p.waitSeq});
}

// Removes one waiter entry per listed net, so a net named twice in the wait is entered twice and
// removed twice.
void Simulation::Impl::clearWait(ProcessInst& p)
{
    for (Net* n : p.waitNets) {
        auto it = std::find(n->waiters.begin(), n->waiters.end(), &p);
        if (it != n->waiters.end())
            n->waiters.erase(it);
    }
    p.waitNets.clear();
    p.waitCond = nullptr;
    p.timeout = -1;
    ++p.waitSeq;
}

void Simulation::Impl::startProcess(ProcessInst& p)
{
    p.started = true;
    p.state = ProcessInst::State::Ready;
    ++p.activation;
    statementsThisActivation = 0;
    p.frames.resize(1);
    p.frames[0].cursors.clear();
    p.frames[0].cursors.push_back(Cursor{&p.decl->body, 0, nullptr, 0, 0, 1});
    runProcess(p, 1);
}

// The old wait is cleared before the body runs, because the body may suspend again and register a
// new one.
void Simulation::Impl::resumeProcess(ProcessInst& p)
{
    clearWait(p);
    p.state = ProcessInst::State::Ready;
    ++p.activation;
    statementsThisActivation = 0;
    // An empty cursor list in the outermost frame means the body ran to its end, so the process
    // starts again from its first statement. Otherwise it goes on where it suspended.
    if (p.frames.size() == 1 && p.frames[0].cursors.empty())
        p.frames[0].cursors.push_back(Cursor{&p.decl->body, 0, nullptr, 0, 0, 1});
    runProcess(p, 1);
}

namespace {

// A transaction an assignment removed (inertial delay) leaves its time in
// the queue; a time with none of its nets' transactions left is no event.
bool transactionAt(const Net& n, Time t)
{
    // Both places are searched because sourceOf can move a waveform from drivers into sources
    // while its time stays in the queue.
    for (const Transaction& x : n.drivers)
        if (x.time == t)
            return true;
    for (const NetSource& src : n.sources)
        for (const Transaction& x : src.waveform)
            if (x.time == t)
                return true;
    return false;
}

bool liveTransactions(const std::pair<const Time, std::vector<Net*>>& at)
{
    return std::any_of(at.second.begin(), at.second.end(), [&](const Net* n) { return transactionAt(*n, at.first); });
}

// A wait that ended before its timeout leaves the timeout behind.
bool liveTimeouts(const std::pair<const Time, std::vector<std::pair<ProcessInst*, std::uint64_t>>>& at)
{
    return std::any_of(at.second.begin(), at.second.end(), [](const std::pair<ProcessInst*, std::uint64_t>& t) {
        return t.first->waitSeq == t.second && t.first->state == ProcessInst::State::Waiting;
    });
}

} // namespace

// Only the front of each queue is cleaned. A dead time behind a live one stays until it gets to
// the front, which is enough because the kernel reads just the earliest entry.
void Simulation::Impl::dropCancelled()
{
    while (!txQueue.empty() && !liveTransactions(*txQueue.begin()))
        txQueue.erase(txQueue.begin());
    while (!timeouts.empty() && !liveTimeouts(*timeouts.begin()))
        timeouts.erase(timeouts.begin());
}

RunEnd Simulation::Impl::runKernel()
{
    // The first run starts the processes once, in list order, before any update or wait is
    // handled. Later runs go straight to the loop.
    if (!initialized) {
        initialized = true;
        ++cycle;
        for (auto& p : d.processes) {
            startProcess(*p);
            if (aborted)
                return RunEnd::Aborted;
            if (finished)
                break;
        }
    }
    while (true) {
        if (aborted)
            return RunEnd::Aborted;
        if (finished) {
            sim.ended_ = true;
            return RunEnd::Finished;
        }
        dropCancelled(); // time moves on to live events only
        const Time now = sim.now_;
        // Work due at the current time means another delta cycle, and time must not move until
        // there is none left.
        const bool pendingNow = !immediateNets.empty() || (!txQueue.empty() && txQueue.begin()->first <= now)
            || (!timeouts.empty() && timeouts.begin()->first <= now);
        Time next = now;
        if (!pendingNow && (!strobes.empty() || monitorStmt)) {
            endOfTimeStep(); // $strobe and $monitor see the settled values of the step
            if (aborted)
                return RunEnd::Aborted;
        }
        if (!pendingNow) {
            if (txQueue.empty() && timeouts.empty()) {
                // With a finite limit an idle model still moves its clock to that limit and isn't
                // marked as ended. Only an unlimited run reports that no events are left.
                if (limit != kForever) {
                    if (limit > now) {
                        sim.now_ = limit;
                        sim.delta_ = 0;
                    }
                    return RunEnd::TimeLimit;
                }
                sim.ended_ = true;
                return RunEnd::NoMoreEvents;
            }
            next = kForever;
            if (!txQueue.empty())
                next = std::min(next, txQueue.begin()->first);
            if (!timeouts.empty())
                next = std::min(next, timeouts.begin()->first);
        }
        // The event stays queued for a later run. At time 30 with a limit of 50 and the next event
        // at 80, the clock stops at 50, and a run to 100 then handles the event.
        if (next > limit) {
            if (limit > now) {
                sim.now_ = limit;
                sim.delta_ = 0;
            }
            return RunEnd::TimeLimit;
        }
        if (next > now) {
            sim.now_ = next;
            sim.delta_ = 0;
        } else {
            ++sim.delta_;
        }
        ++cycle;
        sim.ended_ = false;
        // Update: transactions due now, then the nets changed at once.
        std::vector<Net*> events;
        while (!txQueue.empty() && txQueue.begin()->first <= sim.now_) {
            // The net list is moved out before its entry is erased, since erasing would destroy
            // it.
            std::vector<Net*> nets = std::move(txQueue.begin()->second);
            txQueue.erase(txQueue.begin());
            for (Net* n : nets) {
                if (!n->sources.empty()) { // several drivers: their resolution
                    Value v;
                    updateSources(*n, v);
                    if (!v.sameAs(n->value)) {
                        n->lastValue = n->value;
                        n->value = v;
                        n->eventCycle = cycle;
                        if (std::find(events.begin(), events.end(), n) == events.end())
                            events.push_back(n);
                        notifyChange(*n);
                    }
                    continue;
                }
                const Value* last = nullptr;
                std::size_t taken = 0;
                // The waveform has to be in time order, as the scan stops at the first future
                // transaction. If several are due, the last one gives the value.
                for (const Transaction& t : n->drivers) {
                    if (t.time > sim.now_)
                        break;
                    last = &t.value;
                    ++taken;
                }
                // A net listed again finds its due transactions already taken, and one whose
                // transaction was cancelled finds none, so neither makes an event.
                if (!last)
                    continue;
                // A copy is needed because last points into the waveform that the next line erases
                // from.
                const Value v = *last;
                n->drivers.erase(n->drivers.begin(), n->drivers.begin() + static_cast<std::ptrdiff_t>(taken));
                if (!v.sameAs(n->value)) {
                    n->lastValue = n->value;
                    n->value = v;
                    n->eventCycle = cycle;
                    events.push_back(n);
                    notifyChange(*n);
                }
            }
        }
        // These nets already hold their new value, so it is compared with the one saved before the
        // change. A net that went from 0 to 1 and back to 0 makes no event.
        for (Net* n : immediateNets) {
            n->immediatePending = false;
            if (!n->value.sameAs(n->immediateOld)) {
                n->lastValue = n->immediateOld;
                n->eventCycle = cycle;
                if (std::find(events.begin(), events.end(), n) == events.end())
                    events.push_back(n);
            }
        }
        immediateNets.clear();
        propagateParts(events); // ports connected to parts of signals
        // Wake: waits satisfied by the events, and timeouts due now.
        std::vector<ProcessInst*> ready;
        for (Net* n : events) {
            const std::vector<ProcessInst*> waiters = n->waiters;
            for (ProcessInst* w : waiters) {
                if (w->state != ProcessInst::State::Waiting)
                    continue;
                // A process waiting on several changed nets is resumed once.
                if (std::find(ready.begin(), ready.end(), w) != ready.end())
                    continue;
                if (w->waitCond) {
                    const bool wasDebug = debugEnabled;
                    debugEnabled = false; // a condition is tested, not stepped through
                    const bool go = toCondition(eval(*w->waitCond, *w));
                    debugEnabled = wasDebug;
                    if (!go)
                        continue;
                }
                ready.push_back(w);
            }
        }
        // A timeout resumes the process without testing its condition. Stale entries fail the
        // sequence check, and a process already woken by an event isn't added again.
        while (!timeouts.empty() && timeouts.begin()->first <= sim.now_) {
            auto due = std::move(timeouts.begin()->second);
            timeouts.erase(timeouts.begin());
            for (const auto& t : due)
                if (t.first->waitSeq == t.second && t.first->state == ProcessInst::State::Waiting
                    && std::find(ready.begin(), ready.end(), t.first) == ready.end())
                    ready.push_back(t.first);
        }
        // Sorting by id makes the order of resumption independent of the order of nets and queue
        // entries.
        std::sort(ready.begin(), ready.end(), [](const ProcessInst* a, const ProcessInst* b) { return a->id < b->id; });
        // Processes run only after the updates and the choice of who wakes are complete. What they
        // schedule for the current time is handled in the next delta cycle.
        for (ProcessInst* p : ready) {
            if (p->state != ProcessInst::State::Waiting)
                continue; // a fork branch disabled earlier in this cycle
            resumeProcess(*p);
            if (aborted)
                return RunEnd::Aborted;
            if (finished)
                break;
        }
    }
}

// Being const, this skips cancelled entries instead of erasing them. Each queue is ordered, so its
// first live entry is its earliest: a live transaction at 40, a stale timeout at 25 and a live one
// at 60 give 40. The result is -1 when nothing is left.
Time Simulation::nextEventTime() const
{
    if (!impl_->initialized || !impl_->immediateNets.empty())
        return now_;
    Time next = -1;
    for (const auto& at : impl_->txQueue)
        if (liveTransactions(at)) {
            next = at.first;
            break;
        }
    for (const auto& at : impl_->timeouts)
        if (liveTimeouts(at)) {
            if (next < 0 || at.first < next)
                next = at.first;
            break;
        }
    return next;
}

RunEnd Simulation::run(Time limit)
{
    // Refuses a nested call made while the kernel is still running.
    if (running_)
        return RunEnd::Failed;
    if (impl_->aborted)
        return RunEnd::Aborted;
    running_ = true;
    impl_->limit = limit;
    const RunEnd end = impl_->runKernel();
    impl_->flushWrite();
    running_ = false;
    return end;
}

RunEnd Simulation::step(Resume::Kind kind)
{
    // Continue and Abort name no kind of step, so they are treated as StepInto.
    impl_->stepKind = kind == Resume::Kind::Continue || kind == Resume::Kind::Abort ? Resume::Kind::StepInto : kind;
    impl_->stepProc = nullptr; // not stopped: the next statement anywhere ends the step
    impl_->stepDepth = 0;
    impl_->stepActivation = 0;
    // There is no time limit, so a step may pass over any stretch of time in which no statement
    // runs.
    const RunEnd end = run(kForever);
    // Reset so that a later plain run doesn't stop as if it were stepping.
    impl_->stepKind = Resume::Kind::Continue;
    return end;
}

} // namespace hdlmodel
