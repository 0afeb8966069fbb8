#pragma once
// A console reporter that, after the usual table, prints each result next
// to its baseline: the ratio of their times per unit (per call, per byte,
// per list entry) and whether it is inside the bound it is held to. A
// ratio far outside its bound is marked FAR; the program still exits 0,
// the figures are for reading (docs/performance.md).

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

    void ReportRuns(const std::vector<Run>& runs) override
    {
        benchmark::ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.iterations <= 0)
                continue;
            SResult& r = results_[run.benchmark_name()];
            r.secondsPerIteration = run.real_accumulated_time / static_cast<double>(run.iterations);
            for (const auto& counter : run.counters)
                r.counters[counter.first] = counter.second.value;
        }
    }

    void Finalize() override
    {
        benchmark::ConsoleReporter::Finalize();
        std::printf("\n%-40s %12s   %-34s %12s %8s %6s\n", "result", "ns/unit", "baseline", "ns/unit", "ratio",
                    "limit");
        for (const SRatioRule& rule : ratios_) {
            const auto run = results_.find(rule.run);
            const auto base = results_.find(rule.baseline);
            if (run == results_.end() || base == results_.end())
                continue;
            const double perUnit = run->second.secondsPerIteration / rule.runUnits * 1e9;
            const double basePerUnit = base->second.secondsPerIteration / rule.baselineUnits * 1e9;
            const double ratio = perUnit / basePerUnit;
            std::printf("%-40s %12.3f   %-34s %12.3f %8.3f %6.2f  %s  %s\n", rule.run.c_str(), perUnit,
                        rule.baseline.c_str(), basePerUnit, ratio, rule.limit, ratio <= rule.limit ? "ok " : "FAR",
                        rule.meaning.c_str());
        }
        for (const SCounterRule& rule : counters_) {
            const auto run = results_.find(rule.run);
            if (run == results_.end() || !run->second.counters.count(rule.counter))
                continue;
            const double value = run->second.counters[rule.counter];
            std::printf("%-40s %12s   %-34s %12s %8.3f %6.2f  %s  %s\n", rule.run.c_str(), "",
                        rule.counter.c_str(), "", value, rule.limit, value <= rule.limit ? "ok " : "FAR",
                        rule.meaning.c_str());
        }
        std::fflush(stdout);
    }

private:
    struct SResult {
        double secondsPerIteration = 0;
        std::map<std::string, double> counters;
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
