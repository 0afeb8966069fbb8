// Every command of back end A that inserts an outside text, built from a
// table of hostile texts and sent to the scripted peer, then read by the
// real Tcl interpreter as the simulator's console would read it: each line
// must be one command whose words carry the texts unchanged, with nothing
// substituted and nothing else run. A text a braced form cannot carry is
// refused with an error line; plain texts give the bytes they always gave.

#include "CorvaneProcessFixture.h"
#include "FakeHdlFile.h"
#include "TclOracle.h"

#include "host/TrelUtils.h"
#include "substitutes/corvane/CommandLine.h"
#include "tests/support/HostileTexts.h"

#include <boost/make_shared.hpp>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>

namespace NHdl {
namespace {

using test::STclReading;
using test::describe;
using test::readWithTcl;
using Words = std::vector<std::string>;
using Calls = std::vector<Words>;

// One command form: what drives it, the first word of the lines it sends,
// the words each of those lines must give, and the lines as they were
// built before texts were quoted (the bytes that must not change for plain
// texts). A braced form may refuse a text; no other form may.
struct SForm {
    const char* name;
    std::function<void(CCorvaneProcess&, const std::string&)> drive;
    const char* firstWord;
    // One inner list for each line, in the order of sending, because driveAll pairs calls[i] with
    // lines[i].
    std::function<Calls(const std::string&)> words;
    // Blanks count here, unlike in words: the unit details lines have two blanks before the
    // library and one at the end, which Tcl would read the same without them.
    std::function<Words(const std::string&)> formerLines;
    // Tells driveAll how to take silence. With true, no lines means a refusal; with false, it is a
    // failure, since the number of lines differs from the number of calls.
    bool braced;
    // Texts the form does not take at all (the operation sends nothing).
    std::function<bool(const std::string&)> skip;
};

// Expected library and unit names pass through escapeIdentifier, so the table asks for the
// extended form wherever a name needs one, while paths are expected as they are.
std::string e(const std::string& name) { return escapeIdentifier(name); }

SDesignTop design(const std::string& library, const std::string& top)
{
    SDesignTop d;
    d.library = library;
    d.topLevel = top;
    return d;
}

boost::shared_ptr<test::CFakeHdlFile> vhdlFile(const std::string& path, const std::string& library)
{
    boost::shared_ptr<test::CFakeHdlFile> file = boost::make_shared<test::CFakeHdlFile>(path, library);
    // These two properties give the "dask -93" in the expected compile lines; another dialect here
    // would mean another option there.
    file->with("HDL File Language", "VHDL").with("HDL File Dialect", "VHDL93");
    return file;
}

bool never(const std::string&) { return false; }
// For forms that send nothing when the text is empty. Without the skip, driveAll would find no
// lines and report a failure, or count a refusal that never happened.
bool empty(const std::string& text) { return text.empty(); }

const std::vector<SForm>& forms()
{
    // Built once and handed out by reference, as more than one loop walks it. Entries are filled
    // by position, so a new field in SForm must keep the order used here.
    static const std::vector<SForm> all = {
        {"load: library", [](CCorvaneProcess& p, const std::string& t) { p.startSimulation(design(t, "top")); },
         "trel", [](const std::string& t) { return Calls{{"trel", "-noquib", "-t", "1ns", e(t) + ".top"}}; },
         [](const std::string& t) { return Words{"trel -noquib -t 1ns " + e(t) + ".top"}; }, false, never},
        {"load: top", [](CCorvaneProcess& p, const std::string& t) { p.startSimulation(design("work", t)); },
         "trel", [](const std::string& t) { return Calls{{"trel", "-noquib", "-t", "1ns", "work." + e(t)}}; },
         [](const std::string& t) { return Words{"trel -noquib -t 1ns work." + e(t)}; }, false, empty},
        {"breakpoint",
         [](CCorvaneProcess& p, const std::string& t) {
             // One call gives two lines, the bp that sets the breakpoint and the bp -query that
             // asks for it, and the file name must come through in both.
             SFileLine place;
             place.file = t;
             place.line = 12;
             p.setBreakpoint(place);
         },
         "bp", [](const std::string& t) { return Calls{{"bp", t, "12"}, {"bp", "-query", t, "12"}}; },
         [](const std::string& t) { return Words{"bp " + t + " 12", "bp -query " + t + " 12"}; }, false, never},
        {"objects of a scope", [](CCorvaneProcess& p, const std::string& t) { p.getScopeObjects(t); }, "Show",
         [](const std::string& t) { return Calls{{"Show", t + " "}}; },
         [](const std::string& t) { return Words{"Show {" + t + " }"}; }, true, never},
        {"child scopes", [](CCorvaneProcess& p, const std::string& t) { p.getChildScopes(t); }, "find",
         [](const std::string& t) { return Calls{{"find", "instances", t + "/*"}, {"find", "blocks", t + "/*"}}; },
         [](const std::string& t) { return Words{"find instances {" + t + "/*}", "find blocks {" + t + "/*}"}; },
         true, empty},
        {"instance exists", [](CCorvaneProcess& p, const std::string& t) { p.instanceExists(t); }, "find",
         [](const std::string& t) { return Calls{{"find", "instances", t + " "}}; },
         [](const std::string& t) { return Words{"find instances {" + t + " }"}; }, true, never},
        {"value", [](CCorvaneProcess& p, const std::string& t) { p.getObjectValue(t); }, "examine",
         [](const std::string& t) { return Calls{{"examine", t + " "}}; },
         [](const std::string& t) { return Words{"examine {" + t + " }"}; }, true, never},
        {"description", [](CCorvaneProcess& p, const std::string& t) { p.getObjectType(t); }, "describe",
         [](const std::string& t) { return Calls{{"describe", t + " "}}; },
         [](const std::string& t) { return Words{"describe {" + t + " }"}; }, true, never},
        {"traced signal",
         [](CCorvaneProcess& p, const std::string& t) {
             p.stopSimulation(); // forgets earlier recordings
             p.traceSignals({t}, "waves.vcd");
         },
         "vcd",
         [](const std::string& t) {
             const std::string full = waveNameStr2FullHierPathItem(t, '/');
             return Calls{{"vcd", "files", "waves.vcd"},
                          {"vcd", "add", "-file", "waves.vcd", full + " "},
                          {"vcd", "flush", "waves.vcd"}};
         },
         [](const std::string& t) {
             const std::string full = waveNameStr2FullHierPathItem(t, '/');
             return Words{"vcd files {waves.vcd}", "vcd add -file {waves.vcd} {" + full + " }",
                          "vcd flush {waves.vcd}"};
         },
         true, never},
        {"waveform file",
         [](CCorvaneProcess& p, const std::string& t) {
             // Stopping first matters here as well: the expected lines begin with "vcd files" for
             // each text, though all texts of a form share one process.
             p.stopSimulation();
             p.traceSignals({"/top/clk"}, t);
         },
         "vcd",
         [](const std::string& t) {
             // The file name stands in all three lines, so a name that braces cannot carry spoils
             // each of them, whereas a bad signal path spoils just the add line.
             return Calls{{"vcd", "files", t}, {"vcd", "add", "-file", t, "/top/clk "}, {"vcd", "flush", t}};
         },
         [](const std::string& t) {
             return Words{"vcd files {" + t + "}", "vcd add -file {" + t + "} {/top/clk }", "vcd flush {" + t + "}"};
         },
         true, never},
        {"create library", [](CCorvaneProcess& p, const std::string& t) { p.createLibrary(t); }, "",
         [](const std::string& t) { return Calls{{"pelk", e(t)}, {"zund", "-c", e(t), e(t)}}; },
         [](const std::string& t) { return Words{"pelk " + e(t), "zund -c " + e(t) + " " + e(t)}; }, false, never},
        {"delete library", [](CCorvaneProcess& p, const std::string& t) { p.deleteLibrary(t); }, "",
         [](const std::string& t) { return Calls{{"gorf", "-lib", e(t), "-all"}, {"zund", "-del", e(t)}}; },
         [](const std::string& t) { return Words{"gorf -lib \"" + e(t) + "\" -all", "zund -del " + e(t)}; }, false,
         never},
        {"remove library", [](CCorvaneProcess& p, const std::string& t) { p.removeLibrary(t); }, "",
         [](const std::string& t) { return Calls{{"zund", "-del", e(t)}}; },
         [](const std::string& t) { return Words{"zund -del \"" + e(t) + "\""}; }, false, never},
        {"map: folder", [](CCorvaneProcess& p, const std::string& t) { p.mapLibrary("work", t); }, "",
         [](const std::string& t) { return Calls{{"zund", "work", t}}; },
         [](const std::string& t) { return Words{"zund work " + t}; }, false, never},
        {"map: library", [](CCorvaneProcess& p, const std::string& t) { p.mapLibrary(t, "/w/lib"); }, "",
         [](const std::string& t) { return Calls{{"zund", e(t), "/w/lib"}}; },
         [](const std::string& t) { return Words{"zund " + e(t) + " /w/lib"}; }, false, never},
        {"units of a library", [](CCorvaneProcess& p, const std::string& t) { p.getLibraryUnits(t); }, "",
         [](const std::string& t) { return Calls{{"yast", "-r", "-lib", e(t)}}; },
         [](const std::string& t) { return Words{"yast -r -lib " + e(t)}; }, false, never},
        {"unit details: unit", [](CCorvaneProcess& p, const std::string& t) { p.getLibraryUnitInfo(t, "", "work"); },
         "", [](const std::string& t) { return Calls{{"yast", "-l", "-r", "-lib", "work", e(t)}}; },
         [](const std::string& t) { return Words{"yast -l -r -lib  work " + e(t) + " "}; }, false, never},
        {"unit details: library",
         [](CCorvaneProcess& p, const std::string& t) { p.getLibraryUnitInfo("cpu", "", t); }, "",
         [](const std::string& t) { return Calls{{"yast", "-l", "-r", "-lib", e(t), "cpu"}}; },
         [](const std::string& t) { return Words{"yast -l -r -lib  " + e(t) + " cpu "}; }, false, never},
        {"compile: file", [](CCorvaneProcess& p, const std::string& t) { p.compileFile(vhdlFile(t, "work")); }, "",
         [](const std::string& t) { return Calls{{"dask", "-93", "-work", "work", t}}; },
         [](const std::string& t) { return Words{"dask -93 -work \"work\" \"" + t + "\""}; }, false, never},
        {"compile: library", [](CCorvaneProcess& p, const std::string& t) { p.compileFile(vhdlFile("/h/a.vhd", t)); },
         "", [](const std::string& t) { return Calls{{"dask", "-93", "-work", e(t), "/h/a.vhd"}}; },
         [](const std::string& t) { return Words{"dask -93 -work \"" + e(t) + "\" \"/h/a.vhd\""}; }, false, never},
        {"compile: include folder",
         [](CCorvaneProcess& p, const std::string& t) {
             // A Verilog file is needed because the search path becomes an +incdir+ option of
             // mirv. Prefix and folder must reach Tcl as a single word, even when the folder
             // contains blanks.
             boost::shared_ptr<test::CFakeHdlFile> file = boost::make_shared<test::CFakeHdlFile>("/h/top.v", "work");
             file->with("HDL File Language", "Verilog").with("HDL Verilog Search Path", t);
             p.compileFile(file);
         },
         "", [](const std::string& t) { return Calls{{"mirv", "+incdir+" + t, "-work", "work", "/h/top.v"}}; },
         [](const std::string& t) { return Words{"mirv +incdir+" + t + " -work \"work\" \"/h/top.v\""}; }, false,
         empty},
    };
    return all;
}

// The lines sent since a mark that begin with the form's first word; for
// a form without one, those that neither start the program, nor end a
// simulation, nor ask for the time.
Words sentLines(const std::string& transcript, const std::string& firstWord)
{
    // The line is compared with its newline put back, so entries ending in \n match whole lines
    // and the others match beginnings. "zund\n" drops the bare zund but keeps "zund -del x", which
    // a form may well be testing.
    static const char* const unrelated[] = {"quit -sim\n", "echo ", "cd ", "zund\n"};
    Words lines;
    for (const std::string& line : support::commandLines(transcript)) {
        bool keep = true;
        if (!firstWord.empty()) {
            // The blank is part of the comparison, so "bp" matches "bp a.vhd 12" and "bp -query
            // a.vhd 12" but no longer word that merely begins with bp.
            keep = line.compare(0, firstWord.size() + 1, firstWord + " ") == 0;
        } else {
            // A line stays only if none of the prefixes fits, so an unrelated command that a newly
            // tested operation sends on the side has to be added to the list, or the line counts
            // no longer agree.
            for (const char* other : unrelated)
                keep = keep && (line + "\n").compare(0, std::strlen(other), other) != 0;
        }
        if (keep)
            lines.push_back(line);
    }
    return lines;
}

// One line for Tcl to read, with the words it should give and the form and text it came from for
// the failure message. Checks are collected first so that a single readWithTcl call can take them
// all.
struct SCheck {
    std::string form;
    std::string text;
    std::string line;
    Words expected;
    bool mustRead; // false: a line the back end refused to send, which must indeed not read so
    int refusal;   // the lines of one refused operation, of which one at least must break
};

class CorvaneCommandWords : public CorvaneProcessTest {
protected:
    // Every form with every text; the lines sent and the checks for Tcl.
    std::vector<SCheck> driveAll(const std::vector<std::string>& texts)
    {
        std::vector<SCheck> checks;
        for (const SForm& form : forms()) {
            // Launched and started once for each form, not for each text, so whatever one text
            // leaves behind in the process is still there for the next.
            CCorvaneProcess& process = launch("");
            start(process);
            for (const std::string& text : texts) {
                if (form.skip(text))
                    continue;
                SCOPED_TRACE(std::string(form.name) + ": " + text);
                // The length of the transcript before the operation. Reading from this mark leaves
                // out the start of the program and the lines of earlier texts.
                const std::size_t mark = peer().transcript().size();
                // Emptied for each text, since the error lines are counted below and must belong
                // to this text alone.
                output().lines.clear();
                // The returned value is not looked at; the transcript and the output lines alone
                // decide whether the command was sent or refused.
                form.drive(process, text);
                const Words lines = sentLines(peer().transcriptSince(mark), form.firstWord);
                const Calls calls = form.words(text);
                const Words former = form.formerLines(text);
                // A refusal must cover the whole operation. If some of its lines had gone out,
                // this branch would not be taken and the check for no errors below would fail.
                if (lines.empty() && form.braced) {
                    // Refused: said so once, and the line as it was would
                    // indeed have broken.
                    EXPECT_EQ(1u, output().texts("error").size());
                    // Raised before use, so refusals are numbered from 1 and the 0 given to sent
                    // lines never names a group.
                    ++refusals_;
                    for (std::size_t i = 0; i < former.size(); ++i)
                        checks.push_back({form.name, text, former[i], calls[i], false, refusals_});
                    continue;
                }
                EXPECT_TRUE(output().texts("error").empty());
                // EXPECT lets the run go on, so the following test on the sizes is what keeps
                // calls[i] within bounds; the remaining texts are still tried.
                EXPECT_EQ(calls.size(), lines.size()) << peer().transcriptSince(mark);
                if (calls.size() != lines.size())
                    continue;
                for (std::size_t i = 0; i < lines.size(); ++i)
                    checks.push_back({form.name, text, lines[i], calls[i], true, 0});
                // A braced form keeps its bytes whenever it sends.
                if (form.braced) {
                    EXPECT_EQ(former, lines);
                }
            }
        }
        return checks;
    }

