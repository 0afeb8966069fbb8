#pragma once
// A console reporter that, after the usual table, prints each result next
// to its baseline: the ratio of their times per unit (per call, per byte,
// per list entry), the bound it is held to, how many repetitions the
// figures are the median of, and whether the ratio is inside its bound. A
// ratio outside its bound is marked FAR; the program still exits 0, the
// figures are for reading (docs/performance.md).

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace NHdl {
namespace bench {

struct SRatioRule {
    std::string run;       // benchmark name as reported, e.g. "BM_X/1000"
    std::string baseline;  // the run it is compared with
    double runUnits;       // units of work per iteration of run
    double baselineUnits;  // and of the baseline
    double limit;          // the ratio must not exceed this
    std::string meaning;   // what the ratio says, printed beside it
    // Work of one process alone is compared by its processor time, which
    // another program sharing the processor does not lengthen; exchanges
    // with a child process by the time they take.
    bool processorTime = false;
};

struct SCounterRule {
    std::string run;
    std::string counter;
    double limit;
    std::string meaning;
};

class CRatioReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, so that logs and files stay plain.
    CRatioReporter()
        : benchmark::ConsoleReporter(::isatty(1) ? OO_ColorTabular : OO_Tabular)
    {
    }

    void addRatio(const SRatioRule& rule) { ratios_.push_back(rule); }
    void addCounterLimit(const SCounterRule& rule) { counters_.push_back(rule); }

    // With --benchmark_repetitions each figure is the median of the
    // repetitions: one slow repetition on a shared machine says little.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        benchmark::ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.iterations <= 0)
                continue;
            const bool median = run.run_type == Run::RT_Aggregate;
            if (median && run.aggregate_name != "median")
                continue;
            SResult& r = results_[run.run_name.str()];
            if (r.median && !median)
                continue;
            r.median = median;
            r.repetitions = median ? run.repetitions : 1;
            const double unit = benchmark::GetTimeUnitMultiplier(run.time_unit);
            r.secondsPerIteration = run.GetAdjustedRealTime() / unit;
            r.processorSecondsPerIteration = run.GetAdjustedCPUTime() / unit;
            for (const auto& counter : run.counters)
                r.counters[counter.first] = counter.second.value;
        }
    }

    void Finalize() override
    {
        benchmark::ConsoleReporter::Finalize();
        std::printf("\n%-40s %12s   %-34s %12s %8s %6s %4s %5s\n", "result", "ns/unit", "baseline", "ns/unit",
                    "ratio", "bound", "runs", "clock");
        for (const SRatioRule& rule : ratios_) {
            const auto run = results_.find(rule.run);
            const auto base = results_.find(rule.baseline);
            if (run == results_.end() || base == results_.end())
                continue;
            const double perUnit = run->second.seconds(rule.processorTime) / rule.runUnits * 1e9;
            const double basePerUnit = base->second.seconds(rule.processorTime) / rule.baselineUnits * 1e9;
            const double ratio = perUnit / basePerUnit;
            std::printf("%-40s %12.3f   %-34s %12.3f %8.3f %6.2f %4lld %5s  %s  %s\n", rule.run.c_str(), perUnit,
                        rule.baseline.c_str(), basePerUnit, ratio, rule.limit,
                        static_cast<long long>(run->second.repetitions), rule.processorTime ? "cpu" : "real",
                        ratio <= rule.limit ? "ok " : "FAR", rule.meaning.c_str());
        }
        for (const SCounterRule& rule : counters_) {
            const auto run = results_.find(rule.run);
            if (run == results_.end() || !run->second.counters.count(rule.counter))
                continue;
            const double value = run->second.counters[rule.counter];
            std::printf("%-40s %12s   %-34s %12s %8.3f %6.2f %4lld %5s  %s  %s\n", rule.run.c_str(), "",
                        rule.counter.c_str(), "", value, rule.limit, static_cast<long long>(run->second.repetitions),
                        "", value <= rule.limit ? "ok " : "FAR", rule.meaning.c_str());
        }
        std::fflush(stdout);
    }

private:
    struct SResult {
        bool median = false;
        long long repetitions = 1;
        double secondsPerIteration = 0;
        double processorSecondsPerIteration = 0;
        std::map<std::string, double> counters;
        double seconds(bool processor) const { return processor ? processorSecondsPerIteration : secondsPerIteration; }
    };
    std::vector<SRatioRule> ratios_;
    std::vector<SCounterRule> counters_;
    std::map<std::string, SResult> results_;
};

// BENCHMARK_MAIN with the ratio reporter; `rules` adds the program's rules.
inline int runWithRatios(int argc, char** argv, void (*rules)(CRatioReporter&))
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    CRatioReporter reporter;
    rules(reporter);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
} // namespace NHdl
