// A million events raised by the managers' path (raise... on the events
// manager) and delivered by processEvents to one host listener, beside the
// least a queue of such events could cost: a list of owned event objects
// with a virtual delivery, filled and drained the same way. Both once with
// the million queued before the first delivery (the queue outgrows the
// caches, and each event is fetched back from memory) and once in batches
// of a thousand, as a host that delivers often sees them.

#include "BenchRatios.h"

#include "events/EventListeners.h"
#include "events/EventsManager.h"
#include "records/IAccessor.h"
#include "records/SimulatorRecords.h"

#include <boost/shared_ptr.hpp>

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
    for (auto _ : state) {
        for (int i = 0; i < kEvents;) {
            for (const int end = i + batch; i < end; ++i) {
                location.line = i;
                events.raiseCurrectLineChanged(location);
            }
            events.processEvents();
        }
    }
    const long long expected = static_cast<long long>(kEvents) * (kEvents - 1) / 2 * state.iterations();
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

void BM_Events_PlainQueue(benchmark::State& state)
{
    CLineListener listener;
    std::list<std::unique_ptr<SEvent> > queue;
    const std::string file = "/work/hdl/top.vhd";
    const int batch = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < kEvents;) {
            for (const int end = i + batch; i < end; ++i)
                queue.emplace_back(new SLineEvent(listener, file, i));
            while (!queue.empty()) {
                queue.front()->deliver();
                queue.pop_front();
            }
        }
    }
    benchmark::DoNotOptimize(listener.lines);
    state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_Events_PlainQueue)->Arg(kEvents)->Arg(kBatch)->Unit(benchmark::kMillisecond)->UseRealTime();

void rules(bench::CRatioReporter& reporter)
{
    for (int batch : {kEvents, kBatch}) {
        const std::string size = "/" + std::to_string(batch) + "/real_time";
        reporter.addRatio({"BM_Events_RaiseAndDeliver" + size, "BM_Events_PlainQueue" + size, kEvents, kEvents, 1.5,
                           "per event against a plain queue of owned events", true});
    }
}

} // namespace

int main(int argc, char** argv) { return NHdl::bench::runWithRatios(argc, argv, rules); }
