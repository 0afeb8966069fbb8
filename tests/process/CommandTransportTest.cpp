// CCommandTransport: the guard before a command, the log around it, and
// the refusal of texts that would break the one-line command form.

#include "tests/support/ScriptedPeer.h"

#include "host/MessageLoop.h"
#include "output/ITrelLog.h"
#include "output/ITrelOutput.h"
#include "output/OutputConventions.h"
#include "records/IAccessor.h"
#include "process/CommandTransport.h"
#include "tests/support/FakeAccessor.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <vector>

using NHdl::CCommandTransport;
using NHdl::support::CScriptedPeer;

namespace {

// Runs a CCommandTransport against a real scripted program and compares three records of one
// exchange: the peer's transcript, the log's entries and the lines shown in the panes. The fixture
// hands recording doubles to a fake accessor, from which the transport gets its output and log. A
// test starts the peer, reads up to its first prompt, then goes through admit, send and receive.
// Host code in the middle of a reply is played by a function posted to the message loop, which is
// served while receive waits.
struct SLine {
    int pane;
    std::string kind;
    std::string text;
};

// The kinds share one vector, so the order between them can be compared too. clear and
// rearmErrorOnce leave the record alone; a test empties lines itself.
class CRecordingOutput : public NHdl::ITrelOutput {
public:
    std::vector<SLine> lines;
    void write(int pane, const std::string& text) override { lines.push_back({pane, "write", text}); }
    void writeGreen(int pane, const std::string& text) override { lines.push_back({pane, "green", text}); }
    void writeBlue(int pane, const std::string& text) override { lines.push_back({pane, "blue", text}); }
    void writeError(int pane, const std::string& text) override { lines.push_back({pane, "error", text}); }
    void clear(int) override {}
    void writeErrorOnce(int pane, const std::string& text) override { lines.push_back({pane, "once", text}); }
    void rearmErrorOnce() override {}
};

class CRecordingLog : public NHdl::ITrelLog {
public:
    std::vector<std::string> entries; // "C:" command, "R:" reply
    void logCommand(const std::string& text) override { entries.push_back("C:" + text); }
    void logReply(const std::string& reply) override { entries.push_back("R:" + reply); }
    void reopen() override {}
    void logUnasked(const std::string& text) override { entries.push_back("U:" + text); }
};

using CAccessor = NHdl::support::CFakeAccessor;

// The doubled backslash reaches the peer as the two characters \n, which it prints as a line
// break. A block that runs to its end is followed by the prompt, so pwd is answered with its echo,
// /work/dir and "> ".
const char* const kScript =
    "start\n  print banner\\n\nend\n"
    "on pwd\n  echo\n  print /work/dir\\n\nend\n"
    "default\n  echo\nend\n";

class CommandTransportTest : public ::testing::Test {
protected:
    CommandTransportTest()
        : output(boost::make_shared<CRecordingOutput>()), log(boost::make_shared<CRecordingLog>())
    {
        accessor.output = output;
        accessor.log = log;
        // The message loop is shared by the whole program. A function left over from another test
        // would run during this test's reads, with references to locals that are gone.
        kvr::MessageLoop::clear();
    }
    ~CommandTransportTest() override { kvr::MessageLoop::clear(); }

    void startPeer(CCommandTransport& transport)
    {
        ASSERT_TRUE(transport.start(CScriptedPeer::program(), files.script(kScript + slowReply()), std::string()));
        // Takes the banner and the first prompt straight from the child, past the transport, so
        // that the log and the output are still empty when the test begins.
        transport.child().readUntil(transport.prompt());
    }

    // "slow" is answered once the peer is released: host work that runs
    // during the read releases it, so the read is seen to serve the host
    // however quickly the program would answer.
    std::string slowReply() const { return "on slow\n" + files.holdAction() + "  print done\\n\nend\n"; }

