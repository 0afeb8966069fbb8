// Every list parser of both back ends at 1 000, 10 000 and 100 000
// entries, fed the listings as the two programs print them: back end A's
// object listing wrapped at 78 columns with "\r\n# ", its other replies one
// "# " line per entry after the echo, back end B's one line per entry.
// A parser must grow linearly: the time per entry at 10 000 and 100 000
// is compared with the time per entry at 1 000.

#include "BenchRatios.h"

#include "backends/corvane/CorvaneParsers.h"
#include "backends/shell/ShellParsers.h"

#include <functional>

namespace {

using namespace NHdl;

// One reply of n entries and the number of entries its parser found.
struct SListParser {
    const char* name;
    std::function<std::string(int)> reply;
    std::function<std::size_t(const std::string&)> parse;
};

std::string n(int i) { return std::to_string(i); }

// Library folders as a project names them: longer than a short text's
// inline room at every size, so every size pays for its heap texts.
std::string libraryFolder(int i) { return "/home/designer/projects/cpu/sim/libs/lib" + n(i); }

// "Show": the parent entry, then signals, variables and processes, the
// entries joined by a blank or, where the line would pass 78 columns, by
// a continuation.
std::string corvaneObjectListing(int count)
{
    std::string text = "Show\r\n# {{Architecture ..}";
    std::size_t lineStart = text.find('#');
    for (int i = 0; i < count; ++i) {
        const char* kind = i % 10 == 9 ? "Process" : i % 5 == 4 ? "Variable" : "Signal";
        const std::string entry = std::string("{") + kind + " data_bus_" + n(i) + "}";
        if (text.size() - lineStart + entry.size() > 78) {
            text += "\r\n# ";
            lineStart = text.size() - 2;
        } else {
            text += " ";
        }
        text += entry;
    }
    return text + "}\r\n> ";
}

const std::vector<SListParser>& parsers()
{
    static const std::vector<SListParser> list = {
        {"corvane_objects", corvaneObjectListing,
         [](const std::string& r) { return corvane::parseObjectList(r).size(); }},
        {"corvane_instances",
         [](int count) {
             std::string r = "find instances {/top/*}\r\n# ";
             for (int i = 0; i < count; ++i)
                 r += (i ? " {/top/core_" : "{/top/core_") + n(i) + " (rtl)}";
             return r + "\r\n> ";
         },
         [](const std::string& r) { return corvane::parseInstanceList(r).size(); }},
        {"corvane_mappings",
         [](int count) {
             std::string r = "zund\r\n# Reading corvane.ini\r\n";
             for (int i = 0; i < count; ++i)
                 r += "# \"lib" + n(i) + "\" maps to directory " + libraryFolder(i) + ".\r\n";
             return r + "# Reading /opt/corvane/corvane.ini\r\n# \"ieee\" maps to directory $CORVANE/ieee.\r\n> ";
         },
         // less the standard library listed after them
         [](const std::string& r) { return corvane::parseMappings(r, "lib0").size() - 1; }},
        {"corvane_units",
         [](int count) {
             std::string r = "yast -r -lib work\r\n# Library: work\r\n";
             for (int i = 0; i < count; ++i)
                 r += "# ENTITY alu_stage_" + n(i) + "\r\n# ARCH rtl\r\n";
             return r + "> ";
         },
         [](const std::string& r) { return corvane::parseUnitList(r).size(); }},
        {"corvane_call_stack",
         [](int count) {
             std::string r = "tb\r\n";
             for (int i = 0; i < count; ++i)
                 r += std::string(i ? "# called from " : "# ") + "/home/designer/projects/cpu/hdl/cpu.vhd " + n(i + 1)
                     + " [address 0x1f08] Process :cpu_tb:stim_" + n(i) + "\r\n";
             return r + "> ";
         },
         [](const std::string& r) { return corvane::parseCallStack(r).size(); }},
        {"shell_objects",
         [](int count) {
             std::string r;
             for (int i = 0; i < count; ++i)
                 r += std::string(i % 10 == 0 ? "port" : i % 5 == 4 ? "variable" : "signal") + " top:core:data_bus_"
                     + n(i) + "\n";
             return r + "shl> ";
         },
         [](const std::string& r) { return shell::parseObjectList(r).size(); }},
        {"shell_mappings",
         [](int count) {
             std::string r;
             for (int i = 0; i < count; ++i)
                 r += "lib" + n(i) + ", " + libraryFolder(i) + "\n";
             return r + "WORK, lib0\nshl> ";
         },
         [](const std::string& r) { return shell::parseLibraryMappings(r)->size(); }},
        {"shell_units",
         [](int count) {
             std::string r;
             for (int i = 0; i < count; ++i)
                 r += "entity: 'alu_stage_" + n(i) + "' architecture(s): 'rtl'\n";
             return r + "shl> ";
         },
         [](const std::string& r) { return shell::parseLibraryUnits(r).size(); }},
        {"shell_call_stack",
         [](int count) {
             std::string r;
             for (int i = 0; i < count; ++i)
                 r += "At line " + n(i + 1) + ", file '/home/designer/projects/cpu/hdl/top.vhd' [Break at top:core:stim_"
                     + n(i) + "]\n";
             return r + "shl> ";
         },
         [](const std::string& r) { return shell::parseCallStack(r).size(); }},
        // The back end cuts the prompt before this one.
        {"shell_scopes",
         [](int count) {
             std::string r;
             for (int i = 0; i < count; ++i)
                 r += "top:core_" + n(i) + "\n";
             return r;
         },
         [](const std::string& r) { return shell::parseScopeList(r).size(); }},
    };
    return list;
}

const int kSizes[] = {1000, 10000, 100000};

void parseList(benchmark::State& state, const SListParser* parser)
{
    const int count = static_cast<int>(state.range(0));
    const std::string reply = parser->reply(count);
    std::size_t found = 0;
    for (auto _ : state) {
        found = parser->parse(reply);
        benchmark::DoNotOptimize(found);
    }
    if (found != static_cast<std::size_t>(count))
        state.SkipWithError(("parsed " + std::to_string(found) + " entries").c_str());
    state.SetItemsProcessed(state.iterations() * count);
}

void registerParsers()
{
    for (const SListParser& parser : parsers()) {
        benchmark::internal::Benchmark* b =
            benchmark::RegisterBenchmark((std::string("BM_Parse/") + parser.name).c_str(), parseList, &parser);
        for (int size : kSizes)
            b->Arg(size);
        b->Unit(benchmark::kMicrosecond);
    }
}

void rules(bench::CRatioReporter& reporter)
{
    for (const SListParser& parser : parsers()) {
        const std::string base = std::string("BM_Parse/") + parser.name + "/" + std::to_string(kSizes[0]);
        for (int size : {kSizes[1], kSizes[2]}) {
            reporter.addRatio({std::string("BM_Parse/") + parser.name + "/" + std::to_string(size), base,
                               static_cast<double>(size), static_cast<double>(kSizes[0]), 1.2,
                               "time per entry against 1000 entries (linear: about 1)", true});
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    registerParsers();
    return NHdl::bench::runWithRatios(argc, argv, rules);
}
