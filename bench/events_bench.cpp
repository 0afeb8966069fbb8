// A million events raised by the managers' path (raise... on the events
// manager) and delivered by processEvents to one host listener, beside the
// least a queue of such events could cost: a list of owned event objects
// with a virtual delivery, filled and drained the same way; and beside the
// same list holding each event by a boost::shared_ptr, the least the shared
// ownership the manager's queue is made of costs. Each once with the
// million queued before the first delivery (the queue outgrows the caches,
// and each event is fetched back from memory) and once in batches of a
// thousand, as a host that delivers often sees them.

#include "BenchRatios.h"

#include "events/EventListeners.h"
#include "events/EventsManager.h"
#include "records/IAccessor.h"
#include "records/SimulatorRecords.h"

#include <boost/shared_ptr.hpp>

#include <malloc.h>

#include <list>
#include <memory>

namespace {

using namespace NHdl;

const int kEvents = 1000000;
const int kBatch = 1000;

// No back end: processEvents never has to wait for one.
class CNoSiblingsAccessor : public IAccessor {
public:
    IEventsManagerInternal* getEventsInternal() override { return nullptr; }
    ICallStackManagerInternal* getCallStackInternal() override { return nullptr; }
    ILibrariesManagerInternal* getLibrariesInternal() override { return nullptr; }
    IWaveformsManagerInternal* getWaveformsInternal() override { return nullptr; }
    ISimulatorProcess* getSimulatorProcess() override { return nullptr; }
    IBreakpointsManagerInternal* getBreakpointsInternal() override { return nullptr; }
    ICompilationManagerInternal* getCompilationInternal() override { return nullptr; }
    IWatchManagerInternal* getWatchInternal() override { return nullptr; }
    boost::shared_ptr<ITrelOutput> getOutput() override { return boost::shared_ptr<ITrelOutput>(); }
    boost::shared_ptr<ITrelLog> getLog() override { return boost::shared_ptr<ITrelLog>(); }
    IHdlProject* getProject() override { return nullptr; }
};

class CLineListener : public IEventCurrectLineChanged {
public:
    void notify(const std::string& file, int line) override
    {
        lines += line;
        bytes += file.size();
    }
    long long lines = 0;
    std::size_t bytes = 0;
};

// Each benchmark starts from a heap of its own, so that its figure does not
// depend on which one ran before it (the repetitions run in random order)
// and left a million blocks of other sizes in the allocator's free lists.
// One untimed pass then takes from the system the memory the timed ones
// reuse.
template <typename Pass>
void settle(Pass pass)
{
    ::malloc_trim(0);
    pass();
}

void BM_Events_RaiseAndDeliver(benchmark::State& state)
{
    CNoSiblingsAccessor accessor;
    CEventsManager events(&accessor);
    CLineListener listener;
    events.registerCurrectLineChanged(&listener, false);
    SSourceLocation location;
    location.valid = true;
    location.file = "/work/hdl/top.vhd";
    const int batch = static_cast<int>(state.range(0));
    auto pass = [&]() {
        for (int i = 0; i < kEvents;) {
            for (const int end = i + batch; i < end; ++i) {
                location.line = i;
                events.raiseCurrectLineChanged(location);
            }
            events.processEvents();
        }
    };
    settle(pass);
    for (auto _ : state)
        pass();
    const long long expected = static_cast<long long>(kEvents) * (kEvents - 1) / 2 * (state.iterations() + 1);
    if (listener.lines != expected || events.queuedEvents() != 0)
        state.SkipWithError("events lost or left in the queue");
    events.registerCurrectLineChanged(&listener, true);
    state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_Events_RaiseAndDeliver)->Arg(kEvents)->Arg(kBatch)->Unit(benchmark::kMillisecond)->UseRealTime();

// The baseline: owned events with copies of their arguments, queued and
// then delivered through a virtual call.
struct SEvent {
    virtual ~SEvent() {}
    virtual void deliver() = 0;
};

struct SLineEvent : SEvent {
    SLineEvent(CLineListener& l, const std::string& f, int n) : listener(l), file(f), line(n) {}
    void deliver() override { listener.notify(file, line); }
    CLineListener& listener;
    std::string file;
    int line;
};

// Filled and drained as the events manager's queue is; `make` holds a new
// event as the queue keeps it.
template <typename Holder, typename Make>
void queueAndDeliver(benchmark::State& state, Make make)
{
    CLineListener listener;
    std::list<Holder> queue;
    const std::string file = "/work/hdl/top.vhd";
    const int batch = static_cast<int>(state.range(0));
    auto pass = [&]() {
        for (int i = 0; i < kEvents;) {
            for (const int end = i + batch; i < end; ++i)
                queue.push_back(make(listener, file, i));
            while (!queue.empty()) {
                queue.front()->deliver();
                queue.pop_front();
            }
        }
    };
    settle(pass);
    for (auto _ : state)
        pass();
    benchmark::DoNotOptimize(listener.lines);
    state.SetItemsProcessed(state.iterations() * kEvents);
}

void BM_Events_PlainQueue(benchmark::State& state)
{
    queueAndDeliver<std::unique_ptr<SEvent> >(state, [](CLineListener& l, const std::string& f, int n) {
        return std::unique_ptr<SEvent>(new SLineEvent(l, f, n));
    });
}
BENCHMARK(BM_Events_PlainQueue)->Arg(kEvents)->Arg(kBatch)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same queue with each event held by a boost::shared_ptr, made as the
// events manager makes its events: the least the shared ownership its
// queue is built on costs, and what the manager's own work is measured
// against.
void BM_Events_SharedQueue(benchmark::State& state)
{
    queueAndDeliver<boost::shared_ptr<SEvent> >(state, [](CLineListener& l, const std::string& f, int n) {
        return boost::shared_ptr<SEvent>(new SLineEvent(l, f, n));
    });
}
BENCHMARK(BM_Events_SharedQueue)->Arg(kEvents)->Arg(kBatch)->Unit(benchmark::kMillisecond)->UseRealTime();

// Against the plain queue the bounds are where the shared ownership puts
// them: the shared queue alone is 1.4 to 1.55 times the plain queue (two
// locked decrements of the count at each release, the count's own block),
// and the manager's own work (its larger events, the listener list's walk
// and purge) adds 1.1 to 1.35 to that: held to 1.5 for a million, where the
// larger events cost memory traffic, and to 1.3 in batches.
void rules(bench::CRatioReporter& reporter)
{
    for (int batch : {kEvents, kBatch}) {
        const std::string size = "/" + std::to_string(batch) + "/real_time";
        const double plainLimit = batch == kEvents ? 2.2 : 2.0;
        const double sharedLimit = batch == kEvents ? 1.5 : 1.3;
        reporter.addRatio({"BM_Events_RaiseAndDeliver" + size, "BM_Events_PlainQueue" + size, kEvents, kEvents,
                           plainLimit, "per event against a plain queue of owned events", true});
        reporter.addRatio({"BM_Events_RaiseAndDeliver" + size, "BM_Events_SharedQueue" + size, kEvents, kEvents,
                           sharedLimit,
                           "per event against the same queue of shared events: the manager's own work", true});
        reporter.addRatio({"BM_Events_SharedQueue" + size, "BM_Events_PlainQueue" + size, kEvents, kEvents, 0,
                           "what the shared ownership costs at the least", true});
    }
}

} // namespace

int main(int argc, char** argv) { return NHdl::bench::runWithRatios(argc, argv, rules); }