    static void expectTclReads(const std::vector<SCheck>& checks)
    {
        std::vector<std::string> lines;
        for (const SCheck& check : checks)
            lines.push_back(check.line);
        // All lines go to Tcl in one call, and readings[i] belongs to checks[i]. The order must
        // therefore not change between the two.
        const std::vector<STclReading> readings = readWithTcl(lines, false);
        // ASSERT returns from this helper only, which is enough to keep the loop from reading past
        // the end of readings.
        ASSERT_EQ(checks.size(), readings.size());
        std::map<int, bool> broken; // refusal -> one of its lines would have broken
        std::map<int, std::string> refused;
        for (std::size_t i = 0; i < checks.size(); ++i) {
            const SCheck& c = checks[i];
            const STclReading& r = readings[i];
            // Calls{c.expected} holds exactly one call. For "examine {a}; quit -sim" Tcl reports
            // two, so the comparison fails even though the first is as expected.
            const bool asExpected = r.outcome == STclReading::ok && r.calls == Calls{c.expected};
            if (c.mustRead) {
                EXPECT_TRUE(asExpected) << c.form << ", text \"" << c.text << "\": " << c.line << "\n  Tcl: "
                                        << describe(r);
            } else {
                // Gathered with "or" over the lines of one refusal, because some may read well.
                // When a signal path is refused, "vcd files {waves.vcd}" is still a good line and
                // only the add line has to break.
                broken[c.refusal] = broken[c.refusal] || !asExpected;
                refused[c.refusal] = c.form + ", text \"" + c.text + "\"";
            }
        }
        // Guards against refusing too much: if each former line of a refused operation reads as
        // meant, the text could have been sent and the refusal was needless.
        for (const auto& r : broken)
            EXPECT_TRUE(r.second) << refused[r.first] << " was refused, but the lines as they were read as meant";
    }