    CScriptedPeer files;
    boost::shared_ptr<CRecordingOutput> output;
    boost::shared_ptr<CRecordingLog> log;
    CAccessor accessor;
};

TEST_F(CommandTransportTest, SendAndReceiveGoThroughTheLog)
{
    CCommandTransport transport(&accessor, "> ", false);
    startPeer(transport);
    ASSERT_TRUE(transport.admit("pwd"));
    transport.send("pwd");
    EXPECT_EQ("pwd\n/work/dir\n> ", transport.receive().text);
    EXPECT_EQ("pwd\n", files.transcript());
    ASSERT_EQ(2u, log->entries.size());
    EXPECT_EQ("C:pwd", log->entries[0]);
    EXPECT_EQ("R:pwd\n/work/dir\n> ", log->entries[1]);
    EXPECT_TRUE(output->lines.empty());
}

TEST_F(CommandTransportTest, NothingIsAdmittedBeforeStartOrAfterTheEnd)
{
    CCommandTransport transport(&accessor, "> ", false);
    // Having no running program is a quiet refusal: nothing is shown or logged, unlike a text with
    // a line break, which is reported.
    EXPECT_FALSE(transport.admit("pwd"));
    startPeer(transport);
    EXPECT_TRUE(transport.admit("pwd"));
    transport.child().terminate();
    EXPECT_FALSE(transport.admit("pwd"));
    EXPECT_TRUE(output->lines.empty());
    EXPECT_TRUE(log->entries.empty());
}

TEST_F(CommandTransportTest, TextsThatWouldBreakTheLineAreRefusedOnce)
{
    struct Case {
        // The NUL row gives its length because a plain literal would end at the NUL: nine
        // characters, the NUL and b make 11.
        std::string text;
        std::string shown;
    } cases[] = {
        {"cd \"a\nquit\"", "cd \"a\\nquit\""},
        {"bp x.vhd\r 3", "bp x.vhd\\r 3"},
        {std::string("examine a\0b", 11), "examine a\\0b"},
        {"trailing\n", "trailing\\n"},
    };
    CCommandTransport transport(&accessor, "> ", false);
    startPeer(transport);
    for (const Case& c : cases) {
        output->lines.clear();
        EXPECT_FALSE(transport.admit(c.text)) << c.shown;
        ASSERT_EQ(1u, output->lines.size()) << c.shown;
        EXPECT_EQ(NHdl::paneDialogue, output->lines[0].pane);
        EXPECT_EQ("error", output->lines[0].kind);
        EXPECT_NE(std::string::npos, output->lines[0].text.find(c.shown)) << output->lines[0].text;
        EXPECT_EQ(std::string::npos, output->lines[0].text.find('\n'));
    }
    // Neither the program nor the log saw any of them; the next command is fine.
    EXPECT_TRUE(log->entries.empty());
    ASSERT_TRUE(transport.admit("pwd"));
    transport.send("pwd");
    transport.receive();
    // A reply has been read by now, so the peer has taken its input; a refused text that had
    // slipped through would stand before pwd.
    EXPECT_EQ("pwd\n", files.transcript());
}

TEST_F(CommandTransportTest, HostCodeDuringAReplyIsRefused)
{
    CCommandTransport transport(&accessor, "> ", false);
    startPeer(transport);
    // Each starts at the opposite of the expected value, so a posted function that never ran
    // cannot pass.
    bool ran = false, admitted = true, busy = false;
    kvr::MessageLoop::post([&]() {
        ran = true;
        busy = transport.child().isBusy();
        admitted = transport.admit("pwd");
        if (admitted)
            transport.send("pwd");
        // Comes last: the peer holds its answer until then, so the checks above are made while the
        // reply is still outstanding.
        files.release();
    });
    ASSERT_TRUE(transport.admit("slow"));
    transport.send("slow");
    EXPECT_EQ("done\n> ", transport.receive().text);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(busy);
    EXPECT_FALSE(admitted);
    EXPECT_EQ("slow\n", files.transcript());
    EXPECT_FALSE(transport.child().isBusy());
    EXPECT_TRUE(transport.admit("pwd"));
}

TEST_F(CommandTransportTest, MissingOutputOrLogIsNoFault)
{
    struct Case {
        bool withOutput;
        bool withLog;
        bool withAccessor;
    } cases[] = {{false, true, true}, {true, false, true}, {false, false, true}, {false, false, false}};
    for (const Case& c : cases) {
        // Declared before the transport, which gets its address and so must be destroyed first.
        CAccessor bare;
        if (c.withOutput)
            bare.output = output;
        if (c.withLog)
            bare.log = log;
        CCommandTransport transport(c.withAccessor ? &bare : nullptr, "> ", false);
        ASSERT_TRUE(transport.start(CScriptedPeer::program(), files.script(kScript), std::string()));
        transport.child().readUntil("> ");
        EXPECT_FALSE(transport.admit("a\nb"));
        ASSERT_TRUE(transport.admit("pwd"));
        transport.send("pwd");
        EXPECT_EQ("pwd\n/work/dir\n> ", transport.receive().text);
    }
}

TEST_F(CommandTransportTest, EachEndOfAReplyIsToldOnceAndLoggedAsItCame)
{
    // die exits before the end of its block, so no prompt follows half. hang does not answer by
    // itself and ignores an interrupt. flood prints 1000 times 16 bytes, 16000 in all, well past
    // the limit of 4000 set below.
    const char* const script =
        "on load\n  print # Error loading design\\n# Cannot start simulation.\\n\nend\n"
        "on die\n  print half\n  exit 3\nend\n"
        "on hang\n  waitint\nend\ninterrupt ignore\n"
        "on flood\n  repeat 1000 0123456789abcdef\nend\n"
        "on pwd\n  print /work/dir\\n\nend\n";
    // The kept part of a flood of "0123456789abcdef".
    std::string flood;
    // 250 copies of 16 bytes make exactly 4000; the resize matters only for a limit that is not a
    // multiple of 16.
    while (flood.size() < 4000)
        flood += "0123456789abcdef";
    flood.resize(4000);
    struct Case {
        const char* command;
        bool terminateWhileWaiting;
        NHdl::EReplyEnd end;
        std::string text;
        std::vector<std::string> logged;
        std::vector<std::string> shown; // "kind: text"
    } cases[] = {
        {"pwd", false, NHdl::EReplyEnd::prompt, "/work/dir\n> ", {"C:pwd", "R:/work/dir\n> "}, {"write: /work/dir"}},
        // What followed the marker is logged and shown after it, the
        // prompt left out.
        {"load", false, NHdl::EReplyEnd::secondMarker, "# Error loading design",
         {"C:load", "R:# Error loading design", "R:# Cannot start simulation.\n> "},
         {"write: # Error loading design", "write: # Cannot start simulation."}},
        {"die", false, NHdl::EReplyEnd::programEnded, "half", {"C:die", "R:half"},
         {"write: half", "error: The simulator ended before it answered"}},
        // Ended on purpose from host code: no complaint.
        {"hang", true, NHdl::EReplyEnd::programEnded, "", {"C:hang", "R:"}, {}},
        {"flood", false, NHdl::EReplyEnd::cut, std::string(4000, '0'), {"C:flood", "R:"},
         {"write: " + flood, "error: The simulator's reply was longer than 4000 bytes; the rest of it was read and dropped"}},
    };
    NHdl::CChildProcess::setReplyLimit(4000);
    // The limit is a static setting and would carry over into later tests. The destructor resets
    // it even when an ASSERT returns from the middle of the loop.
    struct SRestore {
        ~SRestore() { NHdl::CChildProcess::setReplyLimit(0); }
    } restore;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        log->entries.clear();
        output->lines.clear();
        CCommandTransport transport(&accessor, "> ", false);
        ASSERT_TRUE(transport.start(CScriptedPeer::program(), files.script(script), std::string()));
        transport.child().readUntil("> ");
        if (c.terminateWhileWaiting)
            kvr::MessageLoop::post([&]() { transport.child().terminate(); });
        ASSERT_TRUE(transport.admit(c.command));
        EXPECT_TRUE(transport.send(c.command));
        CCommandTransport::SReceive how;
        // Asks for the reply to be shown. The pane gets its lines without breaks or prompt:
        // "/work/dir\n> " becomes the one line /work/dir.
        how.echo = true;
        // Set for all cases, but only load prints it. The reply then stops at the end of that
        // line, and what follows gets a log entry of its own.
        how.secondStopMarker = "Error loading design";
        const NHdl::SReply reply = transport.receive(how);
        EXPECT_EQ(c.end, reply.end);
        // A cut reply is compared with flood itself; the row's text and logged fields are not
        // read. The log must hold the kept 4000 bytes, not all 16000.
        if (c.end == NHdl::EReplyEnd::cut) {
            EXPECT_EQ(flood, reply.text);
            ASSERT_EQ(2u, log->entries.size());
            EXPECT_EQ("R:" + reply.text, log->entries[1]);
        } else {
            EXPECT_EQ(c.text, reply.text);
            EXPECT_EQ(c.logged, log->entries);
        }
        std::vector<std::string> shown;
        for (const SLine& line : output->lines)
            shown.push_back(line.kind + ": " + line.text);
        EXPECT_EQ(c.shown, shown);
    }
}

TEST_F(CommandTransportTest, WhyACommandWasNotSent)
{
    CCommandTransport transport(&accessor, "> ", false);
    // Starts as a value that no refusal below gives, so the first check proves that admit wrote
    // it.
    NHdl::EReplyEnd why = NHdl::EReplyEnd::prompt;
    EXPECT_FALSE(transport.admit("pwd", &why));
    EXPECT_EQ(NHdl::EReplyEnd::notRunning, why);
    startPeer(transport);
    EXPECT_FALSE(transport.admit("a\nb", &why));
    EXPECT_EQ(NHdl::EReplyEnd::refused, why);
    kvr::MessageLoop::post([&]() {
        // The result is not needed. why still holds refused from the call before, so busy can only
        // come from this one.
        transport.admit("pwd", &why);
        files.release();
    });
    ASSERT_TRUE(transport.admit("slow"));
    transport.send("slow");
    transport.receive();
    EXPECT_EQ(NHdl::EReplyEnd::busy, why);
    // A program that is gone takes no command: the write says so.
    transport.child().terminate();
    // Called without admit, which would already refuse here, so that the write itself is reached.
    EXPECT_FALSE(transport.send("pwd"));
}

} // namespace
