#pragma once
// A console reporter that, after the usual table, prints each result next
// to its baseline: the ratio of their times per unit (per call, per byte,
// per list entry), the bound it is held to, how many repetitions the
// figures are the median of, and whether the ratio is inside its bound. A
// ratio outside its bound is marked FAR and the program exits with 1, as it
// does when a benchmark reports an error (docs/performance.md).

#include "BenchPin.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace NHdl {
namespace bench {

// A limit of 0 prints the ratio for comparison only: it is not judged.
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

// A counter of one run held to a limit, or, with a baseline, the counter
// over the same counter of the baseline run.
struct SCounterRule {
    std::string run;
    std::string counter;
    double limit;
    std::string meaning;
    std::string baseline = std::string();
};

class CRatioReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, so that logs and files stay plain.
    explicit CRatioReporter(int cpu)
        : benchmark::ConsoleReporter(::isatty(1) ? OO_ColorTabular : OO_Tabular), m_cpu(cpu)
    {
    }

    void addRatio(const SRatioRule& rule) { m_ratios.push_back(rule); }
    void addCounterLimit(const SCounterRule& rule) { m_counters.push_back(rule); }

    // With --benchmark_repetitions each figure is the median of the
    // repetitions: one slow repetition on a shared machine says little.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        benchmark::ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) {
                m_errors[run.run_name.str()] = run.error_message;
                continue;
            }
            if (run.iterations <= 0)
                continue;
            const bool median = run.run_type == Run::RT_Aggregate;
            if (median && run.aggregate_name != "median")
                continue;
            SResult& r = m_results[run.run_name.str()];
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
        std::vector<SRow> rows;
        for (const SRatioRule& rule : m_ratios) {
            const auto run = m_results.find(rule.run);
            const auto base = m_results.find(rule.baseline);
            if (run == m_results.end() || base == m_results.end())
                continue;
            SRow row{rule.run, rule.baseline, "", "", 0, rule.limit, run->second.repetitions,
                     rule.processorTime ? "cpu" : "real", rule.meaning};
            const double perUnit = run->second.seconds(rule.processorTime) / rule.runUnits * 1e9;
            const double basePerUnit = base->second.seconds(rule.processorTime) / rule.baselineUnits * 1e9;
            row.perUnit = number(perUnit, "%.3f");
            row.basePerUnit = number(basePerUnit, "%.3f");
            row.value = perUnit / basePerUnit;
            rows.push_back(row);
        }
        for (const SCounterRule& rule : m_counters) {
            const auto run = m_results.find(rule.run);
            if (run == m_results.end() || !run->second.counters.count(rule.counter))
                continue;
            SRow row{rule.run, rule.counter, "", "", run->second.counters[rule.counter], rule.limit,
                     run->second.repetitions, "", rule.meaning};
            if (!rule.baseline.empty()) {
                const auto base = m_results.find(rule.baseline);
                if (base == m_results.end() || !base->second.counters.count(rule.counter) ||
                    base->second.counters[rule.counter] <= 0)
                    continue;
                row.value /= base->second.counters[rule.counter];
                row.baseline = rule.baseline + " " + rule.counter;
            }
            rows.push_back(row);
        }
        int runWidth = 6, baseWidth = 8;
        for (const SRow& row : rows) {
            runWidth = std::max(runWidth, static_cast<int>(row.run.size()));
            baseWidth = std::max(baseWidth, static_cast<int>(row.baseline.size()));
        }
        std::printf("\npinned to CPU %d, with the peers it starts\n", m_cpu);
        if (!rows.empty())
            std::printf("%-*s %12s   %-*s %12s %8s %6s %4s %5s\n", runWidth, "result", "ns/unit", baseWidth,
                        "baseline", "ns/unit", "ratio", "bound", "runs", "clock");
        for (const SRow& row : rows)
            std::printf("%-*s %12s   %-*s %12s %8.3f %6s %4lld %5s  %s  %s\n", runWidth, row.run.c_str(),
                        row.perUnit.c_str(), baseWidth, row.baseline.c_str(), row.basePerUnit.c_str(), row.value,
                        bound(row.limit).c_str(), row.repetitions, row.clock, judge(row.value, row.limit),
                        row.meaning.c_str());
        for (const auto& error : m_errors)
            std::printf("%s failed: %s\n", error.first.c_str(), error.second.c_str());
        if (m_far > 0)
            std::printf("%d figure%s outside %s bound\n", m_far, m_far == 1 ? "" : "s", m_far == 1 ? "its" : "their");
        std::fflush(stdout);
    }

    // A figure outside its bound, or a benchmark that failed.
    bool failed() const { return m_far > 0 || !m_errors.empty(); }

private:
    struct SResult {
        bool median = false;
        long long repetitions = 1;
        double secondsPerIteration = 0;
        double processorSecondsPerIteration = 0;
        std::map<std::string, double> counters;
        double seconds(bool processor) const { return processor ? processorSecondsPerIteration : secondsPerIteration; }
    };

    // One printed line: a ratio of times per unit, or a counter.
    struct SRow {
        std::string run;
        std::string baseline;
        std::string perUnit;
        std::string basePerUnit;
        double value;
        double limit;
        long long repetitions;
        const char* clock;
        std::string meaning;
    };

    static std::string number(double value, const char* format)
    {
        char text[32];
        std::snprintf(text, sizeof text, format, value);
        return text;
    }

    static std::string bound(double limit) { return limit > 0 ? number(limit, "%.2f") : "-"; }

    const char* judge(double value, double limit)
    {
        if (limit <= 0)
            return "   ";
        if (value <= limit)
            return "ok ";
        ++m_far;
        return "FAR";
    }

    int m_cpu;
    int m_far = 0;
    std::vector<SRatioRule> m_ratios;
    std::vector<SCounterRule> m_counters;
    std::map<std::string, SResult> m_results;
    std::map<std::string, std::string> m_errors;
};

// BENCHMARK_MAIN pinned to one CPU, with the ratio reporter; `rules` adds
// the program's rules. Exits with 1 when a figure is FAR or a benchmark
// failed, with 2 when the program cannot be pinned.
inline int runWithRatios(int argc, char** argv, void (*rules)(CRatioReporter&))
{
    std::string error;
    const int cpu = pinToOneCpu(error);
    if (cpu < 0) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
        return 2;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    CRatioReporter reporter(cpu);
    rules(reporter);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.failed() ? 1 : 0;
}

} // namespace bench
} // namespace NHdl
