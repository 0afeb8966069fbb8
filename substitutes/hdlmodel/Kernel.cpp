/*
 * Runs simulated time as a series of cycles, each applying due value changes to nets and then
 * resuming the processes those changes or a timeout release. Assignments reach it through
 * schedule, which queues transactions by time, or setImmediate, which changes the net at once and
 * leaves the event to the next cycle; waits enter through suspendOn and wakeAt. Cancelled work is
 * not searched out of the time queues: entries go stale, recognised by missing transactions or an
 * outdated waitSeq, and are dropped later. The cycle number ties the steps together, since nets
 * and processes are stamped with it to be listed once per cycle.
 */
#include "substitutes/hdlmodel/Kernel.h"

#include "substitutes/hdlmodel/Resolution.h"
#include "substitutes/hdlmodel/Vcd.h"

#include <algorithm>

namespace hdlmodel {

namespace {

// A transaction an assignment removed (inertial delay) leaves its time in
// the queue; a time with none of its nets' transactions left is no event.
bool transactionAt(const Net& n, Time t)
{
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
    // One live net is enough to keep the time, even if others queued there lost their
    // transactions.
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

// Rounds to the nearest multiple of the resolution, halves upwards: with a resolution of 1000,
// 1499 gives 1000, 1500 gives 2000 and 400 gives 0, a delta delay.
Time Kernel::roundDelay(Time delay) const
{
    const Time r = resolution_;
    if (r <= 1)
        return delay;
    return ((delay + r / 2) / r) * r;
}

// A time value is returned unrounded; a plain number counts resolution steps, so 5 at a resolution
// of 1000 is 5000.
Time Kernel::delayOf(const Value& v) const
{
    if (v.kind == Value::Kind::Time)
        return v.i;
    return toInteger(v) * resolution_;
}

// Call it after net.value and now_ are set, as the recorder gets the net itself and the current
// time.
void Kernel::notifyChange(Net& net)
{
    if (net.traced && vcd_)
        vcd_->onChange(net, now_);
}

bool Kernel::schedule(Net& net, const std::vector<Transaction>& txs, ProcessInst* owner, Time reject)
{
    // The code below reads txs.front(), which needs at least one transaction.
    if (txs.empty())
        return false;
    std::vector<Transaction>* wave = &net.drivers;
    bool clash = false;
    // Without an owner, or when sourceOf returns none, the transactions go to the net's single
    // waveform in net.drivers.
    if (owner) {
        if (NetSource* src = sourceOf(net, owner, &clash))
            wave = &src->waveform;
        if (clash)
            net.multiReported = true;
    }
    const Time first = txs.front().time;
    // Removing whatever is due at or after the first new time also keeps the waveform sorted once
    // the new ones are appended, which applyDue relies on when it stops at the first later
    // transaction.
    wave->erase(std::remove_if(wave->begin(), wave->end(), [&](const Transaction& t) { return t.time >= first; }),
                wave->end());
    // Example: pending 6:'0', 7:'1', 8:'1', new 10:'1', reject 5. The chain covers 7 and 8, which
    // stay; 6 is not before 10 - 5 and goes. Were the new value '0', the chain would be empty and
    // all three would go.
    if (reject > 0) {
        std::size_t chain = wave->size(); // the run just before the new one that holds its value stays
        while (chain > 0 && (*wave)[chain - 1].value.sameAs(txs.front().value))
            --chain;
        std::vector<Transaction> kept;
        for (std::size_t k = 0; k < wave->size(); ++k)
            if (k >= chain || (*wave)[k].time < first - reject)
                kept.push_back((*wave)[k]);
        *wave = std::move(kept);
    }
    for (const Transaction& t : txs) {
        wave->push_back(t);
        std::vector<Net*>& at = txQueue_[t.time];
        // Catches just a net repeated back to back; a net listed twice otherwise is harmless for a
        // single waveform, since applyDue finds nothing due the second time.
        if (at.empty() || at.back() != &net)
            at.push_back(&net);
    }
    return clash;
}

void Kernel::setImmediate(Net& net, const Value& value, bool noEdge)
{
    // The old value is saved at the first change since the last cycle, so 0 to 1 and back to 0
    // compares equal in applyDue and gives no event. The noEdge flag of that first call also holds
    // for later ones.
    if (!net.immediatePending) {
        net.immediatePending = true;
        net.immediateOld = net.value;
        net.immediateNoEdge = noEdge;
        immediateNets_.push_back(&net);
    }
    if (!net.value.sameAs(value)) {
        net.value = value;
        notifyChange(net);
    }
}

Value Kernel::projected(const Net& net, Time at, const void* owner) const
{
    const Value* v = &net.value;
    const std::vector<Transaction>* wave = &net.drivers;
    if (owner && !net.sources.empty()) {
        // a part assigned by one of several drivers keeps the rest of that driver's value
        for (const NetSource& src : net.sources)
            if (src.owner == owner) {
                v = &src.value;
                wave = &src.waveform;
            }
    }
    // Later transactions override earlier ones: with value 0 and pending 5:1 and 8:0, asking for
    // time 6 gives 1.
    for (const Transaction& t : *wave)
        if (t.time <= at)
            v = &t.value;
    return *v;
}

namespace {

bool staleWaiter(const std::pair<ProcessInst*, std::uint64_t>& w)
{
    return w.first->waitSeq != w.second || w.first->state != ProcessInst::State::Waiting;
}

// A net whose events are rare keeps the entries of the waits that ended
// elsewhere; they go once they are as many as the list was long after
// the last clean-up.
void dropStaleWaiters(Net& n)
{
    n.waiters.erase(std::remove_if(n.waiters.begin(), n.waiters.end(), staleWaiter), n.waiters.end());
    // Doubling spreads the cost of clean-ups: 20 live entries put the next one at 40, and 5 put it
    // at the minimum of 16.
    n.waitersCompactAt = std::max<std::size_t>(16, 2 * n.waiters.size());
}

} // namespace

// The timeout is an absolute time, negative for none. With no nets and no timeout, as at a fork's
// join, just wakeAt can end the wait. waitSeq is stored but not advanced here; clearWait does
// that.
void Kernel::suspendOn(ProcessInst& p, const std::vector<Net*>& nets, const Expr* cond, Time timeout)
{
    p.state = ProcessInst::State::Waiting;
    p.waitNets = nets;
    p.waitCond = cond;
    p.timeout = timeout;
    for (Net* n : nets) {
        if (n->waiters.size() >= n->waitersCompactAt)
            dropStaleWaiters(*n);
        n->waiters.push_back({&p, p.waitSeq});
    }
    if (timeout >= 0)
        timeouts_[timeout].push_back({&p, p.waitSeq});
}

// Advancing waitSeq invalidates the entries in nets and timeouts together, without searching for
// them. The state is left alone, so the caller sets it.
void Kernel::clearWait(ProcessInst& p)
{
    p.waitNets.clear(); // its entries in the nets' waiters are stale from here on
    p.waitCond = nullptr;
    p.timeout = -1;
    ++p.waitSeq;
}

// Does not resume p here: with at equal to now, p goes on in the next delta cycle. waitSeq stays,
// so the wait's other entries remain live and the first to come due wins.
void Kernel::wakeAt(ProcessInst& p, Time at)
{
    if (p.state != ProcessInst::State::Waiting)
        return;
    p.timeout = at;
    timeouts_[at].push_back({&p, p.waitSeq});
}

// Strips dead times from the front alone, which suffices because run looks at the earliest entry;
// dead ones further back wait their turn.
void Kernel::dropCancelled()
{
    while (!txQueue_.empty() && !liveTransactions(*txQueue_.begin()))
        txQueue_.erase(txQueue_.begin());
    while (!timeouts_.empty() && !liveTimeouts(*timeouts_.begin()))
        timeouts_.erase(timeouts_.begin());
}

Time Kernel::nextEventTime() const
{
    // Before the first run the processes are still to be started, and immediate changes still owe
    // their event, both at the current time.
    if (!initialized_ || !immediateNets_.empty())
        return now_;
    Time next = -1;
    for (const auto& at : txQueue_)
        if (liveTransactions(at)) {
            next = at.first;
            break;
        }
    // Maps are ordered by time, so the first live entry is the earliest of its queue.
    for (const auto& at : timeouts_)
        if (liveTimeouts(at)) {
            if (next < 0 || at.first < next)
                next = at.first;
            break;
        }
    return next;
}

// A net's event of this cycle, listed once: its eventCycle says whether it is.
void Kernel::markEvent(Net& n, std::vector<Net*>& events) const
{
    n.lastEventTime = now_;
    // Done before the check below, so a second change in the same cycle still updates the history.
    keepHistory(n);
    if (n.eventCycle == cycle_)
        return;
    n.eventCycle = cycle_;
    events.push_back(&n);
}

// A transaction that repeats the present value makes the net active without an event.
void Kernel::markActive(Net& n) const
{
    n.lastActiveTime = now_;
    n.activeCycle = cycle_;
}

void Kernel::keepHistory(Net& n) const
{
    if (n.historyWindow <= 0)
        return;
    // Delta cycles at one time share an entry, which ends up with the last value of that time.
    if (!n.history.empty() && n.history.back().first == now_)
        n.history.back().second = n.value;
    else
        n.history.emplace_back(now_, n.value);
    // one value from before the window stays: the value at its start
    while (n.history.size() > 2 && n.history[1].first <= now_ - n.historyWindow)
        n.history.pop_front();
}

Value Kernel::delayedValue(const Net& n, Time delay) const
{
    if (delay <= 0) // 'delayed(0 ns): the value before the event of this cycle
        return n.eventCycle == cycle_ ? n.lastValue : n.value;
    // At time 100 with a delay of 30, entries 50:'1' and 80:'0' give '1', as 80 is later than 70.
    // A delay longer than historyWindow may miss entries already dropped.
    const Value* v = &n.initial;
    for (const auto& h : n.history) {
        if (h.first > now_ - delay)
            break;
        v = &h.second;
    }
    return *v;
}

// Transactions due now, then the nets changed at once, then the ports
// linked to parts of what changed.
void Kernel::applyDue(std::vector<Net*>& events)
{
    while (!txQueue_.empty() && txQueue_.begin()->first <= now_) {
        std::vector<Net*> nets = std::move(txQueue_.begin()->second);
        txQueue_.erase(txQueue_.begin());
        for (Net* n : nets) {
            if (!n->sources.empty()) { // several drivers: their resolution
                markActive(*n);
                const Value v = updateSources(*n, now_);
                if (!v.sameAs(n->value)) {
                    n->lastValue = n->value;
                    n->value = v;
                    markEvent(*n, events);
                    notifyChange(*n);
                }
                continue;
            }
            const Value* last = nullptr;
            std::size_t taken = 0;
            for (const Transaction& t : n->drivers) {
                if (t.time > now_)
                    break;
                last = &t.value;
                ++taken;
            }
            // The transaction was removed after queuing, or taken through an earlier listing of
            // this net.
            if (!last)
                continue;
            markActive(*n);
            // A copy, because last points into the waveform that the next statement erases from.
            const Value v = *last;
            n->drivers.erase(n->drivers.begin(), n->drivers.begin() + static_cast<std::ptrdiff_t>(taken));
            if (!v.sameAs(n->value)) {
                n->lastValue = n->value;
                n->value = v;
                markEvent(*n, events);
                notifyChange(*n);
            }
        }
    }
    for (Net* n : immediateNets_) {
        n->immediatePending = false;
        if (!n->value.sameAs(n->immediateOld)) {
            // With noEdge the old value is made equal to the new one, so there is an event but no
            // transition to see.
            n->lastValue = n->immediateNoEdge ? n->value : n->immediateOld;
            markEvent(*n, events);
        }
    }
    immediateNets_.clear();
    partLinks_.propagate(events, *this);
}

// Waits the events satisfy, and timeouts due now.
void Kernel::wake(const std::vector<Net*>& events, Processes& runner, std::vector<ProcessInst*>& ready)
{
    for (Net* n : events) {
        // A condition may start a wait elsewhere (a function call), which
        // adds to this list: look through a copy of the live entries.
        dropStaleWaiters(*n);
        const std::vector<std::pair<ProcessInst*, std::uint64_t>> waiters = n->waiters;
        for (const auto& entry : waiters) {
            ProcessInst* w = entry.first;
            // readyCycle keeps a process waiting on two changed nets from being resumed twice.
            if (staleWaiter(entry) || w->readyCycle == cycle_)
                continue;
            // The process stays in its wait, and its entry in the net's list remains for the next
            // event.
            if (w->waitCond && !runner.conditionHolds(*w))
                continue;
            w->readyCycle = cycle_;
            ready.push_back(w);
        }
    }
    // A timeout ends the wait whatever its condition says.
    while (!timeouts_.empty() && timeouts_.begin()->first <= now_) {
        auto due = std::move(timeouts_.begin()->second);
        timeouts_.erase(timeouts_.begin());
        for (const auto& t : due)
            if (t.first->waitSeq == t.second && t.first->state == ProcessInst::State::Waiting
                && t.first->readyCycle != cycle_) {
                t.first->readyCycle = cycle_;
                ready.push_back(t.first);
            }
    }
    // Resuming by id makes the order independent of which net or timeout released a process.
    std::sort(ready.begin(), ready.end(), [](const ProcessInst* a, const ProcessInst* b) { return a->id < b->id; });
}

RunEnd Kernel::run(const std::vector<std::unique_ptr<ProcessInst>>& processes, Processes& runner)
{
    if (!initialized_) {
        initialized_ = true;
        ++cycle_;
        for (const auto& p : processes) {
            runner.start(*p);
            if (aborted_)
                return RunEnd::Aborted;
            if (finished_)
                break;
        }
    }
    while (true) {
        if (aborted_)
            return RunEnd::Aborted;
        if (finished_) {
            ended_ = true;
            return RunEnd::Finished;
        }
        dropCancelled(); // time moves on to live events only
        const Time now = now_;
        const bool pendingNow = !immediateNets_.empty() || (!txQueue_.empty() && txQueue_.begin()->first <= now)
            || (!timeouts_.empty() && timeouts_.begin()->first <= now);
        Time next = now;
        // Reached when no further delta cycle is due at this time, before time moves on or the run
        // returns.
        if (!pendingNow && runner.endOfStepPending()) {
            runner.endOfStep(); // $strobe and $monitor see the settled values of the step
            if (aborted_)
                return RunEnd::Aborted;
        }
        if (!pendingNow) {
            if (txQueue_.empty() && timeouts_.empty()) {
                // With a limit set, time still advances to it and the run counts as limited, not
                // ended.
                if (limit_ != kForever) {
                    if (limit_ > now) {
                        now_ = limit_;
                        delta_ = 0;
                    }
                    return RunEnd::TimeLimit;
                }
                ended_ = true;
                return RunEnd::NoMoreEvents;
            }
            next = kForever;
            if (!txQueue_.empty())
                next = std::min(next, txQueue_.begin()->first);
            if (!timeouts_.empty())
                next = std::min(next, timeouts_.begin()->first);
        }
        // Strictly greater, so events at the limit run. With limit 100 and the next event at 120,
        // time stops at 100 and the event stays queued for a later run; the inner check keeps time
        // from going back.
        if (next > limit_) {
            if (limit_ > now) {
                now_ = limit_;
                delta_ = 0;
            }
            return RunEnd::TimeLimit;
        }
        if (next > now) {
            now_ = next;
            delta_ = 0;
        } else {
            ++delta_;
        }
        // Must come before applyDue and wake, which compare their stamps with the new number.
        ++cycle_;
        ended_ = false;
        std::vector<Net*> events;
        applyDue(events);
        std::vector<ProcessInst*> ready;
        wake(events, runner, ready);
        for (ProcessInst* p : ready) {
            if (p->state != ProcessInst::State::Waiting)
                continue; // a fork branch disabled earlier in this cycle
            runner.resume(*p);
            if (aborted_)
                return RunEnd::Aborted;
            // The remaining ready processes are not resumed; the top of the loop returns Finished.
            if (finished_)
                break;
        }
    }
}

} // namespace hdlmodel
