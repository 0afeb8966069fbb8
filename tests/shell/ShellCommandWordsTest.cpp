// Every command of back end B that inserts an outside text, built from the
// table of hostile texts and sent to the scripted peer, then split by the
// stand-in shell's splitter, which keeps the shell's word rule
// (substitutes/shell/README.md): each line must give the words it was
// meant to, the texts unchanged. Plain texts give the bytes they always
// gave.

#include "FakeAccessor.h"
#include "PeerShell.h"
#include "ShellWords.h"

#include "backends/shell/ShellCommandText.h"
#include "backends/shell/ShellProcess.h"
#include "host/TrelUtils.h"
#include "tests/support/HostileTexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace NHdl {
namespace {

using namespace test;
using Words = std::vector<std::string>;

SSimulatorSettings settings(const std::string& workingDirectory = "/w")
{
    SSimulatorSettings s;
    s.kind = 1;
    s.workingDirectory = workingDirectory;
    return s;
}

// The words the shell reads from a line, or "<refused>".
Words shellWords(const std::string& line)
{
    Words words;
    // A refused line becomes a list of one word. The lists the forms expect have at least two
    // words, so a refusal can't pass for a match, and words split off before the refusal are
    // dropped.
    if (!zebshell::splitWords(line, words))
        return Words{"<refused>"};
    return words;
}

// One row for each place in a command where an outside text can stand. drive makes the back end
// send the command with the text in that place, and words gives the list the shell must split the
// line into. A method with several text arguments has several rows, each varying one argument and
// holding the others fixed.
struct SForm {
    const char* name;
    std::function<void(CShellProcess&, const std::string&)> drive;
    std::function<Words(const std::string&)> words;
    // The line as it was built before texts were quoted.
    std::function<std::string(const std::string&)> formerLine;
    // Set where an empty text does not fit the row's expected words. With an empty architecture,
    // for example, the unit is sent as "top", as the "unit" row shows, and not as the "top()" that
    // words would build.
    bool skipEmpty;
    // The text is a library name: one the shell would refuse is not sent.
    bool libraryName = false;
};

const std::vector<SForm>& forms()
{
    // formerLine only joins strings, so it matches the sent line just for texts that need no
    // quoting; it is compared for the plain texts alone. The compile row has quotes even there,
    // because the file name is quoted whether it needs it or not.
    static const std::vector<SForm> all = {
        {"load",
         [](CShellProcess& s, const std::string& t) {
             SDesignTop d;
             d.library = "work";
             d.topLevel = t;
             s.startSimulation(d);
         },
         [](const std::string& t) { return Words{"simstart", "-d", t}; },
         [](const std::string& t) { return "simstart -d " + t; }, true},
        {"breakpoint",
         [](CShellProcess& s, const std::string& t) {
             SFileLine place;
             place.line = 12;
             place.file = t;
             s.setBreakpoint(place);
         },
         [](const std::string& t) { return Words{"breakat", "12", t}; },
         [](const std::string& t) { return "breakat 12 " + t; }, false},
        {"child scopes", [](CShellProcess& s, const std::string& t) { s.getChildScopes(t); },
         [](const std::string& t) { return Words{"showscopes", t}; },
         [](const std::string& t) { return "showscopes " + t; }, true},
        {"objects", [](CShellProcess& s, const std::string& t) { s.getScopeObjects(t); },
         [](const std::string& t) { return Words{"showobjects", t}; },
         [](const std::string& t) { return "showobjects " + t; }, true},
        {"value", [](CShellProcess& s, const std::string& t) { s.getObjectValue(t); },
         [](const std::string& t) { return Words{"value", t}; }, [](const std::string& t) { return "value " + t; },
         false},
        {"type", [](CShellProcess& s, const std::string& t) { s.getObjectType(t); },
         [](const std::string& t) { return Words{"showtype", t}; },
         [](const std::string& t) { return "showtype " + t; }, false},
        {"declaration", [](CShellProcess& s, const std::string& t) { s.getObjectDeclaration(t); },
         [](const std::string& t) { return Words{"showdeclaration", t}; },
         [](const std::string& t) { return "showdeclaration " + t; }, false},
        {"traced signal", [](CShellProcess& s, const std::string& t) { s.traceSignals({t}, "waves.vcd"); },
         [](const std::string& t) { return Words{"dumpvars", waveNameStr2FullHierPathItem(t, ':').substr(1)}; },
         [](const std::string& t) { return "dumpvars " + waveNameStr2FullHierPathItem(t, ':').substr(1); }, false},
        {"create library", [](CShellProcess& s, const std::string& t) { s.createLibrary(t); },
         [](const std::string& t) { return Words{"pelk", t}; }, [](const std::string& t) { return "pelk " + t; },
         false, true},
        {"delete library", [](CShellProcess& s, const std::string& t) { s.deleteLibrary(t); },
         [](const std::string& t) { return Words{"gorf", "-r", t}; },
         [](const std::string& t) { return "gorf -r " + t; }, false, true},
        {"remove library", [](CShellProcess& s, const std::string& t) { s.removeLibrary(t); },
         [](const std::string& t) { return Words{"gorf", t}; }, [](const std::string& t) { return "gorf " + t; },
         false, true},
        {"map: library", [](CShellProcess& s, const std::string& t) { s.mapLibrary(t, "/w/lib"); },
         [](const std::string& t) { return Words{"zund", t, "/w/lib"}; },
         [](const std::string& t) { return "zund " + t + " /w/lib"; }, false, true},
        {"map: folder", [](CShellProcess& s, const std::string& t) { s.mapLibrary("work", t); },
         [](const std::string& t) { return Words{"zund", "work", t}; },
         [](const std::string& t) { return "zund work " + t; }, false},
        {"current library", [](CShellProcess& s, const std::string& t) { s.setCurrentLibrary(t); },
         [](const std::string& t) { return Words{"setcurrentlibrary", t}; },
         [](const std::string& t) { return "setcurrentlibrary " + t; }, false, true},
        {"unit", [](CShellProcess& s, const std::string& t) { s.getLibraryUnitInfo(t, "", "work"); },
         [](const std::string& t) { return Words{"unitinfo", t, "work"}; },
         [](const std::string& t) { return "unitinfo " + t + " work"; }, false},
        {"unit and architecture", [](CShellProcess& s, const std::string& t) { s.getLibraryUnitInfo("top", t, "work"); },
         [](const std::string& t) { return Words{"unitinfo", "top(" + t + ")", "work"}; },
         [](const std::string& t) { return "unitinfo top(" + t + ") work"; }, true},
        {"unit's library", [](CShellProcess& s, const std::string& t) { s.getLibraryUnitInfo("top", "", t); },
         [](const std::string& t) { return Words{"unitinfo", "top", t}; },
         [](const std::string& t) { return "unitinfo top " + t; }, false},
        {"compile",
         [](CShellProcess& s, const std::string& t) { s.compileFile(boost::shared_ptr<IHdlFile>(new CFakeHdlFile(t))); },
         [](const std::string& t) { return Words{"dask", t, "-udebug", "-uindex", "-urange"}; },
         [](const std::string& t) { return "dask \"" + t + "\" -udebug -uindex -urange"; }, false},
    };
    return all;
}

// What the shell was sent after the mark, without the load's and the
// time's own commands.
Words sentLines(const std::string& transcript)
{
    // Only a line that equals one of these entirely is dropped. A command whose text merely
    // contains "simstop" stays in the list and is checked.
    static const std::string unrelated[] = {"simstop", "currenttime", "kivhdl_proc_id"};
    Words lines;
    for (const std::string& line : support::commandLines(transcript))
        if (std::find(std::begin(unrelated), std::end(unrelated), line) == std::end(unrelated))
            lines.push_back(line);
    return lines;
}

// The peer is a member, so the environment already points at its launcher when a test body creates
// its first CShellProcess. Each test gets a fixture, and with it a peer, of its own.
class ShellCommandWords : public ::testing::Test {
protected:
    // One default answer is enough, since the tests judge what was sent and not what came back.
    // The doubled backslash leaves \n for the script to interpret, while the single ones end the
    // script's own lines.
    ShellCommandWords() : peer(std::string(kPeerScriptHead) + "default\n  print done\\n\nend\n") {}

