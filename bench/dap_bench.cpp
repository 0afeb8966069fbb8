// trel-dap beside the plug-in reached directly, in the same run, with the
// stand-in Corvane simulator: the time from a `next` request to its
// `stopped` event against ISimulationManager::stepOver() and the delivery
// of its events; and a `variables` request on a design scope of 10 000
// signals against the same objects and values asked of IWatchManager. The
// ratios say what the protocol, the JSON and the second process cost on
// top of the simulator's own work.

#include "BenchPipes.h"
#include "BenchRatios.h"

#include "apps/dap/DapFraming.h"
#include "apps/common/HostSession.h"
#include "apps/common/PluginLibrary.h"
#include "apps/common/PluginRoot.h"

#include "events/IEventsManager.h"
#include "events/IKickEventManager.h"
#include "host/Logging.h"
#include "managers/IBreakpointsManager.h"
#include "managers/ICompilationManager.h"
#include "managers/ILibrariesManager.h"
#include "managers/ISimulationManager.h"
#include "managers/IWatchManager.h"
#include "plugin/ITrel.h"
#include "plugin/ITrelFactory.h"
#include "records/Records.h"
#include "process/ISimulatorProcessManager.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

using namespace NHdl;
using nlohmann::json;

// Both the number of signals written to wide.vhd and the units per iteration in rules(), so the
// times per signal stay right if it changes.
const int kSignals = 10000;
// Used for the adapter's breakpoint and for the direct plug-in's, so both step from the same
// place. It has to follow the source when lines move in counter.vhd.
const int kCallLine = 27;  // counter.vhd: next_value := increment(value);

// A scratch folder with a project of the example's counter design and a
// design of 10 000 signals, and a working folder for each simulator.
class CScratchProject {
public:
    // Writes the wide design and the project file that both sides load, so they compile the same
    // sources with the same simulator.
    CScratchProject()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "trel-dap-bench.XXXXXX").string();
        if (!::mkdtemp(&pattern[0]))
            throw std::runtime_error("no scratch folder");
        folder_ = pattern.c_str();
        std::ofstream wide(folder_ + "/wide.vhd");
        wide << "library ieee;\nuse ieee.std_logic_1164.all;\nentity wide is\nend entity wide;\n"
                "architecture sim of wide is\n";
        // Declares s0 to s9999, each with the initial value '0'.
        for (int i = 0; i < kSignals; ++i)
            wide << "  signal s" << i << " : std_logic := '0';\n";
        // s0 inverts itself every 5 ns, so the design has events to simulate; the other signals
        // keep their initial value.
        wide << "begin\n  s0 <= not s0 after 5 ns;\nend architecture sim;\n";
        wide.close();
        // The directory macros are string literals joined to their neighbours at compile time, so
        // they have to be defined with their quotes.
        const std::string hdl = TREL_SOURCE_DIR "/examples/hdl/";
        std::ofstream project(path());
        project << "simulator\n{\n    kind 0\n    executable \"" TREL_BUILD_DIR "/substitutes/corvane/corvanesim\"\n"
                   "    workdir work\n}\nfiles\n{\n";
        // The order counts: VHDL wants a unit compiled before those that use it, so the package
        // comes first and top.vhd after the parts of the design.
        for (const std::string& file : {hdl + "util_pkg.vhd", hdl + "counter.vhd", hdl + "blink.v", hdl + "top.vhd",
                                        folder_ + "/wide.vhd"})
            project << "    file\n    {\n        path \"" << file << "\"\n        library work\n    }\n";
        project << "}\ndesigns\n{\n    design\n    {\n        name top\n        unit top\n    }\n"
                   "    design\n    {\n        name wide\n        unit wide\n    }\n}\n";
    }
    ~CScratchProject()
    {
        // Failure to remove the folder is ignored, since a destructor must not throw.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    std::string path() const { return folder_ + "/bench.info"; }
    std::string workdir(const std::string& name) const { return folder_ + "/" + name; }

private:
    std::string folder_;
};

// The users of this folder call project() while they are being built, so it is complete before
// they are. Statics are destroyed in reverse order, so the folder is removed only after the
// adapters and the plug-in have ended.
const CScratchProject& project()
{
    static CScratchProject p;
    return p;
}