    // A member and not a local of driveAll, so numbers stay distinct should a test call driveAll
    // more than once. Each test has its own fixture object and begins at 0.
    int refusals_ = 0;
};

TEST_F(CorvaneCommandWords, HostileTextsReachTheConsoleAsOneLiteralWordEach)
{
    const std::vector<SCheck> checks = driveAll(support::hostileTexts());
    // Counts lines, not operations: a refused "child scopes" adds two. Only being above zero
    // matters, as it proves that the refusal branch was taken at all.
    std::size_t refused = 0;
    for (const SCheck& c : checks)
        refused += c.mustRead ? 0 : 1;
    // The table holds texts whose braces do not pair up.
    EXPECT_GT(refused, 0u);
    expectTclReads(checks);
}

TEST_F(CorvaneCommandWords, PlainTextsGiveTheBytesTheyAlwaysGave)
{
    // driveAll already compares the bytes of braced forms; the loops below extend the comparison
    // to the forms that are sent bare or in double quotes.
    const std::vector<SCheck> checks = driveAll(support::plainTexts());
    std::size_t compared = 0;
    for (const SForm& form : forms()) {
        for (const std::string& text : support::plainTexts()) {
            // A name the program is given as an extended identifier was
            // put in bare before and is quoted now.
            if (form.skip(text) || escapeIdentifier(text) != text)
                continue;
            // Picks out the lines of one form and one text in the order sent. A text listed twice
            // in plainTexts would collect its lines twice and fail the comparison.
            Words sent;
            for (const SCheck& c : checks)
                if (c.form == form.name && c.text == text)
                    sent.push_back(c.line);
            EXPECT_EQ(form.formerLines(text), sent) << form.name << ", " << text;
            // Counted so that the test cannot pass by skipping each pair of form and text.
            ++compared;
        }
    }
    EXPECT_GT(compared, 0u);
    expectTclReads(checks);
}

TEST_F(CorvaneCommandWords, TheWorkingDirectoryIsOneWord)
{
    std::vector<SCheck> checks;
    std::vector<std::string> texts = support::hostileTexts();
    texts.insert(texts.end(), support::plainTexts().begin(), support::plainTexts().end());
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        // A launch for each text, and no mark: lines.front() is taken for the cd of this text,
        // which relies on a transcript that starts afresh with the launch.
        CCorvaneProcess& process = launch("");
        // Set before the first operation, so that the cd sent along with getLibraryMappings
        // already carries this text.
        process.setWorkingDirectory(text);
        process.getLibraryMappings();
        const Words lines = sentLines(peer().transcript(), "cd");
        ASSERT_FALSE(lines.empty());
        checks.push_back({"cd", text, lines.front(), {"cd", text}, true, 0});
        // Without a quote, backslash, dollar or opening bracket, plain double quotes are expected
        // byte for byte. Texts with one of these are judged only by how Tcl reads the line.
        if (text.find_first_of("\"\\$[") == std::string::npos) {
            EXPECT_EQ("cd \"" + text + "\"", lines.front());
        }
    }
    expectTclReads(checks);
}

// A time goes out as it is, and anything else that would follow "run " is
// refused before it reaches the console.
TEST_F(CorvaneCommandWords, RunTimesGoAsTheyAreUnlessTheyWouldMakeAnotherCommand)
{
    // Whatever is sent, Tcl reads as "run" and the text's own words. A text
    // with a character the console interprets (wherever it stands), a line
    // break or another control character, an option or nothing at all is
    // never sent.
    CCorvaneProcess& process = launch("");
    start(process);
    std::vector<std::string> texts = support::runTimesAsGiven();
    const std::vector<std::string> mustGo = texts;
    const std::vector<std::string> mustNot = {"1 ns; quit", "1 ns [exec ls]", "1 ns\nquit -sim", "$t ns", "{1 ns}",
                                              "1\\ ns", "\"1 ns\"", "-all", " -next", "", " ", "1\x01ns"};
    texts.insert(texts.end(), mustNot.begin(), mustNot.end());
    texts.insert(texts.end(), support::hostileTexts().begin(), support::hostileTexts().end());
    std::vector<SCheck> checks;
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const std::size_t mark = peer().transcript().size();
        output().lines.clear();
        const bool sent = process.runFor(text);
        const Words lines = sentLines(peer().transcriptSince(mark), "run");
        Words words = support::blankWords(text);
        words.insert(words.begin(), "run");
        if (lines.empty()) {
            EXPECT_FALSE(sent);
            EXPECT_EQ("", peer().transcriptSince(mark));
            EXPECT_EQ(1u, output().texts("error").size());
            EXPECT_EQ(mustGo.end(), std::find(mustGo.begin(), mustGo.end(), text));
        } else {
            ASSERT_EQ(1u, lines.size());
            EXPECT_EQ("run " + text, lines[0]);
            EXPECT_EQ(mustNot.end(), std::find(mustNot.begin(), mustNot.end(), text));
            checks.push_back({"run", text, lines[0], words, true, 0});
        }
    }
    expectTclReads(checks);
}