    // Drives every form with each text and checks the words the shell reads.
    void expectWords(const std::vector<std::string>& texts, bool plain)
    {
        for (const SForm& form : forms()) {
            CFakeAccessor accessor;
            CShellProcess shell(&accessor, settings());
            // When this returns, the shell is running and its opening commands are in the
            // transcript. That must happen before the first mark is taken: a start begins the
            // transcript afresh, so an earlier mark would be an offset into the old one.
            ASSERT_TRUE(shell.setCurrentLibrary("work"));
            for (const std::string& text : texts) {
                if (form.skipEmpty && text.empty())
                    continue;
                SCOPED_TRACE(std::string(form.name) + ": \"" + text + "\"");
                const std::size_t mark = peer.transcript().size();
                // The output is not cleared between texts, so a refusal is recognised by the count
                // growing by exactly one.
                const std::size_t errors = accessor.output->texts(EWrite::Error).size();
                form.drive(shell, text);
                const Words lines = sentLines(peer.transcript().substr(mark));
                if (form.libraryName && !shell::libraryNameRefusal(text).empty()) {
                    // The message after << is evaluated only when the expectation fails, that is
                    // when lines has a first element to show.
                    EXPECT_TRUE(lines.empty()) << lines.front();
                    const std::vector<std::string> said = accessor.output->texts(EWrite::Error);
                    ASSERT_EQ(errors + 1, said.size());
                    // Position 0 means that the message starts with this sentence and the
                    // unchanged text; the reason that may follow is left open.
                    EXPECT_EQ(0u, said.back().find("Library name not sent, the shell does not take it: '" + text + "'"));
                    continue;
                }
                // Exactly one line: a line break getting through from the text would give a second
                // command, and a dropped command would give none. It is an ASSERT because lines[0]
                // is read next.
                ASSERT_EQ(1u, lines.size()) << peer.transcript().substr(mark);
                EXPECT_EQ(form.words(text), shellWords(lines[0])) << lines[0];
                if (plain) {
                    EXPECT_EQ(form.formerLine(text), lines[0]);
                }
            }
            shell.exit();
        }
    }