// trel-dap as an editor runs it: a child process on two pipes.
class CAdapterProcess {
public:
    CAdapterProcess()
    {
        ::setenv("TREL_BUILD", TREL_BUILD_DIR, 1);
        // The environment is set before this so that the child inherits it. The call fills to_ and
        // from_ with this side's ends of the pipes.
        pid_ = startOnPipes(TREL_DAP_PROGRAM, {}, to_, from_);
    }
    // Asks the adapter to end, then closes the pipes so that it also sees the end of its input,
    // and waits for it so that no zombie is left. An adapter that has already gone makes the
    // request throw, which must not leave a destructor.
    ~CAdapterProcess()
    {
        try {
            request("disconnect");
        } catch (...) {
        }
        ::close(to_);
        ::close(from_);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }

    // Sends a request and reads until `done` says so; the last message.
    json exchange(const std::string& command, const json& arguments, const std::function<bool(const json&)>& done)
    {
        // send() raises seq_, so from here on seq_ is the number of this request and the test
        // below can match the response to it.
        send(command, arguments);
        for (;;) {
            const json m = next();
            // A refused request ends the wait at once; the event the caller waits for might
            // otherwise never come. Messages that are neither a failure nor what done looks for
            // are dropped.
            if (m.value("type", "") == "response" && m.value("request_seq", 0) == seq_ && !m.value("success", false))
                throw std::runtime_error(command + " failed: " + m.value("message", std::string()));
            if (done(m))
                return m;
        }
    }
    json request(const std::string& command, const json& arguments = json::object())
    {
        // send() adds one before use, so the number is known in advance: the first request has seq
        // 1.
        const long long seq = seq_ + 1;
        return exchange(command, arguments, [seq](const json& m) {
            return m.value("type", "") == "response" && m.value("request_seq", 0LL) == seq;
        });
    }
    // Until the stopped event (the response came before it).
    json untilStopped(const std::string& command, const json& arguments = json::object())
    {
        // Looks at events only, so the successful response to the command itself is read and
        // passed over.
        return exchange(command, arguments,
                        [](const json& m) { return m.value("type", "") == "event" && m.value("event", "") == "stopped"; });
    }

private:
    void send(const std::string& command, const json& arguments)
    {
        const std::string frame = dapFrame({{"seq", ++seq_}, {"type", "request"}, {"command", command},
                                            {"arguments", arguments}});
        std::size_t done = 0;
        // A pipe may take only part of a frame, so the rest is offered again. With SIGPIPE ignored
        // in main(), a closed pipe shows up here as a failed write.
        while (done < frame.size()) {
            const ssize_t n = ::write(to_, frame.data() + done, frame.size() - done);
            if (n <= 0)
                throw std::runtime_error("trel-dap went away");
            done += static_cast<std::size_t>(n);
        }
    }
    json next()
    {
        SDapIncoming item;
        // Messages already buffered are handed out before the next read. One read can bring
        // several messages, and reading again too early could block with the wanted one already
        // here. A message split over several reads is put together by the reader.
        while (!reader_.next(item)) {
            char buffer[65536];
            const ssize_t n = ::read(from_, buffer, sizeof buffer);
            if (n <= 0)
                throw std::runtime_error("trel-dap ended its output");
            reader_.feed(buffer, static_cast<std::size_t>(n));
        }
        if (item.kind != SDapIncoming::Message)
            throw std::runtime_error("not DAP from trel-dap: " + item.error);
        return item.message;
    }

    pid_t pid_ = -1;
    int to_ = -1;
    int from_ = -1;
    long long seq_ = 0;
    CDapFrameReader reader_{std::size_t(1) << 30};  // what trel-dap sends, not what it takes
};

// A session of trel-dap stopped at the counter's call (for `next`) or at
// the entry of the wide design (for `variables`).
std::unique_ptr<CAdapterProcess> adapterAt(const std::string& design, const std::string& workdir)
{
    std::unique_ptr<CAdapterProcess> dap(new CAdapterProcess);
    dap->request("initialize", {{"adapterID", "bench"}});
    // Only the wide design stops on entry. The counter design has to run on to its breakpoint, as
    // the steps start there.
    dap->request("launch", {{"project", project().path()}, {"design", design}, {"compile", true},
                            {"workdir", workdir}, {"stopOnEntry", design == "wide"}});
    // Sent before configurationDone, which lets the program run, so the breakpoint is in place in
    // time. json::array keeps the braces from being read as an object: the value is a list with
    // one breakpoint.
    if (design == "top")
        dap->request("setBreakpoints", {{"source", {{"path", TREL_SOURCE_DIR "/examples/hdl/counter.vhd"}}},
                                        {"breakpoints", json::array({{{"line", kCallLine}}})}});
    // Returns once the program stands still, so starting, compiling and loading stay out of the
    // measured loops.
    dap->untilStopped("configurationDone");
    return dap;
}