// The oracle itself sees what it is there to see.
TEST(TclOracle, SeesSecondCommandsSubstitutionsAndBrokenWords)
{
    const std::vector<std::string> lines = {
        "examine {/top/a }",
        "examine {a}; quit -sim",
        "examine {x [exec ls]}",
        "examine x[exec ls]",
        "examine $var",
        "cd \"C:\\temp\\new\"",
        "examine {a",
        "# just a remark",
    };
    // Each reading is checked by its index in lines, so a new line belongs at the end, or the
    // numbers below have to move.
    const std::vector<STclReading> r = readWithTcl(lines, false);
    ASSERT_EQ(lines.size(), r.size());
    EXPECT_EQ(Calls({{"examine", "/top/a "}}), r[0].calls);
    EXPECT_EQ(Calls({{"examine", "a"}, {"quit", "-sim"}}), r[1].calls);
    EXPECT_EQ(Calls({{"examine", "x [exec ls]"}}), r[2].calls);
    // The inner command is recorded first because Tcl runs a bracket before the command around it.
    // Its result here is empty, which leaves "x" as the word; in the braced line before it the
    // bracket stays text.
    EXPECT_EQ(Calls({{"exec", "ls"}, {"examine", "x"}}), r[3].calls);
    EXPECT_EQ(STclReading::error, r[4].outcome);
    // The \t and \n in this C++ literal are a real tab and newline: that is what Tcl makes of a
    // Windows path in double quotes, and why such paths need other quoting.
    EXPECT_EQ(Calls({{"cd", "C:\temp\new"}}), r[5].calls);
    // An open brace is reported as incomplete and not as an error, since Tcl would wait for more
    // input.
    EXPECT_EQ(STclReading::incomplete, r[6].outcome);
    EXPECT_EQ(STclReading::ok, r[7].outcome);
    // A remark reads without error yet runs nothing, so a good outcome alone does not show that a
    // command was understood; the calls have to be compared too.
    EXPECT_TRUE(r[7].calls.empty());
}

