// Each design of the table runs on its language's reference simulator
// (GHDL, Icarus Verilog) and through trelhost on both stand-ins; what it
// prints and every signal the reference dumps must agree.
//
// A case is a design file (or a few) below designs/ and one line here:
// its name, its files in compile order, its top unit, and the time to
// run for when it does not end by itself. Many constructs share one
// design, each in a process of its own, so that a reference run tests
// several at once.
#include "tests/reference/ReferenceRuns.h"

#include <gtest/gtest.h>

using namespace NHdl::reference;

namespace {

const std::string kDesigns = REFERENCE_DESIGNS;

// corvanesim is loaded with a resolution of 1 ns: a design of a finer
// precision is compared with what the reference gives at 1 ns.
const std::uint64_t kCorvaneResolution = 1000000;

const SReferenceCase kCases[] = {
    // name                   files                                   top     until  files it writes
    {"vhdl_counter",          {"vhdl/counter.vhd"},                   "tb",   ""},
    {"vhdl_std_logic_functions", {"vhdl/std_logic_functions.vhd"},    "tb",   ""},
    {"vhdl_aliases",          {"vhdl/aliases.vhd"},                   "tb",   ""},
    {"vhdl_arrays_of_vectors", {"vhdl/arrays_of_vectors.vhd"},        "tb",   ""},
    {"vhdl_arrays_2d",        {"vhdl/arrays_2d.vhd"},                 "tb",   ""},
    {"vhdl_reals",            {"vhdl/reals.vhd"},                     "tb",   ""},
    {"vhdl_port_aggregate",   {"vhdl/port_aggregate.vhd"},            "tb",   ""},
    {"vhdl_signal_attributes", {"vhdl/signal_attributes.vhd"},        "tb",   ""},
    {"verilog_counter",       {"verilog/counter.v"},                  "tb",   ""},
    {"verilog_display",       {"verilog/display.v"},                  "tb",   ""},
    {"verilog_hierarchical",  {"verilog/hierarchical.v"},             "tb",   ""},
    {"verilog_assertions",    {"verilog/assertions.sv"},              "tb",   ""},
    {"verilog_files",         {"verilog/files.v"},                    "tb",   "", {"out_a.txt", "out_b.txt", "out_c.txt"}},
    {"verilog_gates",         {"verilog/gates.v"},                    "tb",   ""},
    {"verilog_delays",        {"verilog/delays.v"},                   "tb",   ""},
    {"verilog_initializers",  {"verilog/initializers.v"},             "tb",   ""},
    {"verilog_port_initial_values", {"verilog/port_initial_values.v"}, "tb",  ""},
    {"verilog_implicit_nets", {"verilog/implicit_nets.v"},            "tb",   ""},
    {"verilog_precision",     {"verilog/precision.v"},                "tb",   ""},
};

} // namespace

namespace NHdl {
namespace reference {
// Cases are named by their name in the test's output.
void PrintTo(const SReferenceCase& c, std::ostream* out) { *out << c.name; }
} // namespace reference
} // namespace NHdl

namespace {

class ReferenceDesigns : public ::testing::TestWithParam<SReferenceCase> {};

std::string joined(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& l : lines)
        out += l + "\n";
    return out;
}

void expectSame(const SDesignRun& reference, const SDesignRun& ours, const char* kind)
{
    ASSERT_TRUE(ours.failure.empty()) << kind << ": " << ours.failure << "\n" << ours.transcript;
    const std::string lines = compareLines(reference.lines, ours.lines);
    const std::vector<std::string> waves = compareWaves(reference.wave, ours.wave);
    EXPECT_TRUE(lines.empty()) << kind << ": " << lines;
    EXPECT_TRUE(waves.empty()) << kind << ": " << joined(waves);
    for (std::size_t k = 0; k < reference.written.size() && k < ours.written.size(); ++k)
        EXPECT_EQ(reference.written[k], ours.written[k]) << kind << ": the file the design wrote, " << k + 1;
    if (!lines.empty() || !waves.empty())
        ADD_FAILURE() << kind << ": the session was\n" << ours.transcript;
}

TEST_P(ReferenceDesigns, AgreeWithTheReferenceOnBothStandIns)
{
    const SReferenceCase& c = GetParam();
    NHdl::support::CScratchFolder scratch("trel-reference");
    const SDesignRun reference = runReference(c, kDesigns, scratch);
    ASSERT_TRUE(reference.failure.empty()) << reference.failure << "\n" << reference.transcript;
    ASSERT_FALSE(reference.wave.variables.empty() && reference.lines.empty())
        << "the design shows nothing to compare\n" << reference.transcript;

    SDesignRun atResolution;
    const std::uint64_t finest = finestPrecision(c, kDesigns);
    if (finest != 0 && finest < kCorvaneResolution) {
        atResolution = runReference(c, kDesigns, scratch, kCorvaneResolution);
        ASSERT_TRUE(atResolution.failure.empty()) << atResolution.failure << "\n" << atResolution.transcript;
    }
    expectSame(atResolution.transcript.empty() ? reference : atResolution,
               runStandIn(c, EStandIn::Corvane, kDesigns, scratch, reference.wave), "corvanesim");
    expectSame(reference, runStandIn(c, EStandIn::Shell, kDesigns, scratch, reference.wave), "zebshell");
}

// What the model leaves out is refused at its line, in the form editors
// follow, on both stand-ins; a design's own mistake reads otherwise.
TEST(ReferenceRefusals, AnUnsupportedConstructIsNamedAtItsLineOnBothStandIns)
{
    NHdl::support::CScratchFolder scratch("trel-refusal");
    const std::string file = scratch.write("two.vhd", "entity two is end;\narchitecture a of two is\n"
                                                      "  type grid is array (0 to 1, 0 to 1, 0 to 1) of integer;\n"
                                                      "begin\nend;\n");
    const SReferenceCase c{"refusal", {file}, "two", ""};
    for (EStandIn kind : {EStandIn::Corvane, EStandIn::Shell}) {
        const std::string shown = compileOnStandIn(c, kind, "", scratch);
        EXPECT_NE(std::string::npos,
                  shown.find(file + ":3: error: array type of more than two dimensions is not supported by this simulator\n"))
            << shown;
        EXPECT_EQ(std::string::npos, shown.find("syntax error")) << shown;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ReferenceDesigns, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SReferenceCase>& info) { return info.param.name; });

} // namespace