// The plug-in in this process, reached as trel-dap reaches it.
class CDirectPlugin {
public:
    CDirectPlugin() : session_(TREL_BUILD_DIR)
    {
        std::string error;
        ::setenv("TREL_BUILD", TREL_BUILD_DIR, 1);
        // The three steps run in order and stop at the first that fails, leaving its message in
        // error.
        if (!session_.load(project().path(), error) || !session_.setWorkdir(project().workdir("direct"), error)
            || !(trel_ = CPluginRoot::open(plugin_, {TREL_BUILD_DIR "/libtrel.so"}, factory_, error)))
            throw std::runtime_error(error);
        simulation_ = trel_->getSimulationManager();
        watches_ = trel_->getWatchManager();
        events_ = trel_->getEventsManager();
        // The settings are applied before the libraries are made and the files compiled, as both
        // of those need the simulator.
        trel_->getKickEventManager()->projectChanged();
        trel_->getSimulatorProcessManager()->applySettings(session_.settings());
        const boost::shared_ptr<ILibrariesManager> libraries = trel_->getLibrariesManager();
        libraries->createLibrary("work");
        libraries->mapLibrary("work", "work");
        for (const boost::shared_ptr<CHostFile>& f : session_.files()) {
            // Only a result of 1 counts as compiled; anything else ends the benchmark with the
            // file's name.
            if (trel_->getCompilationManager()->compileFile(f) != 1)
                throw std::runtime_error("the bench design did not compile: " + f->getPath().string());
        }
        // Delivers the events of compiling now, so that they do not fall into the first measured
        // step.
        events_->processEvents();
    }
    ~CDirectPlugin()
    {
        // Closes the simulation and delivers its last events while the plug-in's objects still
        // exist.
        simulation_->close();
        events_->processEvents();
    }

    void load(const std::string& design)
    {
        if (loaded_ == design)
            return;
        if (!simulation_->initialize(session_.findDesign(design)))
            throw std::runtime_error("the design " + design + " did not load");
        if (design == "top") {
            // Made while the counter is loaded: with the wide design loaded
            // (the repetitions run in random order) the simulator refuses a
            // breakpoint in a file that design lacks, and the run below would
            // never stop. Made once, it is set again at every later start.
            if (!breakpointSet_) {
                SFileLine place;
                place.file = TREL_SOURCE_DIR "/examples/hdl/counter.vhd";
                place.line = kCallLine;
                trel_->getBreakpointsManager()->toggleBreakpoint(place);
                breakpointSet_ = !trel_->getBreakpointsManager()->getBreakpoints().empty();
                if (!breakpointSet_)
                    throw std::runtime_error("the breakpoint in the counter was refused");
            }
            simulation_->run();
        }
        settle();
        loaded_ = design;
    }
    void stepOver()
    {
        simulation_->stepOver();
        settle();
    }
    std::size_t values(const std::string& scope)
    {
        std::size_t bytes = 0;
        for (const SObject& o : watches_->getScopeObjects(scope))
            bytes += watches_->getObjectValue(o.name).size();
        return bytes;
    }
    std::string root() { return watches_->getStructureNodes(std::string()).front()->getName(); }

private:
    // Called after each load and each step, so the delivery of the events is part of the time of
    // stepOver(), as the stopped event is part of the time of next.
    void settle()
    {
        events_->processEvents();
        kvr::Logging::resetAll();
    }

    // Members are destroyed in reverse order, so the managers below are released before factory_
    // and plugin_, which they come from.
    CHostSession session_;
    CPluginLibrary plugin_;
    boost::shared_ptr<ITrelFactory> factory_;
    ITrel* trel_ = nullptr;
    boost::shared_ptr<ISimulationManager> simulation_;
    boost::shared_ptr<IWatchManager> watches_;
    boost::shared_ptr<IEventsManager> events_;
    std::string loaded_;
    bool breakpointSet_ = false;
};

// Built on first use, so the compilation falls outside the timed loops. Both direct benchmarks
// share the object and switch designs with load().
CDirectPlugin& direct()
{
    static CDirectPlugin p;
    return p;
}

