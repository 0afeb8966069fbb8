// The HDL model behind the stand-ins on a run whose every signal toggles
// every 500 ns: N registers on one 2 MHz clock, 100 and 1 000 of them,
// with every signal traced into a VCD file and without a trace. The cost
// of a value change must not grow with the number of signals (the ratio
// of the time per change at 1 000 to that at 100), and the memory the
// simulator holds after a traced run must stay within twice the VCD file
// it wrote.
#include "BenchRatios.h"

#include "substitutes/hdlmodel/Library.h"
#include "substitutes/hdlmodel/Simulation.h"
#include "substitutes/hdlmodel/Vcd.h"

#include <malloc.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

using namespace hdlmodel;

namespace {

const int kFew = 100;
const int kMany = 1000;
// Each register toggles at every rising edge of the clock: 200 changes
// per register in 100 us, 400 of the clock.
const Time kRun = 100 * kUs;
const double kChangesPerSignal = 200;

std::string designText(int registers)
{
    return "library ieee;\nuse ieee.std_logic_1164.all;\nentity bench is\nend entity;\n"
           "architecture a of bench is\n  signal clk : std_logic := '0';\nbegin\n"
           "  clk <= not clk after 250 ns;\n"
           "  g: for i in 0 to "
        + std::to_string(registers - 1)
        + " generate\n    signal q : std_logic := '0';\n  begin\n"
          "    process (clk) begin\n      if rising_edge(clk) then\n        q <= not q;\n      end if;\n"
          "    end process;\n  end generate;\nend architecture;\n";
}

// A work library holding the design, in a folder of its own.
class CBenchLibrary {
public:
    explicit CBenchLibrary(int registers)
        : m_dir(std::filesystem::temp_directory_path()
                / ("trel-hdlmodel-bench-" + std::to_string(::getpid()) + "-" + std::to_string(registers)))
    {
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        std::ofstream(m_dir / "std-libraries.ini") << "[Library]\nieee = $CORVANE/ieee\n";
        std::ofstream(m_dir / "bench.vhd") << designText(registers);
        std::string error;
        Library::create((m_dir / "work").string(), &error);
        m_map = std::make_unique<LibraryMap>(m_dir.string(), (m_dir / "std-libraries.ini").string());
        m_ok = compileFile(*m_map, "work", (m_dir / "bench.vhd").string(), Language::Vhdl).ok;
    }
    ~CBenchLibrary()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    bool ok() const { return m_ok; }
    std::unique_ptr<Simulation> load() const
    {
        LoadOptions options;
        options.top = "bench";
        std::vector<Diagnostic> errors;
        return Simulation::load(*m_map, options, errors);
    }
    std::string vcd() const { return (m_dir / "run.vcd").string(); }

private:
    std::filesystem::path m_dir;
    std::unique_ptr<LibraryMap> m_map;
    bool m_ok = false;
};

double changesOf(int registers) { return registers * kChangesPerSignal + 2 * kChangesPerSignal; }

void run(benchmark::State& state, bool traced)
{
    const int registers = static_cast<int>(state.range(0));
    CBenchLibrary library(registers);
    if (!library.ok()) {
        state.SkipWithError("the design does not compile");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<Simulation> sim = library.load();
        std::string error;
        if (!sim || (traced && sim->traceScope(library.vcd(), "", true, &error) != registers + 1)) {
            state.SkipWithError(("no traced simulation: " + error).c_str());
            break;
        }
        state.ResumeTiming();
        sim->run(kRun);
        if (traced)
            sim->vcd().flushAll(sim->now(), &error);
        state.PauseTiming();
        sim.reset();
        state.ResumeTiming();
    }
    state.counters["changes"] = changesOf(registers);
}

void BM_TracedRun(benchmark::State& state) { run(state, true); }
void BM_UntracedRun(benchmark::State& state) { run(state, false); }

// The issue's own figure: a 1 ms run of 1 000 traced signals. The heap in
// use once the run has ended (before the simulation goes) against the
// size of the file.
// Heap in use: the arena's blocks and those of their own mapping (large
// ones, such as a long vector).
std::size_t heapInUse()
{
    const struct mallinfo2 m = ::mallinfo2();
    return m.uordblks + m.hblkhd;
}

void BM_TracedRunMemory(benchmark::State& state)
{
    const int registers = static_cast<int>(state.range(0));
    CBenchLibrary library(registers);
    if (!library.ok()) {
        state.SkipWithError("the design does not compile");
        return;
    }
    double ratio = 0;
    double vcdBytes = 0;
    for (auto _ : state) {
        const std::size_t before = heapInUse();
        std::unique_ptr<Simulation> sim = library.load();
        std::string error;
        if (!sim || sim->traceScope(library.vcd(), "", true, &error) != registers + 1) {
            state.SkipWithError(("no traced simulation: " + error).c_str());
            break;
        }
        sim->run(10 * kRun);
        sim->vcd().flushAll(sim->now(), &error);
        const std::size_t held = heapInUse() - before;
        vcdBytes = static_cast<double>(std::filesystem::file_size(library.vcd()));
        ratio = static_cast<double>(held) / vcdBytes;
    }
    state.counters["memory_per_vcd_byte"] = ratio;
    state.counters["vcd_bytes"] = vcdBytes;
}

BENCHMARK(BM_TracedRun)->Arg(kFew)->Arg(kMany)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UntracedRun)->Arg(kFew)->Arg(kMany)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TracedRunMemory)->Arg(kMany)->Iterations(1)->Unit(benchmark::kMillisecond);

void rules(NHdl::bench::CRatioReporter& reporter)
{
    for (const char* name : {"BM_TracedRun", "BM_UntracedRun"}) {
        const std::string few = std::string(name) + "/" + std::to_string(kFew);
        reporter.addRatio({std::string(name) + "/" + std::to_string(kMany), few, changesOf(kMany), changesOf(kFew),
                           1.3, "time per value change, 1 000 signals against 100 (linear: about 1)", true});
    }
    reporter.addCounterLimit({"BM_TracedRunMemory/" + std::to_string(kMany) + "/iterations:1", "memory_per_vcd_byte",
                              2.0, "heap held after a 1 ms traced run per byte of its VCD file"});
}

} // namespace

int main(int argc, char** argv) { return NHdl::bench::runWithRatios(argc, argv, rules); }