// The variables corvanesim knows, with its values before a design is
// loaded, as the oracle's interpreter holds them too.
bool standInVariables(const std::string& name, std::string& value)
{
    // "Now" and "now" are separate entries because the comparison is exact, as variable names in
    // Tcl are case-sensitive.
    static const std::pair<const char*, const char*> known[] = {
        {"PathSeparator", "/"}, {"Now", "0 ns"}, {"now", "0 ns"}, {"delta", "0"}, {"resolution", "1 ns"}};
    for (const auto& k : known) {
        if (name == k.first) {
            value = k.second;
            return true;
        }
    }
    // The prefix is tested first, so back() is not reached for an empty name. A name that passes
    // has at least the five characters of "env()", which keeps size() - 5 below from wrapping
    // around.
    if (name.compare(0, 4, "env(") != 0 || name.back() != ')')
        return false;
    // For "env(HOME)" this takes 9 - 5 = 4 characters from index 4, "HOME". An unset variable
    // gives a null pointer; value is then left alone and the result is false.
    const char* set = std::getenv(name.substr(4, name.size() - 5).c_str());
    if (set)
        value = set;
    return set != nullptr;
}

// corvanesim's own splitting (the stand-in cannot use Tcl on Windows)
// against tclsh: where the stand-in takes a line, Tcl reads the same words
// from it; where Tcl refuses a line, so does the stand-in. The stand-in
// also refuses what it does not run: [...], {*} and a second command.
TEST(CorvaneStandInWords, SplitAsTclSplits)
{
    std::vector<std::string> lines = {
        "examine {/top/\\my sig\\ }",
        "find instances {*}",
        "find instances {/top/*}",
        "cd \"C:\\temp\\new\"",
        "cd {C:\\temp\\new}",
        "echo $Now $delta",
        "echo ${PathSeparator}x \"$resolution\" {$Now}",
        "echo $env(HOME)",
        "echo $nothere",
        "echo $",
        "echo a$",
        "echo \\x41\\u00fc\\101\\t\\{\\}\\\\\\ \\q",
        "echo a\"b\" c{d}",
        "echo \"a b\"c",
        "echo {a}b",
        "echo {a {b} c}",
        "echo {a \\} b}",
        "echo {a",
        "echo \"a",
        "echo a\\",
        "  echo   a  ",
        "# a remark",
        "echo a;",
        "echo a ; # remark",
        "echo a; echo b",
        "echo [pwd]",
        "echo x[pwd]y",
        "echo \"[pwd]\"",
        "echo {*}{a b}",
        "echo {*}",
        "pelk \\\\my\\ lib\\\\",
        "zund work {/w/my designs-2 (copy)/\xc3\xbc" "bung/work}",
        "mirv {+incdir+/h/my include} -work \"gates\" {/h/my $top.v}",
    };
    // Appended without any quoting, so that both splitters meet raw special characters, including
    // lines that neither of them can take.
    for (const std::string& text : support::hostileTexts())
        lines.push_back("examine " + text);
    const std::vector<STclReading> readings = readWithTcl(lines, true);
    ASSERT_EQ(lines.size(), readings.size());
    std::size_t taken = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        std::vector<corvanesim::Word> words;
        std::string error;
        const bool split = corvanesim::splitCommand(lines[i], words, standInVariables, error);
        const STclReading& r = readings[i];
        // Checked in one direction only: what Tcl refuses must be refused here, while a line that
        // Tcl reads may still be turned down.
        if (r.outcome != STclReading::ok) {
            EXPECT_FALSE(split) << "Tcl: " << describe(r);
        }
        if (!split) {
            // A refusal must give its reason. Such a line has no words to compare, so the loop
            // moves on.
            EXPECT_FALSE(error.empty());
            continue;
        }
        ++taken;
        Words got;
        for (const corvanesim::Word& w : words)
            got.push_back(w.text);
        ASSERT_EQ(r.outcome, STclReading::ok) << error;
        // A blank line or a remark gives no words and, in Tcl, no call. Calls{got} would then be a
        // list with one empty call, which is not equal to an empty list.
        if (got.empty())
            EXPECT_TRUE(r.calls.empty()) << describe(r);
        else
            EXPECT_EQ(Calls{got}, r.calls) << describe(r);
    }
    // Refusing each line would satisfy the checks in the loop, so more than half of the lines must
    // have been split and compared.
    EXPECT_GT(taken, lines.size() / 2);
}

} // namespace
} // namespace NHdl