    CPeerShell peer;
};

TEST_F(ShellCommandWords, HostileTextsReachTheShellAsOneWordEach) { expectWords(support::hostileTexts(), false); }

TEST_F(ShellCommandWords, PlainTextsGiveTheBytesTheyAlwaysGave) { expectWords(support::plainTexts(), true); }

TEST_F(ShellCommandWords, TheWorkingDirectoryIsOneWord)
{
    std::vector<std::string> texts = support::hostileTexts();
    // Needs plainTexts() to return a reference to one lasting container, because begin() and end()
    // come from two separate calls. The same holds for hostileTexts() in the run time test.
    texts.insert(texts.end(), support::plainTexts().begin(), support::plainTexts().end());
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        CFakeAccessor accessor;
        // The directory is given at construction, so each text needs a shell of its own.
        CShellProcess shell(&accessor, settings(text));
        // Each start of the shell begins its transcript afresh.
        ASSERT_TRUE(shell.setCurrentLibrary("work"));
        // No mark is needed here, as the transcript holds this start alone. Two lines remain after
        // the filter: first the cd, then the setcurrentlibrary.
        const Words lines = sentLines(peer.transcript());
        ASSERT_EQ(2u, lines.size());
        EXPECT_EQ(Words({"cd", text}), shellWords(lines[0]));
        // The directory is quoted even when it has no blank. Without a quote or backslash nothing
        // inside needs escaping, so the bytes are known as well; for other texts the words alone
        // are compared.
        if (text.find_first_of("\"\\") == std::string::npos) {
            EXPECT_EQ("cd \"" + text + "\"", lines[0]);
        }
        shell.exit();
    }
}

TEST_F(ShellCommandWords, RunTimesGoAsTheyAreUnlessTheyWouldMakeAnotherCommand)
{
    // Whatever is sent, the shell reads as "run" and the text's own words;
    // what would group words, hold a line break, be an option or nothing
    // is never sent.
    CFakeAccessor accessor;
    CShellProcess shell(&accessor, settings());
    ASSERT_TRUE(shell.setCurrentLibrary("work"));
    std::vector<std::string> texts = support::runTimesAsGiven();
    // Copied before the other texts are added, so that it names just the times that have to be
    // sent. The hostile texts are in neither list: they may be sent or refused, but must then meet
    // all the checks of that branch.
    const std::vector<std::string> mustGo = texts;
    const std::vector<std::string> mustNot = {"10 \"ns\"", "1 ns\nquit", "-all", "", " ", "1\x01ns"};
    texts.insert(texts.end(), mustNot.begin(), mustNot.end());
    texts.insert(texts.end(), support::hostileTexts().begin(), support::hostileTexts().end());
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const std::size_t mark = peer.transcript().size();
        // Cleared for each text, so that the single write expected after a refusal belongs to this
        // text.
        accessor.output->writes.clear();
        const bool sent = shell.runFor(text);
        const Words lines = sentLines(peer.transcript().substr(mark));
        if (lines.empty()) {
            EXPECT_FALSE(sent);
            // Looks at the raw transcript and not at the filtered lines: a refused time must not
            // cause even a currenttime query.
            EXPECT_EQ("", peer.transcript().substr(mark));
            ASSERT_EQ(1u, accessor.output->writes.size());
            EXPECT_EQ(EWrite::Error, accessor.output->writes[0].kind);
            EXPECT_EQ(mustGo.end(), std::find(mustGo.begin(), mustGo.end(), text));
        } else {
            ASSERT_LE(1u, lines.size());
            // Unlike the other texts, a time is never quoted. "20 ns" goes as "run 20 ns" and
            // reaches the shell as three words, which is why the expected list comes from
            // splitting the text at its blanks.
            EXPECT_EQ("run " + text, lines[0]);
            Words words = support::blankWords(text);
            words.insert(words.begin(), "run");
            EXPECT_EQ(words, shellWords(lines[0]));
            EXPECT_EQ(mustNot.end(), std::find(mustNot.begin(), mustNot.end(), text));
        }
    }
    shell.exit();
}

} // namespace
} // namespace NHdl
