// Every list parser of both back ends at 1 000, 10 000 and 100 000
// entries. A parser must grow linearly: the time per entry at 10 000 and
// 100 000 is compared with the time per entry at 1 000.

#include "BenchRatios.h"

#include "backends/corvane/CorvaneParsers.h"
#include "backends/shell/ShellLibraryGrammars.h"
#include "backends/shell/ShellObjectGrammars.h"
#include "backends/shell/ShellRunGrammars.h"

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

const std::vector<SListParser>& parsers()
{
    static const std::vector<SListParser> list = {
        {"corvane_objects",
         [](int count) {
             std::string r = "Show\r\n# {";
             for (int i = 0; i < count; ++i)
                 r += "{Signal s" + n(i) + "} ";
             return r + "}\r\n> ";
         },
         [](const std::string& r) { return corvane::parseObjectList(r).size(); }},
        {"corvane_instances",
         [](int count) {
             std::string r = "find instances {*}\r\n# ";
             for (int i = 0; i < count; ++i)
                 r += "{/top/u" + n(i) + " (rtl)} ";
             return r + "\r\n> ";
         },
         [](const std::string& r) { return corvane::parseInstanceList(r).size(); }},
        {"corvane_mappings",
         [](int count) {
             std::string r = "zund\r\n# Reading corvane.ini\r\n";
             for (int i = 0; i < count; ++i)
                 r += "# \"lib" + n(i) + "\" maps to directory /w/lib" + n(i) + ".\r\n";
             return r + "> ";
         },
         [](const std::string& r) { return corvane::parseMappings(r, "lib0").size(); }},
        {"corvane_units",
         [](int count) {
             std::string r = "yast -r -lib work\r\n";
             for (int i = 0; i < count; ++i)
                 r += "# ENTITY e" + n(i) + "\r\n# ARCH rtl\r\n";
             return r + "> ";
         },
         [](const std::string& r) { return corvane::parseUnitList(r).size(); }},
        {"corvane_call_stack",
         [](int count) {
             std::string r = "tb\r\n";
             for (int i = 0; i < count; ++i)
                 r += "#    called from /work/cpu.vhd " + n(i + 1) + " [address 0x1f08] Process :tb:p" + n(i) + "\r\n";
             return r + "> ";
         },
         [](const std::string& r) { return corvane::parseCallStack(r).size(); }},
        {"shell_objects",
         [](int count) {
             std::string r;
             for (int i = 0; i < count; ++i)
                 r += "signal top:s" + n(i) + "\n";
             return r + "shl> ";
         },
         [](const std::string& r) { return parseShellObjectList(r).size(); }},
        {"shell_mappings",
         [](int count) {
             std::string r;
             for (int i = 0; i < count; ++i)
                 r += "lib" + n(i) + ", c:/libs/lib" + n(i) + "\n";
             return r + "WORK, lib0\nshl> ";
         },
         [](const std::string& r) { return parseShellLibraryMappings(r)->size(); }},
        {"shell_units",
         [](int count) {
             std::string r;
             for (int i = 0; i < count; ++i)
                 r += "entity: 'e" + n(i) + "' architecture(s): 'rtl'\n";
             return r + "shl> ";
         },
         [](const std::string& r) { return parseShellLibraryUnits(r).size(); }},
        {"shell_call_stack",
         [](int count) {
             std::string r;
             for (int i = 0; i < count; ++i)
                 r += "At line " + n(i + 1) + ", file 'c:/w/top.vhd' [Break at top:u" + n(i) + "]\n";
             return r + "shl> ";
         },
         [](const std::string& r) { return parseShellCallStack(r).size(); }},
        {"shell_scopes",
         [](int count) {
             std::string r;
             for (int i = 0; i < count; ++i)
                 r += "top:u" + n(i) + "\n";
             return r;
         },
         [](const std::string& r) { return parseShellScopeList(r).size(); }},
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
                               static_cast<double>(size), static_cast<double>(kSizes[0]), 2.0,
                               "time per entry against 1000 entries (linear: about 1)"});
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    registerParsers();
    return NHdl::bench::runWithRatios(argc, argv, rules);
}