// One session for all calls of the benchmark: each next goes on from where the last one stopped.
CAdapterProcess& dapStepping()
{
    static std::unique_ptr<CAdapterProcess> dap = adapterAt("top", project().workdir("dap-top"));
    return *dap;
}

// A session and working folder of its own, so that its simulator does not meet the files of the
// stepping session or of the direct plug-in.
CAdapterProcess& dapWide()
{
    static std::unique_ptr<CAdapterProcess> dap = adapterAt("wide", project().workdir("dap-wide"));
    return *dap;
}

// One iteration lasts from writing the request to reading the stopped event, with the response
// read on the way.
void BM_DapNext(benchmark::State& state)
{
    CAdapterProcess& dap = dapStepping();
    for (auto _ : state) {
        const json stopped = dap.untilStopped("next", {{"threadId", 1}});
        benchmark::DoNotOptimize(stopped);
    }
}
BENCHMARK(BM_DapNext)->Unit(benchmark::kMicrosecond);

// The baseline of BM_DapNext: the same design stepped from the same breakpoint, without protocol
// or second process.
void BM_ITrelStepOver(benchmark::State& state)
{
    CDirectPlugin& plugin = direct();
    plugin.load("top");
    for (auto _ : state)
        plugin.stepOver();
}
BENCHMARK(BM_ITrelStepOver)->Unit(benchmark::kMicrosecond);

// The wide design's scope as an editor opens it: Design, then the root.
int wideReference(CAdapterProcess& dap)
{
    // 0 stands for not asked yet, as DAP gives positive references to things that have children.
    // The value can be kept because the wide session stays stopped at its entry, and references
    // hold while the program is stopped.
    static int reference = 0;
    if (reference)
        return reference;
    dap.request("stackTrace", {{"threadId", 1}});
    const json scopes = dap.request("scopes", {{"frameId", 1}});
    // The design is the second of the scopes, and its first variable is the root, whose reference
    // is the one measured.
    const int design = scopes["body"]["scopes"][1]["variablesReference"];
    const json roots = dap.request("variables", {{"variablesReference", design}});
    reference = roots["body"]["variables"][0]["variablesReference"];
    return reference;
}

// The time covers the adapter's collecting of the values, the JSON on both sides and the pipes,
// since the reply is parsed before its variables are counted.
void BM_DapVariables10k(benchmark::State& state)
{
    CAdapterProcess& dap = dapWide();
    const int reference = wideReference(dap);
    std::size_t count = 0;
    for (auto _ : state) {
        const json variables = dap.request("variables", {{"variablesReference", reference}});
        count = variables["body"]["variables"].size();
    }
    if (count < kSignals)
        state.SkipWithError("the scope has fewer than 10 000 variables");
}
BENCHMARK(BM_DapVariables10k)->Unit(benchmark::kMillisecond);

void BM_ITrelValues10k(benchmark::State& state)
{
    CDirectPlugin& plugin = direct();
    plugin.load("wide");
    const std::string scope = plugin.root();
    std::size_t bytes = 0;
    for (auto _ : state)
        bytes = plugin.values(scope);
    // Every value is at least one character long, so fewer bytes than signals means that values
    // are missing.
    if (bytes < kSignals)
        state.SkipWithError("fewer than 10 000 values");
}
BENCHMARK(BM_ITrelValues10k)->Unit(benchmark::kMillisecond);

// The names have no /real_time ending because UseRealTime is not called above. The reporter still
// compares elapsed time, as processorTime stays false, and so counts the work of the other
// processes.
void rules(bench::CRatioReporter& reporter)
{
    reporter.addRatio({"BM_DapNext", "BM_ITrelStepOver", 1, 1, 5.0,
                       "a next request to its stopped event, against stepOver() and its events"});
    // With kSignals units on both sides the table shows the time per signal: a request of 30 ms
    // appears as 3000 ns. The ratio is the same as for whole requests.
    reporter.addRatio({"BM_DapVariables10k", "BM_ITrelValues10k", kSignals, kSignals, 3.0,
                       "a variables request of 10 000 signals, against their values asked directly"});
}

} // namespace

int main(int argc, char** argv)
{
    // A simulator or an adapter that went away must not end the benchmark
    // with SIGPIPE; the write fails instead.
    ::signal(SIGPIPE, SIG_IGN);
    return NHdl::bench::runWithRatios(argc, argv, rules);
}
